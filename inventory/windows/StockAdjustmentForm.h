#pragma once

#include "inventory/logic/StockAdjustment.h"

#include <QDialog>

class DataGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class SqlListModel;
class Tdata;

namespace inventory {

// 库存调整: choose the location whose stock is adjusted.
// Form: Tfrm_kctz_chick_chose
class StockAdjustmentLocationDialog : public QDialog {
    Q_OBJECT
  public:
    explicit StockAdjustmentLocationDialog(Tdata &data, QWidget *parent = nullptr);
    void okClicked();

  private:
    Tdata &m_data;
    QComboBox *m_locationBox; // ComboBox1
};

// 库存调整管理: the location's stock under the sign or product filters, the product finder, sort, export, the
// hidden print; a double click or 修改库存 opens the adjustment of the current row.
// Form: Tfrm_kctz_chick
class StockAdjustmentForm : public QDialog {
    Q_OBJECT
  public:
    StockAdjustmentForm(Tdata &data, const QString &location, QWidget *parent = nullptr);
    void refresh();          // TBO16C
    void adjustCurrentRow(); // 修改库存
    void exportClicked();
    void printClicked();
    DataGrid *grid() const { return m_grid; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    AdjustmentListFilter currentFilter() const;
    // The finder's list follows Edit12; nothing found: the general product search of the text.
    void findProducts();
    // The finder's row `row`: its 品名 into Edit1 (which reruns the list), the panel hidden.
    void takeFoundProduct(int row);

    Tdata &m_data;
    QString m_location;
    QList<QRadioButton *> m_radios; // rb2 rb3 rb4 rb5 rb1
    QWidget *m_productFilter;
    QLineEdit *m_nameBox;   // Edit1
    QCheckBox *m_fuzzyBox;  // CheckBox1
    QWidget *m_finder;      // Panel4
    QLineEdit *m_finderBox; // Edit12
    DataGrid *m_finderGrid; // DBGridEh2
    SqlListModel *m_finderModel;
    DataGrid *m_grid; // DBGridEh1
    SqlListModel *m_model;
};

// The adjustment of one product in one location: the new quantity replaces the stock at 进价.
// Form: Tfrm_kctz_new
class StockAdjustmentDialog : public QDialog {
    Q_OBJECT
  public:
    StockAdjustmentDialog(Tdata &data, const QString &location, const QString &code, const QString &name,
                          double quantity, const QString &unit, QWidget *parent = nullptr);
    void okClicked(); // 确定

  private:
    Tdata &m_data;
    QString m_location, m_code;
    QLineEdit *m_quantityBox; // Edit4
};

} // namespace inventory
