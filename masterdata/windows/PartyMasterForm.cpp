/*
 * Drives a ListEditor over one PartyTable. The boxes above the list act either as entry boxes or
 * as live search boxes, depending on m_mode, which newEntry, searchList, rowChosen and browse set.
 * Every list load goes through loadList, which records the statement on success so reloadList can
 * show it again. runSearch keeps the last search condition for printList. saveEntry checks the box
 * texts, plans an insert or update, asks the table's question and writes the record, then
 * afterSave reloads the list and sets the boxes as the table's AfterSave settings say.
 */
#include "masterdata/windows/PartyMasterForm.h"

#include "masterdata/logic/PartyPrint.h"
#include "masterdata/logic/PartyRecords.h"
#include "masterdata/windows/PartyOutput.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QSqlRecord>
#include <QTableView>

namespace masterdata {

namespace {
// Builds the editor's layout from the table: one box per field in field order, over a grid named
// DBGrid1. A field without choices is named by its 1-based index, so the field at index 2 becomes
// Edit3. A field with choices is always named ComboBox1, whatever its index.
ListEditorSpec partySpec(const PartyTable &table, const QList<ListEditorButton> &buttons)
{
    ListEditorSpec spec{{}, table.caption, QStringLiteral("DBGrid1"), buttons, {}};
    for (int i = 0; i < table.fields.size(); ++i) {
        const PartyField &f = table.fields.at(i);
        const QString name = f.choices.isEmpty() ? QStringLiteral("Edit%1").arg(i + 1) : QStringLiteral("ComboBox1");
        spec.boxes.append({name, f.label, f.column, f.choices, f.hint});
        // saveOnEnter holds field indexes; only boxes whose index appears there get enterSaves
        // set.
        spec.boxes.last().enterSaves = table.saveOnEnter.contains(i);
    }
    return spec;
}
} // namespace

QList<ListEditorButton> partyButtons(const QList<ListAction> &actions)
{
    // Indexed by the ListAction's integer value, so this order has to follow the enum: value 0
    // gets btnClose, value 1 btnNew, and so on.
    static const char *const names[] = {"btnClose",   "btnNew",    "btnSave",   "btnDelete", "btnSearch",
                                        "btnSort",    "btnPrint",  "btnImport", "btnExport", "btnChange",
                                        "btnRefresh", "btnCancel", ""};
    QList<ListEditorButton> buttons;
    // Buttons come out in the order of `actions`, not in enum order.
    for (ListAction a : actions)
        buttons << listButton(a, QString::fromLatin1(names[static_cast<int>(a)]));
    return buttons;
}

PartyMasterForm::PartyMasterForm(Tdata &data, const PartyTable &table, const QList<ListEditorButton> &buttons,
                                 QWidget *parent)
    : ListEditor(data, partySpec(table, buttons), new SqlListModel, parent), m_table(table)
{
    // The boxes start disabled; newEntry and searchList are what enable them.
    setBoxesState(false);
    // a row reaches the boxes by a click (or the keys after one), never by the list taking the focus when the
    // window opens or is tabbed through, which would make its first row current
    grid()->view()->setFocusPolicy(Qt::ClickFocus);
    // The list is filled before the window shows. If this load fails, loadList reports it and
    // m_listStatement keeps its default value.
    loadList(partyListStatement(table));
}

void PartyMasterForm::setPrint(const PartyPrint *print, const QString &importWindow)
{
    m_print = print;
    m_importWindow = importWindow;
}

void PartyMasterForm::newEntry()
{
    // Entry mode stops boxEdited from searching while the user types.
    m_mode = Mode::Entry;
    setBoxesState(true);
    firstBox()->setFocus();
}

void PartyMasterForm::searchList()
{
    // Searches at once over the boxes as they stand after enabling; later edits search again
    // through boxEdited.
    m_mode = Mode::Search;
    setBoxesState(true);
    runSearch();
    firstBox()->setFocus();
}

void PartyMasterForm::runSearch()
{
    // The condition and the full statement come from the same box texts. The condition is kept on
    // its own so printList can print the rows of the last search.
    m_lastSearch = partySearchCondition(m_table, boxTexts());
    loadList(partySearchStatement(m_table, boxTexts()));
}

void PartyMasterForm::boxEdited(const QString &column)
{
    // Only search mode reacts to edits. When searchOnCodeOnly is set, edits to any box other than
    // the code box do not search.
    if (m_mode != Mode::Search) return;
    if (m_table.searchOnCodeOnly && column != m_table.codeColumn()) return;
    runSearch();
}

void PartyMasterForm::rowChosen(int row)
{
    // A row click switches to entry mode, so the copied values can be changed and saved without
    // setting off searches.
    m_mode = Mode::Entry;
    fillBoxes(row);
}

void PartyMasterForm::saveEntry()
{
    // Saving from the browse state first goes through newEntry, which enters entry mode and
    // enables the boxes before their texts are read.
    if (!box(m_table.nameColumn())->isEnabled()) newEntry();
    Result<QStringList> values = checkedPartyValues(m_table, boxTexts());
    if (!values) {
        // A failed check is the user's mistake, shown as a warning with focus back on the first
        // box rather than through showError.
        prompts().warning(promptTitle(), values.error().message);
        firstBox()->setFocus();
        return;
    }
    // Database errors from planning or from the refusal check go to showError. A non-empty refusal
    // text is instead a rule the user broke, shown as a warning with focus on the name box.
    Result<PartySave> plan = plannedPartySave(m_data, m_table, *values);
    if (!plan) return showError(plan.error());
    Result<QString> refusal = partySaveRefusal(m_data, m_table, *values);
    if (!refusal) return showError(refusal.error());
    if (!refusal->isEmpty()) {
        prompts().warning(promptTitle(), *refusal);
        box(m_table.nameColumn())->setFocus();
        return;
    }
    const bool inserting = *plan == PartySave::Insert;
    const QString question = inserting ? m_table.insertQuestion : m_table.updateQuestion;
    // An empty question skips the confirmation. Answering no stops before anything is written.
    // Inserts ask under the system title, updates under a fixed title.
    if (!question.isEmpty() && !prompts().question(inserting ? systemTitle() : QStringLiteral("进销存软件"), question))
        return;
    Result<void> saved = inserting ? insertPartyRecord(m_data, signedInOperator(), m_table, *values)
                                   : updatePartyRecord(m_data, signedInOperator(), m_table, *values);
    // Only a successful write reaches the done message and afterSave; a failed one leaves the list
    // and boxes as they were.
    if (!saved) return showError(saved.error());
    const QString done = inserting ? m_table.insertedText : m_table.updatedText;
    if (!done.isEmpty()) prompts().information(promptTitle(), done);
    // nameField is an index into the checked values; the name lets afterSave list a new row by
    // itself.
    afterSave(inserting, values->at(m_table.nameField));
}

void PartyMasterForm::afterSave(bool inserted, const QString &name)
{
    // With showInsertedAlone, a new row is listed alone by its name; every other case goes through
    // reloadList.
    if (inserted && m_table.showInsertedAlone)
        loadList(partyByNameStatement(m_table, name));
    else
        reloadList();
    // The table decides separately for inserts and updates whether the boxes are emptied for the
    // next entry, disabled, or left holding the saved values.
    switch (inserted ? m_table.afterInsert : m_table.afterUpdate) {
    case PartyTable::AfterSave::Empty:
        newEntry();
        break;
    case PartyTable::AfterSave::Disable:
        setBoxesState(false);
        break;
    case PartyTable::AfterSave::Keep:
        break;
    }
}

void PartyMasterForm::browse()
{
    m_mode = Mode::None;
    // Enabling empties the boxes, and disabling right after leaves them empty and read-only.
    setBoxesState(true); // emptied
    setBoxesState(false);
}

void PartyMasterForm::deleteEntry()
{
    const int row = currentRow();
    if (asksBeforeDelete() && !prompts().questionDefaultNo(QStringLiteral("删除提示"), m_table.deleteQuestion)) return;
    if (row < 0) return;
    // The record is named by the current row's code and name values.
    Result<void> deleted = deletePartyRecord(m_data, signedInOperator(), m_table, currentValue(m_table.codeColumn()),
                                             currentValue(m_table.nameColumn()));
    if (!deleted)
        showError(deleted.error());
    else
        prompts().information(promptTitle(), m_table.deletedText);
    // The list reloads whether or not the delete succeeded; only a success empties the boxes for a
    // new entry.
    reloadList();
    if (deleted) newEntry();
}

void PartyMasterForm::sortList()
{
    // partyReloadStatement takes only the table, so sorting drops any search filter from the list.
    loadList(partyReloadStatement(m_table));
}

void PartyMasterForm::printList()
{
    // Without a setPrint call there is nothing to print, and the action does nothing.
    if (!m_print) return;
    Result<void> started = startPartyPrint(m_data, signedInOperator(), *m_print);
    // A refusal from startPartyPrint is shown as a warning and no report opens.
    if (!started) {
        prompts().warning(promptTitle(), started.error().message);
        return;
    }
    // The printed rows follow m_lastSearch. Only runSearch sets it, so it stays in force through
    // later sorts and reloads.
    showPartyReport(this, m_data, m_print->templateFile, m_print->title,
                    partyPrintStatement(*m_print, m_table, m_lastSearch),
                    m_print->previewPageSetup ? PreviewPageSetup::Offered : PreviewPageSetup::NotOffered);
}

void PartyMasterForm::importData()
{
    // When the registry opens nothing for m_importWindow, the user is told. Either way the form
    // then enters search mode, which lists the rows again.
    if (!openRegisteredWindow(m_importWindow, this, m_data))
        prompts().information(promptTitle(), QStringLiteral("数据导入功能暂不可用!"));
    searchList();
}

void PartyMasterForm::exportList()
{
    exportPartyGrid(m_data, grid(), m_table.exportName);
}

void PartyMasterForm::loadList(const SqlStatement &statement)
{
    Result<void> loaded = m_list->load(m_data, statement.sql, statement.values);
    // On failure m_listStatement keeps the last statement that loaded, but the headers and fetch
    // below still run on whatever the model holds.
    if (!loaded)
        showError(loaded.error());
    else
        m_listStatement = statement;
    // Titles are looked up by field name, so the column order in the SQL does not matter.
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->setHeaderData(c, Qt::Horizontal, m_table.titleOf(m_list->record().fieldName(c)));
    // Fetches every row, so the grid and the export hold the whole result.
    m_list->fetchAll();
}

void PartyMasterForm::reloadList()
{
    // With an empty reloadOrder the statement shown now runs again, which keeps a search or a lone
    // inserted row. Otherwise the table's reload statement replaces it.
    loadList(m_table.reloadOrder.isEmpty() ? m_listStatement : partyReloadStatement(m_table));
}

} // namespace masterdata
