#pragma once

#include "reports/logic/SalesmanPerformance.h"

#include <QDialog>

#include <optional>

class CategoryTreeWidget;
class DataGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class SqlListModel;
class Tdata;

namespace reports {

// 业务员业绩: approved sales per customer and product, filtered by salesman, district, street, customer,
// date range or product category.
// Form: Tfrm_ywy_yj
class SalesmanPerformanceForm : public QDialog {
    Q_OBJECT
  public:
    explicit SalesmanPerformanceForm(Tdata &data, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    // 查询 / 刷新.
    void runQuery();
    // A click on a node of the category tree (the root: every category).
    void runCategory(const std::optional<QString> &category);

  private:
    QWidget *buildFilters();
    void fillCombo(QComboBox *box, const Result<QStringList> &items);
    void pickCustomer();
    void showResult(const SqlStatement &statement);
    PerformanceFilter filter() const;

    Tdata &m_data;
    QComboBox *m_salesman;
    QComboBox *m_district;
    QComboBox *m_street;
    QLineEdit *m_customer;
    QLineEdit *m_customerCode;
    QDateEdit *m_from;
    QDateEdit *m_to;
    CategoryTreeWidget *m_tree;
    SqlListModel *m_model;
    DataGrid *m_grid;
};

} // namespace reports
