/*
 * Shows the receivable or payable rows of one settlement side in a filtered grid, and opens the
 * windows that act on them. Every filter change, and the end of each entry, delete or settle
 * action, goes through refresh. refresh rebuilds the side's statement from the filter boxes, reads
 * every row, reorders the columns and recomputes the footer sums. Changes, deletes and settlements
 * all work on the grid's current row and read its cells by column name through text. A row whose
 * outstanding amount counts as closed can't be changed or deleted. The manager view hides the
 * three editing buttons but keeps settling, lines, print and export.
 */
#include "finance/windows/DebtRegisterForm.h"

#include "finance/logic/DebtEntry.h"
#include "finance/logic/DebtListModel.h"
#include "finance/logic/DebtQueries.h"
#include "finance/windows/DebtEntryForm.h"
#include "finance/windows/DocumentLinesForm.h"
#include "finance/windows/FinanceWidgets.h"
#include "finance/windows/SettlementEntryForm.h"
#include "finance/windows/SettlementRegisterForm.h"

#include "masterdata/windows/Pickers.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

namespace {
// An empty filter box carrying the given object name.
QLineEdit *filterBox(const char *name)
{
    auto *b = new QLineEdit;
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

DebtRegisterForm::DebtRegisterForm(Tdata &data, const SettlementSideInfo &side, bool manager, QWidget *parent)
    : QDialog(parent), m_data(data), m_side(side), m_words(settlementSideWords(side.side)),
      m_model(new DebtListModel(DebtListModel::Colours::Register, this)), m_grid(new DataGrid), m_from(dateBox("dt1")),
      m_to(dateBox("dt2")), m_order(filterBox("Edit1")), m_document(filterBox("Edit2")), m_party(filterBox("Edit4")),
      m_code(filterBox("Edit3")), m_state(new QComboBox)
{
    // The object name is the side's register class name without its first character.
    setObjectName(m_words.debtRegisterClass.toString().mid(1));
    setWindowTitle(manager ? m_words.debtQueryCaption.toString() : m_words.debtRegisterCaption.toString());
    resize(1180, 640);
    // m_code is built as a filter box but stays hidden, and it is never placed in the filter row.
    m_code->hide();
    m_state->setObjectName(QStringLiteral("ComboBox1"));
    m_state->addItems(
        {QStringLiteral("全部"), QStringLiteral("已付清"), QStringLiteral("未付清"), QStringLiteral("正待审核")});
    // No state is chosen at first, so the state filter starts as empty text. Its signal is
    // connected only later, so this triggers no reload.
    m_state->setCurrentIndex(-1);
    // The four money columns are the due amount, 去零头, the settled amount and the outstanding
    // amount. Each is formatted as money and gets a sum footer, while the 订单号 column's footer
    // carries the 合计： label.
    const QStringList amounts = {side.dueColumn.toString(), QStringLiteral("去零头"), side.settledColumn.toString(),
                                 side.owedColumn.toString()};
    m_model->setColumns(side.owedColumn.toString(), side.settledColumn.toString());
    m_model->setReadsAll(true);
    m_model->setMoneyColumns(amounts);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setToolTip(m_words.debtGridHint.toString());
    m_grid->setFooter(QStringLiteral("订单号"), DataGrid::FooterKind::Text, QStringLiteral("合计："));
    for (const QString &a : amounts)
        m_grid->setFooter(a, DataGrid::FooterKind::Sum);

    auto *bar = new QToolBar;
    QToolButton *close = foundation::toolButton("SpeedButton8", QStringLiteral("关闭"), {}, kMoneyToolButton);
    QToolButton *add = foundation::toolButton("SpeedButton7", QStringLiteral("新增"), {}, kMoneyToolButton);
    QToolButton *edit = foundation::toolButton("SpeedButton6", QStringLiteral("修改"), {}, kMoneyToolButton);
    QToolButton *remove = foundation::toolButton("SpeedButton9", QStringLiteral("删除"), {}, kMoneyToolButton);
    QToolButton *print = foundation::toolButton("SpeedButton1", QStringLiteral("打印"), {}, kMoneyToolButton);
    QToolButton *exportButton = foundation::toolButton("SpeedButton5", QStringLiteral("导出"), {}, kMoneyToolButton);
    // In manager mode the add, change and delete buttons are hidden through the action the tool
    // bar returns for each widget, because a tool bar shows or hides its widgets through those
    // actions.
    for (QToolButton *b : {close, add, edit, remove, print, exportButton}) {
        QAction *placed = bar->addWidget(b);
        if (manager && (b == add || b == edit || b == remove)) placed->setVisible(false);
    }

    auto *filters = new QGroupBox;
    auto *row = new QHBoxLayout(filters);
    QToolButton *pick =
        foundation::toolButton("BitBtn1", QStringLiteral("..."), m_words.findPartyHint.toString(), kMoneyToolButton);
    QToolButton *refreshButton = foundation::toolButton("SpeedButton2", QStringLiteral("刷新"),
                                                        m_words.debtRefreshHint.toString(), kMoneyToolButton);
    // Each filter gets a caption label in front of it. The party picker button follows the party
    // box, then come the state list and the refresh button.
    const QList<QPair<QString, QWidget *>> parts = {{QStringLiteral("发生日期："), m_from},
                                                    {QStringLiteral("至"), m_to},
                                                    {QStringLiteral("订单号："), m_order},
                                                    {QStringLiteral("单号："), m_document},
                                                    {m_words.partyLabel.toString(), m_party}};
    for (const auto &[label, widget] : parts) {
        row->addWidget(new QLabel(label));
        row->addWidget(widget);
    }
    row->addWidget(pick);
    row->addWidget(new QLabel(QStringLiteral("状态：")));
    row->addWidget(m_state);
    row->addWidget(refreshButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(filters);
    layout->addWidget(m_grid, 1);

    // The grid's own context menu offers settling the current row and viewing its goods lines. It
    // pops up at the clicked point, mapped to screen coordinates.
    auto *menu = new QMenu(this);
    QAction *settle = menu->addAction(m_words.settleAction.toString());
    menu->addSeparator();
    QAction *lines = menu->addAction(QStringLiteral("查看明细..."));
    lines->setObjectName(m_words.linesAction.toString());
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_grid->mapToGlobal(at)); });
    connect(settle, &QAction::triggered, this, &DebtRegisterForm::settleRow);
    connect(lines, &QAction::triggered, this, &DebtRegisterForm::showLines);
    // A double click settles the row the same way as the menu's settle action.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &DebtRegisterForm::settleRow);

    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(add, &QToolButton::clicked, this, &DebtRegisterForm::newRow);
    connect(edit, &QToolButton::clicked, this, &DebtRegisterForm::changeRow);
    connect(remove, &QToolButton::clicked, this, &DebtRegisterForm::deleteRow);
    connect(refreshButton, &QToolButton::clicked, this, &DebtRegisterForm::refresh);
    // Printing refreshes first, so the printed list matches the current filters, and it passes the
    // from and to dates as text.
    connect(print, &QToolButton::clicked, this, [this] {
        refresh();
        printDatedList(this, m_data, *m_model, m_words.debtTemplate.toString(), m_words.debtTitle.toString(),
                       dateText(m_from->date()), dateText(m_to->date()));
    });
    connect(exportButton, &QToolButton::clicked, this,
            [this] { exportList(m_data, m_grid, m_words.debtExport.toString()); });
    // The picker fills the party box only when a party is chosen. Setting the text then reloads
    // the list through the box's textChanged connection.
    connect(pick, &QToolButton::clicked, this, [this] {
        const auto choice = m_words.pickParty(m_data, masterdata::PartyWants::Name, this, {});
        if (choice) m_party->setText(choice->name);
    });
    // Every typed character in these boxes, every date change and every state choice reloads the
    // list.
    for (QLineEdit *b : {m_order, m_document, m_party})
        connect(b, &QLineEdit::textChanged, this, &DebtRegisterForm::refresh);
    for (QDateEdit *d : {m_from, m_to})
        connect(d, &QDateEdit::dateChanged, this, &DebtRegisterForm::refresh);
    connect(m_state, &QComboBox::currentTextChanged, this, &DebtRegisterForm::refresh);
    // Runs CloseFormQueries on this form whenever the dialog finishes, whether it is accepted or
    // rejected.
    connect(this, &QDialog::finished, this, [this] { CloseFormQueries(this); });
    // The first load runs only after all connections exist and every filter holds its starting
    // value.
    refresh();
}

void DebtRegisterForm::shapeColumns()
{
    // the grid: 订单号, 处理单据, the party, the code, the dates and amounts, 录入日期, 付清状态, 备注, and on the
    // payables side 发票号 last; the receivables' list reads 发票号 without showing it
    QHeaderView *titles = m_grid->view()->horizontalHeader();
    // columnOf gives a negative index for a column the list doesn't have, so each step applies
    // only when its column is present. 处理单据 is moved to visual position 1, for example from visual
    // 3 to 1, while its logical index stays the same.
    if (const int document = m_grid->columnOf(QStringLiteral("处理单据")); document >= 0)
        titles->moveSection(titles->visualIndex(document), 1);
    // 发票号 is hidden unless the side's words say to show it.
    if (const int invoice = m_grid->columnOf(QStringLiteral("发票号")); invoice >= 0)
        m_grid->view()->setColumnHidden(invoice, !m_words.showsInvoice);
}

QString DebtRegisterForm::text(int row, QStringView column) const
{
    return m_grid->value(row, column.toString()).toString();
}

void DebtRegisterForm::refresh()
{
    // The statement takes the side and six filter values: the date range, order number, document
    // number, party and the state list's text. The state text is empty while nothing is chosen.
    const FinanceStatement s =
        debtRegisterStatement(m_side, {m_from->date(), m_to->date(), m_order->text(), m_document->text(),
                                       m_party->text(), m_state->currentText()});
    // On a load failure the error is shown and the method returns early. Fetching, column order,
    // footers and selection are not redone.
    if (Result<void> loaded = m_model->load(m_data, s.sql, s.values); !loaded) return showError(loaded.error());
    // Pulls in every row of the result before the footers are recomputed, so the sums and the
    // first-row selection cover the whole list.
    m_model->fetchAll();
    shapeColumns();
    m_grid->refreshFooters();
    // Selects the first row only when rows exist and none is current, leaving an existing current
    // row alone.
    if (m_grid->rowCount() > 0 && m_grid->currentRow() < 0) m_grid->selectRow(0);
}

void DebtRegisterForm::newRow()
{
    // A blank entry form adds a row, and the list reloads whatever the form's result.
    DebtEntryForm entry(m_data, m_side, this);
    entry.exec();
    refresh();
}

void DebtRegisterForm::changeRow()
{
    const int row = m_grid->currentRow();
    if (row < 0) return;
    // A row whose outstanding amount counts as closed can't be changed. The user is told and no
    // form opens.
    if (isClosedDebt(Money::fromDouble(m_grid->value(row, m_side.owedColumn.toString()).toDouble())))
        return prompts().information(promptTitle(), QStringLiteral("此单据已经结账,不能再进行修改了!"));
    // Money cells go through Money::fromDouble and back to text, so the form gets the money type's
    // text for the stored value.
    auto money = [&](QStringView column) {
        return Money::fromDouble(m_grid->value(row, column.toString()).toDouble()).toString();
    };
    DebtEntryForm entry(m_data, m_side, this);
    // The values must follow the field order of DebtEntryForm::Shown: code, occurrence date,
    // second date, amount, outstanding, remark, document, party, 去零头, settled, order number.
    entry.showRow({text(row, m_side.codeColumn), text(row, u"发生日期"), text(row, m_side.secondDate),
                   money(m_side.dueColumn), money(m_side.owedColumn), text(row, u"备注"), text(row, u"处理单据"),
                   text(row, m_side.partyColumn), money(u"去零头"), money(m_side.settledColumn), text(row, u"订单号")});
    entry.exec();
    refresh();
}

void DebtRegisterForm::deleteRow()
{
    const int row = m_grid->currentRow();
    if (row < 0) return;
    // The trimmed 处理单据 is the key for both the settlement check and the delete.
    const QString document = text(row, u"处理单据").trimmed();
    Result<bool> settled = debtHasSettlements(m_data, m_side, document);
    // An error while checking for settlements ends the method before any prompt.
    if (!settled) return showError(settled.error());
    // Deleting is refused when the row is closed or has at least one settlement.
    if (isClosedDebt(Money::fromDouble(m_grid->value(row, m_side.owedColumn.toString()).toDouble())) || *settled)
        return prompts().information(promptTitle(), m_side.debtDeleteRefused.toString());
    // The question defaults to No, so pressing Enter keeps the row.
    if (!prompts().questionDefaultNo(QStringLiteral("记录删除"), m_words.debtDeleteQuestion.toString())) return;
    // The delete is recorded against the signed-in operator and names the row by its document,
    // code and party.
    const Result<void> done = deleteDebtRow(m_data, m_side, signedInOperator(), document, text(row, m_side.codeColumn),
                                            text(row, m_side.partyColumn));
    if (!done) return showError(done.error());
    prompts().information(promptTitle(), QStringLiteral("删除成功！"));
    refresh();
}

void DebtRegisterForm::settleRow()
{
    const int row = m_grid->currentRow();
    if (row < 0) return;
    // The 付清状态 text decides what settling means. It opens either the entry window for a new
    // settlement or the register filtered to this document. Any other action, or a missing right,
    // opens nothing, but the list still reloads.
    const SettleAction action = settleActionFor(text(row, u"付清状态"));
    if (action == SettleAction::OpenEntry && checkRight(m_data, m_side.settleRight.toString())) {
        // The register is built first but shown only after the entry window closes. The inner
        // scope destroys the entry window before the register refreshes, so the register lists
        // what was just entered.
        SettlementRegisterForm settlements(m_data, m_side, false, this);
        {
            SettlementEntryForm entry(m_data, m_side, this);
            // LoadDebts runs after setParty, so it works with the row's trimmed party.
            entry.setParty(text(row, m_side.partyColumn).trimmed());
            entry.LoadDebts();
            entry.exec();
        }
        settlements.refresh();
        settlements.setWindowState(settlements.windowState() | Qt::WindowMaximized);
        settlements.exec();
    } else if (action == SettleAction::OpenRegister && holdsRight(m_data, m_side.settleRight.toString())) {
        SettlementRegisterForm settlements(m_data, m_side, false, this);
        // the dates are set before the register lists, so it lists the document's settlements of this period
        settlements.setFilters(text(row, u"处理单据").trimmed(), m_from->date(), m_to->date());
        settlements.refresh();
        settlements.setWindowState(settlements.windowState() | Qt::WindowMaximized);
        settlements.exec();
    }
    // Reloads after either path or neither, since settling can change outstanding amounts and
    // states.
    refresh();
}

void DebtRegisterForm::showLines()
{
    const int row = m_grid->currentRow();
    if (row < 0) return;
    // Opens nothing when the document number names no document for the side's lines.
    ShowDocumentLines(this, m_data, text(row, u"处理单据"), m_side.lines);
}

} // namespace finance
