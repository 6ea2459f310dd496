#pragma once

#include "inventory/logic/StockQueries.h"

#include <QDialog>

class CategoryTreeWidget;
class DataGrid;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidgetItem;
class SqlListModel;
class Tdata;

namespace inventory {

// The stock list (库存查询) of every location or of one: a text filter on a chosen field, the sign filters,
// the category tree (exact category), title sort over the whole list, sums of 数量 and 金额 at the foot,
// export. Every action replaces the list's statement; filters never combine.
class StockQueryForm : public QDialog {
    Q_OBJECT
  public:
    void runQuery(const StockQuery &query);
    void filterByText(); // 查询: the text filter
    void exportList();
    DataGrid *grid() const { return m_grid; }

  protected:
    StockQueryForm(Tdata &data, const QString &location, QWidget *parent);

  private:
    void categoryPressed(QTreeWidgetItem *item);
    // The list's columns as the shop reads them: the titles, and the columns only the filters use hidden.
    void titleColumns();

    Tdata &m_data;
    QString m_location;
    QComboBox *m_fieldBox; // ComboBox1
    QLineEdit *m_textBox;  // Edit1
    CategoryTreeWidget *m_tree;
    DataGrid *m_grid;
    SqlListModel *m_model;
};

// Every location (kc_tab_main).
// Form: Tkcloc_frm
class TotalStockQueryForm : public StockQueryForm {
    Q_OBJECT
  public:
    explicit TotalStockQueryForm(Tdata &data, QWidget *parent = nullptr) : StockQueryForm(data, {}, parent) {}
};

// One location: its own stock table.
// Form: Tkcloc_sub_frm
class LocationStockQueryForm : public StockQueryForm {
    Q_OBJECT
  public:
    LocationStockQueryForm(Tdata &data, const QString &location, QWidget *parent = nullptr)
        : StockQueryForm(data, location, parent)
    {}
};

// The chooser: all locations (查询汇总库存) or one location (查询仓库明细, chosen by default).
// Form: Tfrm_kcloc_chose
class StockQueryScopeDialog : public QDialog {
    Q_OBJECT
  public:
    explicit StockQueryScopeDialog(Tdata &data, QWidget *parent = nullptr);
    // 确定: opens the chosen list modally, then closes.
    void okClicked();

  private:
    Tdata &m_data;
    QRadioButton *m_all;      // rb1
    QComboBox *m_locationBox; // ComboBox1
};

} // namespace inventory
