/*
 * Declares the sales-site dialog. Its buttons' captions hold the current mode, and takeCurrentRow
 * fills the edit boxes from the grid's current row.
 */
#pragma once

#include <QDialog>

class DataGrid;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SqlListModel;
class Tdata;

namespace foundation {

// 销售站点设置: adds, changes and deletes the sales sites of 站点.
// Form: Tfrm_sell_node
class SalesSiteForm : public QDialog {
    Q_OBJECT
  public:
    explicit SalesSiteForm(Tdata &data, QWidget *parent = nullptr);

  private:
    void addOrSaveClicked();
    void changeOrSaveClicked();
    void deleteClicked();
    void takeCurrentRow();
    void setBrowsing(bool browsing);
    void reload();

    Tdata &m_data;
    SqlListModel *m_model;
    DataGrid *m_grid;
    QLineEdit *m_name;
    QLineEdit *m_kind;
    QComboBox *m_location;
    QPlainTextEdit *m_remark;
    // Add and Change each double as a Save button; their text tells the handlers which press it
    // is.
    QPushButton *m_add, *m_change, *m_delete;
};

} // namespace foundation
