/*
 * Builds the lookup dialog for one document kind: filter boxes, a date range and a sort box that
 * filter() gathers into a LookupFilter, a header grid over a lines grid, and buttons shown by
 * Mode. A query asks the actions for a statement, loads it into the header model, renames and
 * hides columns, and selects the first row. showCurrent then loads that document's lines and
 * updates the approve and edit buttons, unless an approved-only query holds the lines back until a
 * click. 修改 and 审核 hand the current number to the entry window, while copy and whole return first
 * make a new document through the actions and open it for editing. m_quietSelect, m_linesHeld and
 * m_querySort carry state between the query, the row-change handlers and the statement print.
 */
#include "foundation/windows/documents/TDocumentLookupForm.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Approved documents are drawn on yellow in purple text, so they stand out in the list.
class ApprovedRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    // Runs for each painted cell of the header grid. It finds the column by its shown title 审核标志
    // and colours the cell when that column of the same row is 1, so every cell of an approved row
    // is coloured. Because the lookup is by header text, a headTitles entry that renamed 审核标志
    // would leave every row plain.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QAbstractItemModel *model = index.model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() != QStringLiteral("审核标志")) continue;
            if (index.sibling(index.row(), c).data(Qt::EditRole).toInt() == 1) {
                option->backgroundBrush = QBrush(Qt::yellow);
                option->palette.setColor(QPalette::Text, QColor(128, 0, 128));
            }
            // Stops at the first column with that title, whether or not its row was approved.
            return;
        }
    }
};

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

TDocumentLookupForm::TDocumentLookupForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                                         LookupTexts texts, Mode mode, TDocumentEntryForm *entry, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_actions(actions), m_texts(std::move(texts)), m_mode(mode),
      m_entry(entry)
{
    setWindowTitle(m_texts.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // This size is the window's normal geometry under the maximised state set next; openNormalSize
    // drops the maximised state and sizes the window again.
    resize(1100, 680);
    setWindowState(windowState() | Qt::WindowMaximized); // whoever opens it: the main window or an entry window
    auto *layout = new QVBoxLayout(this);
    if (!m_texts.banner.isEmpty()) {
        auto *banner = new QLabel(m_texts.banner, this);
        banner->setObjectName(QStringLiteral("bannerLabel"));
        banner->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: #1a4f8b;"));
        layout->addWidget(banner);
    }
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *filters = new QGridLayout(panel);
    const auto edit = [panel](const char *name) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_numberBox = edit("Edit1");
    m_remarkBox = edit("Edit2");
    m_partyCode = edit("Edit3");
    m_partyName = edit("Edit4");
    // The range starts 30 days before today and ends today, so a first query covers about the last
    // month.
    m_from = new QDateEdit(today().addDays(-30), panel);
    m_from->setObjectName(QStringLiteral("dt1"));
    m_to = new QDateEdit(today(), panel);
    m_to->setObjectName(QStringLiteral("dt2"));
    for (QDateEdit *d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    m_sortBox = new QComboBox(panel);
    m_sortBox->setObjectName(QStringLiteral("ComboBox1"));
    // The empty first item carries no data, so filter() falls back to defaultSortColumn while it
    // is chosen.
    m_sortBox->addItem(QString());
    for (const QString &column : m_actions.lookupSortColumns(m_kind)) // a fixed list: nothing typed reaches the query
        m_sortBox->addItem(m_texts.sortCaptions.value(column, column), column);
    // Each filter takes two grid columns, its label at column*2 and its widget at column*2+1, so
    // four filters fill grid columns 0 to 7. That is why the button row below spans 8 columns.
    const auto place = [filters, panel](const QString &caption, QWidget *w, int row, int column) {
        auto *label = new QLabel(caption, panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        filters->addWidget(label, row, column * 2);
        filters->addWidget(w, row, column * 2 + 1);
    };
    place(m_texts.numberCaption, m_numberBox, 0, 0);
    place(m_texts.remarkCaption, m_remarkBox, 0, 1);
    place(m_texts.partyCodeCaption, m_partyCode, 0, 2);
    auto *party = new QWidget(panel);
    auto *partyRow = new QHBoxLayout(party);
    partyRow->setContentsMargins(0, 0, 0, 0);
    partyRow->addWidget(m_partyName, 1);
    QPushButton *find = makeButton(QStringLiteral("BitBtn7"), QStringLiteral("..."), party);
    find->setFixedWidth(28);
    if (!m_texts.partyPicker) find->hide();
    partyRow->addWidget(find);
    place(m_texts.partyNameCaption, party, 0, 3);
    place(m_texts.dateCaption, m_from, 1, 0);
    place(QStringLiteral("至"), m_to, 1, 1);
    place(QStringLiteral("排序"), m_sortBox, 1, 2);

    auto *buttons = new QHBoxLayout;
    QPushButton *query = makeButton(QStringLiteral("BitBtn1"), QStringLiteral("执行查询"), panel);
    // Same caption as 执行查询 but a different objectName; the visibility rules below show only one of
    // the two per mode.
    QPushButton *approvedQuery = makeButton(m_texts.approvedQueryButton, QStringLiteral("执行查询"), panel);
    QPushButton *detail = makeButton(QStringLiteral("BitBtn2"), QStringLiteral("明细打印"), panel);
    QPushButton *statement = makeButton(QStringLiteral("BitBtn3"), QStringLiteral("打印对账单"), panel);
    m_approveButton = makeButton(QStringLiteral("BitBtn4"), QStringLiteral("审核"), panel);
    m_editButton = makeButton(QStringLiteral("BitBtn5"), QStringLiteral("修改"), panel);
    QPushButton *copy = makeButton(m_texts.copyButton, m_texts.copyCaption, panel);
    QPushButton *wholeReturn = makeButton(m_texts.returnButton, QStringLiteral("整单退货"), panel);
    QPushButton *quit = makeButton(QStringLiteral("BitBtn6"), QStringLiteral("退出"), panel);
    for (QPushButton *b :
         {query, approvedQuery, m_editButton, m_approveButton, detail, statement, copy, wholeReturn, quit})
        buttons->addWidget(b);
    buttons->addStretch(1);
    filters->addLayout(buttons, 2, 0, 1, 8);
    layout->addWidget(panel);

    auto *split = new QSplitter(Qt::Vertical, this);
    m_heads = new DataGrid(split);
    m_heads->setObjectName(QStringLiteral("DBGrid1"));
    m_lines = new DataGrid(split);
    m_lines->setObjectName(QStringLiteral("DBGrid2"));
    m_headModel = new SqlListModel(this);
    // amounts and prices in the set's decimal mask, whichever of them a kind's lists hold
    const QString mask = TAccountSettings::forOpenSet().read(TAccountSettings::DecimalMask, QStringLiteral("0.00"));
    m_headModel->setMoneyColumns({QStringLiteral("金额合计"), QStringLiteral("盘点金额"),
                                  kind.columns.rounding.toString(), QStringLiteral("预发生款")},
                                 mask);
    m_headModel->setFlagColumns({QStringLiteral("审核标志")});
    m_lineModel = new SqlListModel(this);
    m_lineModel->setMoneyColumns({QStringLiteral("金额"), QStringLiteral("进价"), QStringLiteral("件进价"),
                                  QStringLiteral("售价"), QStringLiteral("件售价"), QStringLiteral("原售价"),
                                  QStringLiteral("原进价"), QStringLiteral("成本价"), QStringLiteral("帐面金额"),
                                  QStringLiteral("盘存金额")},
                                 mask);
    m_heads->setModel(m_headModel);
    m_heads->view()->setItemDelegate(new ApprovedRowDelegate(m_heads->view()));
    m_lines->setModel(m_lineModel);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    // Copy and WholeReturn make a new document from an approved one, so they use the approved-only
    // query and hide the statement print.
    const bool newOnly = mode == Mode::Copy || mode == Mode::WholeReturn;
    query->setVisible(!newOnly);
    approvedQuery->setVisible(newOnly);
    statement->setVisible(!newOnly && m_texts.statementPrint);
    m_approveButton->setVisible(mode == Mode::Full);
    m_editButton->setVisible(mode == Mode::Full);
    copy->setVisible(mode == Mode::Copy);
    wholeReturn->setVisible(mode == Mode::WholeReturn);
    if (newOnly) m_sortBox->setMinimumWidth(221);

    connect(query, &QPushButton::clicked, this, &TDocumentLookupForm::queryClicked);
    connect(approvedQuery, &QPushButton::clicked, this, &TDocumentLookupForm::queryApprovedClicked);
    connect(m_editButton, &QPushButton::clicked, this, &TDocumentLookupForm::editCurrent);
    connect(m_approveButton, &QPushButton::clicked, this, &TDocumentLookupForm::approveCurrent);
    connect(copy, &QPushButton::clicked, this, &TDocumentLookupForm::copyCurrent);
    connect(wholeReturn, &QPushButton::clicked, this, &TDocumentLookupForm::returnCurrent);
    connect(detail, &QPushButton::clicked, this, [this] {
        if (!currentNumber().isEmpty()) printDetail(currentNumber());
    });
    connect(statement, &QPushButton::clicked, this, [this] {
        // The statement prints only when the last query returned rows.
        if (m_heads->rowCount() == 0) return;
        LookupFilter f = filter(false);
        f.sortColumn = m_querySort; // the order the list was read in, whatever the box shows since
        printStatement(f);
    });
    connect(find, &QPushButton::clicked, this, [this] { pickParty(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    // Enter in a filter box runs the query, never another button
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    (newOnly ? approvedQuery : query)->setDefault(true);
    // the lines and the approve toggle follow the current row, whether a click or a key moved it
    connect(m_heads, &DataGrid::currentRowChanged, this, [this] {
        // runQuery selects its first row with this flag set, so runQuery alone decides whether
        // that row's lines load.
        if (m_quietSelect) return;
        // Any row move, by click or key, ends an approved-only hold and loads the new row's lines.
        m_linesHeld = false;
        showCurrent();
    });
    // a click on the row already current shows the lines an approved-only query held back
    connect(m_heads->view(), &QTableView::clicked, this, [this] {
        // Only acts while lines are held. Otherwise currentRowChanged has already loaded them, and
        // a click on the same row would reload for nothing.
        if (!m_linesHeld) return;
        m_linesHeld = false;
        showCurrent();
    });
}

// Removes the maximise button and the maximised state the constructor set, then sizes the window
// to 1000×600.
void TDocumentLookupForm::openNormalSize()
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(1000, 600);
}

// Gathers the filter from the boxes: dates through dateText, text filters trimmed so blank-only
// input counts as empty. The sort column is the chosen item's data.
LookupFilter TDocumentLookupForm::filter(bool approvedOnly) const
{
    LookupFilter f;
    f.dateFrom = dateText(m_from->date());
    f.dateTo = dateText(m_to->date());
    f.number = m_numberBox->text().trimmed();
    f.remark = m_remarkBox->text().trimmed();
    f.partyCode = m_partyCode->text().trimmed();
    f.partyName = m_partyName->text().trimmed();
    f.approvedOnly = approvedOnly;
    f.sortColumn = m_sortBox->currentData().toString();
    // When defaultSortColumn is empty as well, the filter carries no sort column.
    if (f.sortColumn.isEmpty()) f.sortColumn = m_texts.defaultSortColumn;
    return f;
}

void TDocumentLookupForm::queryClicked()
{
    runQuery(false);
}

void TDocumentLookupForm::queryApprovedClicked()
{
    runQuery(true);
}

void TDocumentLookupForm::runQuery(bool approvedOnly)
{
    // On a statement error the header list, the lines and m_querySort keep what the previous query
    // left.
    const Result<SqlStatement> statement = m_actions.lookupStatement(m_kind, filter(approvedOnly));
    if (!statement) return showError(statement.error());
    // A failed load also returns before the columns, the selection or m_querySort change.
    if (Result<void> loaded = m_headModel->load(m_data, statement->sql, statement->values); !loaded)
        return showError(loaded.error());
    // Records the sort column of this query so the statement print keeps the list's order even
    // after the box changes.
    m_querySort = filter(approvedOnly).sortColumn;
    shapeColumns(m_heads, m_headModel, m_texts.hiddenHeadColumns, m_texts.headTitles);
    // the approved-only query (copy, whole return) leaves the lines and the toggle until a row is clicked
    m_linesHeld = approvedOnly && !m_approvedQueryShowsLines && m_heads->rowCount() > 0;
    m_quietSelect = true;
    if (m_heads->rowCount() > 0) m_heads->selectRow(0);
    m_quietSelect = false;
    // While held, the lines are cleared so the previous document's lines do not stay beside the
    // new first row.
    if (m_linesHeld)
        m_lineModel->clear();
    else
        showCurrent();
}

// A reload resets the grid's columns, so each load hides and titles them again, by field: a title may name
// another field ("摘要" shown as "备注").
void TDocumentLookupForm::shapeColumns(DataGrid *grid, SqlListModel *model, const QStringList &hidden,
                                       const QHash<QString, QString> &titles)
{
    // Fields are matched by name in the loaded record. A hidden or titled field the statement
    // lacks gives index -1 and is skipped, so one list of names can serve kinds with different
    // columns.
    const QSqlRecord fields = model->record();
    for (const QString &field : hidden)
        if (const int c = fields.indexOf(field); c >= 0) grid->view()->setColumnHidden(c, true);
    // For example, a headTitles entry "摘要" → "订单性质" sets the header of the 摘要 field's column to
    // 订单性质.
    for (auto t = titles.cbegin(); t != titles.cend(); ++t)
        if (const int c = fields.indexOf(t.key()); c >= 0) model->setHeaderData(c, Qt::Horizontal, t.value());
}

QString TDocumentLookupForm::currentNumber() const
{
    const int row = m_heads->currentRow();
    if (row < 0) return {};
    // The number is the 单号 column of the current source row, trimmed of padding.
    return m_headModel->valueAt(row, QStringLiteral("单号")).toString().trimmed();
}

QVariant TDocumentLookupForm::currentValue(const QString &column) const
{
    const int row = m_heads->currentRow();
    return row < 0 ? QVariant() : m_headModel->valueAt(row, column);
}

bool TDocumentLookupForm::currentApproved() const
{
    const int row = m_heads->currentRow();
    // Only a 审核标志 of exactly 1 counts as approved; any other value, or no current row, counts as
    // unapproved.
    return row >= 0 && m_headModel->valueAt(row, QStringLiteral("审核标志")).toInt() == 1;
}

void TDocumentLookupForm::showCurrent()
{
    const QString number = currentNumber();
    // With no current row the lines list is emptied and the buttons keep their last state.
    if (number.isEmpty()) {
        m_lineModel->clear();
        return;
    }
    const SqlStatement lines = m_actions.linesStatement(m_kind, number);
    // A failed lines load is reported, but the columns are still shaped and the buttons still
    // follow the current header.
    if (Result<void> loaded = m_lineModel->load(m_data, lines.sql, lines.values); !loaded) showError(loaded.error());
    shapeColumns(m_lines, m_lineModel, m_texts.hiddenLineColumns, m_texts.lineTitles);
    const bool approved = currentApproved();
    // The approve button names the action it will take: 反审核 for an approved row, 审核 otherwise.
    // Editing is only enabled for unapproved rows.
    m_approveButton->setText(approved ? QStringLiteral("反审核") : QStringLiteral("审核"));
    m_editButton->setEnabled(!approved);
}

void TDocumentLookupForm::handOver(bool forApproval)
{
    const QString number = currentNumber();
    if (number.isEmpty() || !m_entry) {
        prompts().information(promptTitle(), QStringLiteral("当前无单据可修改或审核"));
        // nothing was handed over: the entry window offers no change of what it showed before
        if (m_entry) m_entry->refuseChange();
        return;
    }
    const TDocumentEntryForm::OpenMode mode =
        currentApproved() ? TDocumentEntryForm::OpenMode::Reverse : TDocumentEntryForm::OpenMode::Approve;
    // If the entry window refuses the document, it is told no change happened and the list stays
    // open.
    if (!m_entry->openBill(number, mode)) return m_entry->refuseChange();
    // Only 修改 starts editing, and only when the window has not called handOverWithoutChange.
    if (!forApproval && m_editStartsChange) {
        m_entry->EditDocument();
        if (!m_entry->isEditing()) return; // refused (approved meanwhile): the list stays open
    }
    // The dialog closes only once the entry window holds the document.
    accept();
}

void TDocumentLookupForm::editCurrent()
{
    // A typed number runs a fresh query first, so the document handed over is the first row of the
    // new list.
    if (!m_numberBox->text().trimmed().isEmpty()) runQuery(false);
    // The list's flag can be out of date, so the stored record is also checked; either being
    // approved blocks the change.
    if (currentApproved() || approvedMeanwhile()) {
        prompts().information(promptTitle(), QStringLiteral("审核单据，不能修改！"));
        return;
    }
    handOver(false);
}

bool TDocumentLookupForm::approvedMeanwhile() const
{
    const QString number = currentNumber();
    if (number.isEmpty()) return false;
    // A failed load counts as not approved, so the hand-over goes ahead.
    const Result<DocumentRecord> stored = m_actions.load(m_kind, number);
    return stored && stored->head.approved;
}

void TDocumentLookupForm::approveCurrent()
{
    // On an empty list the toggle does nothing unless toggleExplainsEmptyList was called; then
    // handOver shows the "nothing to hand over" message.
    if (m_heads->rowCount() == 0 && !m_toggleExplainsEmpty) return;
    // as 修改: a number typed since the last query is looked up first, and the fresh list's first document goes
    if (!m_numberBox->text().trimmed().isEmpty()) runQuery(false);
    handOver(true);
}

void TDocumentLookupForm::copyCurrent()
{
    const QString number = currentNumber();
    if (number.isEmpty() || !m_entry) return;
    // The new document has the same kind as the source and is made for the signed-in operator. Its
    // new number comes back on success.
    const Result<QString> copied = m_actions.copy(m_kind, number, m_kind, signedInOperator());
    if (!copied) return showError(copied.error());
    // The new document opens for editing and is marked as a copy before the dialog closes. If it
    // cannot be opened, the dialog stays open.
    if (!m_entry->openBill(*copied, TDocumentEntryForm::OpenMode::Approve)) return;
    m_entry->EditDocument();
    m_entry->markCopied();
    accept();
}

void TDocumentLookupForm::returnCurrent()
{
    const QString number = currentNumber();
    // Only kinds that name a whole-return kind can do this. The return is made in that target kind
    // from the current document.
    if (number.isEmpty() || !m_entry || !m_kind.wholeReturn) return;
    const DocumentKindInfo &target = documentKind(*m_kind.wholeReturn);
    const Result<QString> made = m_actions.copy(m_kind, number, target, signedInOperator());
    if (!made) return showError(made.error());
    if (!m_entry->openBill(*made, TDocumentEntryForm::OpenMode::Approve)) return;
    m_entry->EditDocument();
    m_entry->markCopied();
    accept();
}
