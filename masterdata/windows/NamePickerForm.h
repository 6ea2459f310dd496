#pragma once

#include "masterdata/windows/Pickers.h"

#include <QDialog>

#include <optional>

class DataGrid;
class SqlListModel;
class Tdata;

namespace masterdata {

// The location and salesman pickers: the list with 关闭 and 选中; a double-click or 选中 chooses the current row.
// Controls: DBGrid1, btnClose, btnChoose.
class NamePickerForm : public QDialog {
    Q_OBJECT
  public:
    NamePickerForm(Tdata &data, const NamePicker &picker, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    void choose();
    // The chosen row once the picker was accepted; nothing otherwise.
    std::optional<NameChoice> choice() const;

  private:
    const NamePicker &m_picker;
    SqlListModel *m_model;
    DataGrid *m_grid;
    std::optional<NameChoice> m_choice;
};

} // namespace masterdata
