#include "masterdata/windows/PartyMasterForm.h"
#include "foundation/windows/OperatorSession.h"

#include "masterdata/logic/PartyPrint.h"
#include "masterdata/logic/PartyRecords.h"
#include "masterdata/windows/PartyOutput.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/DataGrid.h"
#include "foundation/windows/Prompts.h"
#include "foundation/windows/WindowRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {
QString captionOf(PartyMasterForm::Action a)
{
    using A = PartyMasterForm::Action;
    switch (a) {
    case A::Close:
        return QStringLiteral("关闭");
    case A::New:
        return QStringLiteral("新增");
    case A::Save:
        return QStringLiteral("保存");
    case A::Sort:
        return QStringLiteral("排序");
    case A::Delete:
        return QStringLiteral("删除");
    case A::Print:
        return QStringLiteral("打印");
    case A::Search:
        return QStringLiteral("查询");
    case A::Import:
        return QStringLiteral("导入");
    case A::Export:
        return QStringLiteral("导出");
    }
    return {};
}

QString objectNameOf(PartyMasterForm::Action a)
{
    static const char *names[] = {"btnClose", "btnNew",    "btnSave",   "btnSort",  "btnDelete",
                                  "btnPrint", "btnSearch", "btnImport", "btnExport"};
    return QString::fromLatin1(names[static_cast<int>(a)]);
}
} // namespace

PartyMasterForm::PartyMasterForm(Tdata &data, const PartyTable &table, QWidget *parent)
    : QDialog(parent), m_data(data), m_table(table), m_model(new SqlListModel(this)), m_grid(new DataGrid)
{
    setWindowTitle(table.caption);
    auto *layout = new QVBoxLayout(this);
    m_toolbar = new QHBoxLayout;
    layout->addLayout(m_toolbar);
    auto *boxes = new QGridLayout;
    for (int i = 0; i < table.fields.size(); ++i) {
        const PartyField &f = table.fields.at(i);
        QWidget *box;
        if (f.choices.isEmpty()) {
            auto *edit = new QLineEdit;
            edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
            connect(edit, &QLineEdit::textChanged, this, [this, i] { boxChanged(i); });
            if (table.saveOnEnter.contains(i))
                connect(edit, &QLineEdit::returnPressed, this, &PartyMasterForm::saveEntry);
            box = edit;
        } else {
            auto *combo = new QComboBox;
            combo->setObjectName(QStringLiteral("ComboBox1"));
            combo->addItems(f.choices);
            combo->setCurrentIndex(-1);
            connect(combo, &QComboBox::currentIndexChanged, this, [this, i] { boxChanged(i); });
            box = combo;
        }
        box->setToolTip(f.hint);
        m_boxes << box;
        boxes->addWidget(new QLabel(f.label), i / 3, (i % 3) * 2);
        boxes->addWidget(box, i / 3, (i % 3) * 2 + 1);
    }
    layout->addLayout(boxes);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &DataGrid::currentRowChanged, this, &PartyMasterForm::rowClicked);
    // A click on the row already current copies it again (after 新增 emptied the boxes).
    connect(m_grid->view(), &QTableView::clicked, this, [this] { rowClicked(m_grid->currentRow()); });
    setBoxesState(false);
    loadList(partyListStatement(table));
}

void PartyMasterForm::addButtons(const QList<Action> &actions)
{
    for (Action a : actions) {
        auto *b = new QPushButton(captionOf(a));
        b->setObjectName(objectNameOf(a));
        b->setAutoDefault(false);
        m_toolbar->addWidget(b);
        m_buttons.insert(a, b);
        connect(b, &QPushButton::clicked, this, [this, a] {
            switch (a) {
            case Action::Close:
                reject();
                break;
            case Action::New:
                newEntry();
                break;
            case Action::Save:
                saveEntry();
                break;
            case Action::Sort:
                sortList();
                break;
            case Action::Delete:
                deleteEntry();
                break;
            case Action::Print:
                printList();
                break;
            case Action::Search:
                searchMode();
                break;
            case Action::Import:
                importData();
                break;
            case Action::Export:
                exportPartyGrid(m_data, m_grid, m_table.exportName);
                break;
            }
        });
    }
    m_toolbar->addStretch();
}

void PartyMasterForm::setPrint(const PartyPrint *print, const QString &importWindow)
{
    m_print = print;
    m_importWindow = importWindow;
}

void PartyMasterForm::newEntry()
{
    m_mode = Mode::Entry;
    setBoxesState(true);
    m_boxes.first()->setFocus();
}

void PartyMasterForm::searchMode()
{
    m_mode = Mode::Search;
    setBoxesState(true);
    runSearch();
    m_boxes.first()->setFocus();
}

void PartyMasterForm::runSearch()
{
    m_lastSearch = partySearchCondition(m_table, boxTexts());
    loadList(partySearchStatement(m_table, boxTexts()));
}

void PartyMasterForm::boxChanged(int field)
{
    if (m_filling || m_mode != Mode::Search) return;
    if (m_table.searchOnCodeOnly && field != 0) return;
    runSearch();
}

void PartyMasterForm::rowClicked(int row)
{
    if (row < 0) return;
    m_mode = Mode::Entry;
    m_filling = true;
    for (int i = 0; i < m_boxes.size(); ++i) {
        const QString value = m_model->valueAt(row, m_table.fields.at(i).column).toString().trimmed();
        if (auto *edit = qobject_cast<QLineEdit *>(m_boxes.at(i))) edit->setText(value);
        if (auto *combo = qobject_cast<QComboBox *>(m_boxes.at(i))) combo->setCurrentIndex(combo->findText(value));
    }
    m_filling = false;
}

void PartyMasterForm::saveEntry()
{
    if (!m_boxes.at(m_table.nameField)->isEnabled()) newEntry();
    Result<QStringList> values = checkedPartyValues(m_table, boxTexts());
    if (!values) {
        prompts().warning(promptTitle(), values.error().message);
        m_boxes.first()->setFocus();
        return;
    }
    Result<PartySave> plan = plannedPartySave(m_data, m_table, *values);
    if (!plan) return showError(plan.error());
    const bool inserting = *plan == PartySave::Insert;
    const QString question = inserting ? m_table.insertQuestion : m_table.updateQuestion;
    if (!question.isEmpty() && !prompts().question(inserting ? systemTitle() : QStringLiteral("进销存软件"), question))
        return;
    Result<void> saved = inserting ? insertPartyRecord(m_data, signedInOperator(), m_table, *values)
                                   : updatePartyRecord(m_data, signedInOperator(), m_table, *values);
    if (!saved) return showError(saved.error());
    const QString done = inserting ? m_table.insertedText : m_table.updatedText;
    if (!done.isEmpty()) prompts().information(promptTitle(), done);
    afterSave(inserting, values->at(m_table.nameField));
}

void PartyMasterForm::afterSave(bool inserted, const QString &name)
{
    if (inserted && m_table.showInsertedAlone)
        loadList(partyByNameStatement(m_table, name));
    else
        reloadList();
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
    setBoxesState(true); // emptied
    setBoxesState(false);
}

void PartyMasterForm::deleteEntry()
{
    const int row = m_grid->currentRow();
    if (asksBeforeDelete() && !prompts().questionDefaultNo(QStringLiteral("删除提示"), m_table.deleteQuestion)) return;
    if (row < 0) return;
    Result<void> deleted = deletePartyRecord(m_data, signedInOperator(), m_table, currentValue(m_table.codeColumn()),
                                             currentValue(m_table.nameColumn()));
    if (!deleted)
        showError(deleted.error());
    else
        prompts().information(promptTitle(), m_table.deletedText);
    reloadList();
    if (deleted) newEntry();
}

void PartyMasterForm::sortList()
{
    loadList(partyReloadStatement(m_table));
}

void PartyMasterForm::printList()
{
    if (!m_print) return;
    Result<void> started = startPartyPrint(m_data, signedInOperator(), *m_print);
    if (!started) {
        prompts().warning(promptTitle(), started.error().message);
        return;
    }
    showPartyReport(this, m_data, m_print->templateFile, m_print->title,
                    partyPrintStatement(*m_print, m_table, m_lastSearch));
}

void PartyMasterForm::importData()
{
    if (!openRegisteredWindow(m_importWindow, this, m_data))
        prompts().information(promptTitle(), QStringLiteral("数据导入功能暂不可用!"));
    searchMode();
}

QStringList PartyMasterForm::boxTexts() const
{
    QStringList texts;
    for (QWidget *box : m_boxes) {
        if (auto *edit = qobject_cast<QLineEdit *>(box)) texts << edit->text();
        if (auto *combo = qobject_cast<QComboBox *>(box)) texts << combo->currentText();
    }
    return texts;
}

void PartyMasterForm::setBoxesState(bool enabled)
{
    m_filling = true;
    for (QWidget *box : m_boxes) {
        box->setEnabled(enabled);
        if (!enabled) continue;
        if (auto *edit = qobject_cast<QLineEdit *>(box)) edit->clear();
        if (auto *combo = qobject_cast<QComboBox *>(box)) combo->setCurrentIndex(-1);
    }
    m_filling = false;
}

void PartyMasterForm::loadList(const SqlStatement &statement)
{
    Result<void> loaded = m_model->load(m_data, statement.sql, statement.values);
    if (!loaded)
        showError(loaded.error());
    else
        m_listStatement = statement;
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, m_table.titleOf(m_model->record().fieldName(c)));
    m_model->fetchAll();
}

void PartyMasterForm::reloadList()
{
    loadList(m_table.reloadOrder.isEmpty() ? m_listStatement : partyReloadStatement(m_table));
}

QString PartyMasterForm::currentValue(const QString &column) const
{
    const int row = m_grid->currentRow();
    return row < 0 ? QString() : m_model->valueAt(row, column).toString().trimmed();
}

QComboBox *PartyMasterForm::choiceBox(int field) const
{
    return qobject_cast<QComboBox *>(m_boxes.value(field));
}

} // namespace masterdata
