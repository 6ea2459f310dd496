#pragma once

#include "masterdata/logic/PartyPicker.h"
#include "masterdata/windows/PartyPick.h"

#include <QDialog>
#include <QList>

class DataGrid;
class QRadioButton;
class SqlListModel;
class Tdata;

namespace masterdata {

// The customer and supplier pickers: search boxes over the list; choosing a row (double-click or 选中) writes
// into the caller's boxes as the caller's side of the contract says.
class PartyPickerForm : public QDialog {
    Q_OBJECT
  public:
    PartyPickerForm(Tdata &data, const PartyPicker &picker, QPointer<QLineEdit> &nameEdit,
                    QPointer<QLineEdit> &codeEdit, PickKeyHandler &keyPress, QWidget *parent = nullptr);
    ~PartyPickerForm() override;

    DataGrid *grid() const { return m_grid; }
    void choose();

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
    QPointer<QLineEdit> &m_nameEdit;
    QPointer<QLineEdit> &m_codeEdit;
    PickKeyHandler &m_keyPress;
    QList<QLineEdit *> m_boxes;
    QList<QRadioButton *> m_options;
    SqlListModel *m_model;
    DataGrid *m_grid;
    SqlStatement m_statement;
};

} // namespace masterdata
