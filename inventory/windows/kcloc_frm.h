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

// The stock list (库存查询) of every location or of one: a text filter on a chosen field, the sign filters,
// the category tree (exact category), title sort over the whole list, sums of 数量 and 金额 at the foot,
// export. Every action replaces the list's statement; filters never combine.
class StockQueryForm : public QDialog {
    Q_OBJECT
  public:
    void runQuery(const inventory::StockQuery &query);
    void LbSpeedButton1Click(); // 查询: the text filter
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
class Tkcloc_frm : public StockQueryForm {
    Q_OBJECT
  public:
    explicit Tkcloc_frm(Tdata &data, QWidget *parent = nullptr) : StockQueryForm(data, {}, parent) {}
};

// One location: its own stock table.
class Tkcloc_sub_frm : public StockQueryForm {
    Q_OBJECT
  public:
    Tkcloc_sub_frm(Tdata &data, const QString &location, QWidget *parent = nullptr)
        : StockQueryForm(data, location, parent)
    {}
};

// The chooser: all locations (查询汇总库存) or one location (查询仓库明细, chosen by default).
class Tfrm_kcloc_chose : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_kcloc_chose(Tdata &data, QWidget *parent = nullptr);
    // 确定: opens the chosen list modally, then closes.
    void BitBtn1Click();

  private:
    Tdata &m_data;
    QRadioButton *m_all;      // rb1
    QComboBox *m_locationBox; // ComboBox1
};
