#pragma once

#include "masterdata/logic/PartyTable.h"

#include "foundation/windows/lists/ListEditor.h"

#include <optional>

namespace masterdata {

struct PartyPrint;

// The list editor over a PartyTable (customers, suppliers, locations, salesmen). 新增 empties the boxes for an
// entry, 查询 turns them into live search boxes, a row click copies the row into them, 保存 inserts or updates
// after the table's question.
class PartyMasterForm : public ListEditor {
    Q_OBJECT
  public:
    // `buttons`: the toolbar; the usual ones named btnClose, btnNew, … come from partyButtons().
    PartyMasterForm(Tdata &data, const PartyTable &table, const QList<ListEditorButton> &buttons,
                    QWidget *parent = nullptr);

  protected:
    void setPrint(const PartyPrint *print, const QString &importWindow);

    void newEntry() override;
    void searchList() override;
    void saveEntry() override;
    void deleteEntry() override;
    void sortList() override;
    void printList() override;
    void importData() override;
    void exportList() override;
    void rowChosen(int row) override;
    void boxEdited(const QString &column) override;
    // Empties and disables the boxes: back to browsing the list.
    void browse();
    // Whether deleting asks the table's question first.
    virtual bool asksBeforeDelete() const { return true; }

    void loadList(const SqlStatement &statement);
    void reloadList();

    const PartyTable &m_table;
    std::optional<SqlStatement> m_lastSearch; // the condition of the last search, for the printout
    SqlStatement m_listStatement;             // the statement the list shows

  private:
    enum class Mode { None, Search, Entry };
    void runSearch();
    void afterSave(bool inserted, const QString &name);

    const PartyPrint *m_print = nullptr;
    QString m_importWindow;
    Mode m_mode = Mode::None;
};

// The toolbar buttons of these actions with their usual names (btnClose, btnNew, btnSave, …).
QList<ListEditorButton> partyButtons(const QList<ListAction> &actions);

} // namespace masterdata
