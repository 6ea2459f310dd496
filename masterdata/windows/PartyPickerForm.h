#pragma once

#include "masterdata/logic/PartyPicker.h"
#include "masterdata/windows/Pickers.h"

#include <QDialog>
#include <QList>

#include <optional>

class DataGrid;
class QLineEdit;
class QRadioButton;
class SqlListModel;
class Tdata;

namespace masterdata {

// The customer and supplier pickers: search boxes over the list; choosing a row (double-click or 选中) closes
// the picker with that row as its choice.
class PartyPickerForm : public QDialog {
    Q_OBJECT
  public:
    PartyPickerForm(Tdata &data, const PartyPicker &picker, PartyWants wants, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    void choose();
    // Opens on `text` (nothing for an empty one): in the code box when a code holds it, else in the name box.
    void startSearch(const QString &text);
    // The chosen row once the picker was accepted; nothing otherwise.
    std::optional<PartyChoice> choice() const;

  protected:
    // Opens the table's own window for 新增.
    virtual void openNewWindow() = 0;
    Tdata &m_data;

  private:
    void search(int option);
    void addNew();
    void load(const SqlStatement &statement);
    QStringList boxTexts() const;

    const PartyPicker &m_picker;
    PartyWants m_wants;
    std::optional<PartyChoice> m_choice;
    QList<QLineEdit *> m_boxes;
    QList<QRadioButton *> m_options;
    SqlListModel *m_model;
    DataGrid *m_grid;
    SqlStatement m_statement;
};

} // namespace masterdata
