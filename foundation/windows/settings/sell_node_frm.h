/*
 * Declares Tfrm_sell_node, a dialog with a grid over a list model, four boxes for one site's name,
 * kind, location and remark, and three action buttons, each with a private handler.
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

// 销售站点设置: adds, changes and deletes the sales sites of 站点.
class Tfrm_sell_node : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_sell_node(Tdata &data, QWidget *parent = nullptr);

  private:
    void addOrSaveClick();
    void changeOrSaveClick();
    void deleteClick();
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
    QPushButton *m_add, *m_change, *m_delete;
};
