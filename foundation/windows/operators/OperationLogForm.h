#pragma once

#include "foundation/logic/operators/OperationLogQuery.h"

#include <QDialog>

class DataGrid;
class QComboBox;
class QDateEdit;
class QPushButton;
class QToolButton;
class QWidget;
class SqlListModel;
class Tdata;

namespace foundation {

// 系统操作日志查询: lists, exports and deletes rows of the operation log.
// Form: Tfrm_option_system_rz
class OperationLogForm : public QDialog {
    Q_OBJECT
  public:
    explicit OperationLogForm(Tdata &data, QWidget *parent = nullptr);

  private:
    // Runs the list statement of the filter boxes; false after showing why it failed.
    bool load();
    void queryClicked();
    void deleteClicked();

    Tdata &m_data;
    SqlListModel *m_model;
    DataGrid *m_grid;
    QDateEdit *m_from, *m_to, *m_deleteFrom, *m_deleteTo;
    QComboBox *m_operator, *m_nature, *m_deleteNature, *m_deleteOperator;
    QToolButton *m_deleteButton;
    QWidget *m_deletePanel;
    bool m_queried = false;
};

} // namespace foundation
