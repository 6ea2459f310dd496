// Kept apart from the master-data list editor: a foundation page whose entry panel opens with 增加/修改 only.
#pragma once

#include "foundation/logic/settings/BaseLists.h"

#include <QWidget>

class DataGrid;
class QGroupBox;
class QLineEdit;
class QPushButton;
class SqlListModel;
class Tdata;

// One list page of the base-settings window: the list, 增加/修改/删除 and an entry panel with 保存/取消.
// Each page keeps its own entry mode, so a save acts only on the page it was started on.
class BaseListPage : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { None, Adding, Changing };

    BaseListPage(Tdata &data, BaseListKind kind, QWidget *parent = nullptr);

    BaseListKind kind() const { return m_kind; }
    Mode mode() const { return m_mode; }
    void reload();

  private:
    void addClick();
    void changeClick();
    void saveClick();
    void cancelClick();
    void deleteClick();
    void closeEntry();
    QString currentValue(const QString &title) const;

    Tdata &m_data;
    BaseListKind m_kind;
    Mode m_mode = Mode::None;
    SqlListModel *m_model;
    DataGrid *m_grid;
    QGroupBox *m_panel;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QLineEdit *m_amount;
    QPushButton *m_change;
    QPushButton *m_delete;
};
