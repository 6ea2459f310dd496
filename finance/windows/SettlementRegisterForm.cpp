/*
 * Builds the register window for one settlement side: a toolbar, a filter group and a grid over a
 * FinanceListModel, with every side-specific word and window choice read from that side's
 * SettlementSideWords. refresh is the only path that reads the list: it builds a statement from
 * all seven filter values, loads the model, fetches every row and recomputes the footers. New
 * entries and approvals call refresh whether or not they succeed, and a delete calls it only on
 * success. In manager mode the add, delete and approve buttons are hidden, which also leaves the
 * approval menu unreachable; close, print, export and the filters stay.
 */
#include "finance/windows/SettlementRegisterForm.h"

#include "finance/logic/FinanceListModel.h"
#include "finance/logic/SettlementApproval.h"
#include "finance/windows/DocumentLinesForm.h"
#include "finance/windows/FinanceWidgets.h"
#include "finance/windows/SettlementEntryForm.h"

#include "masterdata/windows/Pickers.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

namespace {
// Gives each filter box an object name so it can be found by name; the layout it is placed in
// reparents it to the form.
QLineEdit *filterBox(const char *name)
{
    auto *b = new QLineEdit;
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

SettlementRegisterForm::SettlementRegisterForm(Tdata &data, const SettlementSideInfo &side, bool manager,
                                               QWidget *parent)
    : QDialog(parent), m_data(data), m_side(side), m_words(settlementSideWords(side.side)),
      m_model(new FinanceListModel(this)), m_grid(new DataGrid), m_from(dateBox("dt1")), m_to(dateBox("dt2")),
      m_party(filterBox("Edit4")), m_handler(filterBox("Edit1")), m_remark(filterBox("Edit2")),
      m_document(filterBox("Edit5")), m_code(filterBox("Edit3")), m_state(new QComboBox)
{
    // The first character of the side's class word is dropped to form the object name, so a word
    // "Xabc" becomes "abc".
    setObjectName(m_words.registerClass.toString().mid(1));
    setWindowTitle(manager ? m_words.registerQueryCaption.toString() : m_words.registerCaption.toString());
    resize(1100, 640);
    m_code->hide();
    m_state->setObjectName(QStringLiteral("ComboBox1"));
    // refresh passes the chosen text, not its index, to settlementRegisterStatement, so these
    // three strings are the values the statement receives; the first item is the one shown at
    // start.
    m_state->addItems({QStringLiteral("全部"), QStringLiteral("已审核"), QStringLiteral("未审核")});
    m_model->setReadsAll(true);
    m_model->setMoneyColumns({side.amountColumn.toString()});
    m_model->setFlagColumns({QStringLiteral("审核标志")});
    // The approval flag column is both a flag column and the model's approved column;
    // approveCurrent reads the same column and refuses a row whose value is 1.
    m_model->setApprovedColumn(QStringLiteral("审核标志"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setToolTip(m_words.registerGridHint.toString());
    // The party column's footer holds the label and the amount column's footer its sum; refresh
    // calls refreshFooters after each load so the sum follows the filtered rows.
    m_grid->setFooter(side.partyColumn.toString(), DataGrid::FooterKind::Text, QStringLiteral("合计："));
    m_grid->setFooter(side.amountColumn.toString(), DataGrid::FooterKind::Sum);

    auto *bar = new QToolBar;
    QToolButton *close =
        foundation::toolButton("SpeedButton8", QStringLiteral("关闭"), QStringLiteral("关闭窗体"), kMoneyToolButton);
    QToolButton *add =
        foundation::toolButton("SpeedButton7", QStringLiteral("新增"), m_words.addHint.toString(), kMoneyToolButton);
    QToolButton *remove = foundation::toolButton("SpeedButton9", QStringLiteral("删除"), QStringLiteral("删除当前记录"),
                                                 kMoneyToolButton);
    QToolButton *print = foundation::toolButton("SpeedButton1", QStringLiteral("打印"), QStringLiteral("打印当前记录"),
                                                kMoneyToolButton);
    QToolButton *approve =
        foundation::toolButton("TBO17C", QStringLiteral("审核"), m_words.approveHint.toString(), kMoneyToolButton);
    QToolButton *exportButton =
        foundation::toolButton("SpeedButton5", QStringLiteral("导出"), m_words.exportHint.toString(), kMoneyToolButton);
    // Every button goes on the bar, but in manager mode the QAction that addWidget returns is
    // hidden, because a widget placed on a QToolBar is shown or hidden through that action rather
    // than through the widget itself.
    for (QToolButton *b : {close, add, remove, print, approve, exportButton}) {
        QAction *placed = bar->addWidget(b);
        if (manager && (b == add || b == remove || b == approve)) placed->setVisible(false);
    }

    auto *filters = new QGroupBox;
    auto *grid = new QGridLayout(filters);
    QToolButton *pick =
        foundation::toolButton("BitBtn1", QStringLiteral("..."), m_words.findPartyHint.toString(), kMoneyToolButton);
    QToolButton *refreshButton = foundation::toolButton("SpeedButton2", QStringLiteral("刷新"),
                                                        m_words.registerRefreshHint.toString(), kMoneyToolButton);
    // The side's colon word follows only the 审核状态 and 处理单号 labels; the other labels carry their
    // own colon.
    const QString colon = m_words.filterColon.toString();
    grid->addWidget(new QLabel(m_words.dateFromLabel.toString()), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("至：")), 0, 2);
    grid->addWidget(m_to, 0, 3);
    grid->addWidget(new QLabel(m_words.partyFilterLabel.toString()), 0, 4);
    grid->addWidget(m_party, 0, 5);
    grid->addWidget(pick, 0, 6);
    grid->addWidget(new QLabel(QStringLiteral("审核状态") + colon), 0, 7);
    grid->addWidget(m_state, 0, 8);
    grid->addWidget(new QLabel(QStringLiteral("经手人：")), 1, 0);
    grid->addWidget(m_handler, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("备注：")), 1, 2);
    grid->addWidget(m_remark, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("处理单号") + colon), 1, 4);
    grid->addWidget(m_document, 1, 5);
    grid->addWidget(refreshButton, 1, 8);
    // Column 5, which holds the party and document boxes, takes the spare width.
    grid->setColumnStretch(5, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(filters);
    layout->addWidget(m_grid, 1);

    // Sides whose words set approveMenu get a two-item menu opened at a point 45 pixels below the
    // approve button's top-left corner; the other sides approve the current row directly.
    if (m_words.approveMenu) {
        m_approveMenu = new QMenu(this);
        QAction *n1 = m_approveMenu->addAction(QStringLiteral("审核当前选中记录"));
        n1->setObjectName(QStringLiteral("N1"));
        m_approveMenu->addSeparator();
        QAction *n3 = m_approveMenu->addAction(QStringLiteral("审核全部未审核记录"));
        n3->setObjectName(QStringLiteral("N3"));
        connect(n1, &QAction::triggered, this, &SettlementRegisterForm::approveSelected);
        connect(n3, &QAction::triggered, this, &SettlementRegisterForm::approveAll);
        connect(approve, &QToolButton::clicked, this,
                [this, approve] { m_approveMenu->popup(approve->mapToGlobal(QPoint(0, 45))); });
    } else {
        connect(approve, &QToolButton::clicked, this, &SettlementRegisterForm::approveCurrent);
    }
    // With listsOnEveryChange every keystroke in the four boxes and every date or state change
    // runs a full database read; without it the list is read only by the refresh button, print,
    // the constructor and the actions.
    if (m_words.listsOnEveryChange) {
        for (QLineEdit *b : {m_party, m_handler, m_remark, m_document})
            connect(b, &QLineEdit::textChanged, this, &SettlementRegisterForm::refresh);
        for (QDateEdit *d : {m_from, m_to})
            connect(d, &QDateEdit::dateChanged, this, &SettlementRegisterForm::refresh);
        connect(m_state, &QComboBox::currentTextChanged, this, &SettlementRegisterForm::refresh);
    }
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(add, &QToolButton::clicked, this, &SettlementRegisterForm::newEntry);
    connect(remove, &QToolButton::clicked, this, &SettlementRegisterForm::deleteCurrent);
    connect(refreshButton, &QToolButton::clicked, this, &SettlementRegisterForm::refresh);
    // Print reads the list again first so the printed rows match the filters even on sides where a
    // filter change does not reread.
    connect(print, &QToolButton::clicked, this, [this] {
        refresh();
        printDatedList(this, m_data, *m_model, m_words.registerTemplate.toString(), m_words.registerTitle.toString(),
                       dateText(m_from->date()), dateText(m_to->date()));
    });
    connect(exportButton, &QToolButton::clicked, this,
            [this] { exportList(m_data, m_grid, m_words.registerExport.toString()); });
    // Only the chosen party's name goes into the box; on sides that reread on every change,
    // setting it also runs refresh.
    connect(pick, &QToolButton::clicked, this, [this] {
        const auto choice = m_words.pickParty(m_data, masterdata::PartyWants::Name, this, {});
        if (choice) m_party->setText(choice->name);
    });
    // A double click shows the lines of the document named in that row's document column.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        ShowDocumentLines(this, m_data, m_grid->value(row, m_side.documentColumn.toString()).toString(), m_side.lines);
    });
    connect(this, &QDialog::finished, this, [this] { CloseFormQueries(this); });
    // The first read uses the filters' starting values; an opener that calls setFilters must call
    // refresh again to read with its own values.
    refresh();
}

void SettlementRegisterForm::setFilters(const QString &document, const QDate &from, const QDate &to)
{
    // The blockers keep the three sets from each firing refresh on sides that reread on every
    // change; they release at the end of the scope, and nothing here reads the list.
    const QSignalBlocker a(m_document), b(m_from), c(m_to);
    m_document->setText(document);
    m_from->setDate(from);
    m_to->setDate(to);
}

void SettlementRegisterForm::refresh()
{
    const FinanceStatement s =
        settlementRegisterStatement(m_side, {m_from->date(), m_to->date(), m_party->text(), m_handler->text(),
                                             m_remark->text(), m_document->text(), m_state->currentText()});
    // A failed load shows its error and stops, leaving the footers and the selection as they were.
    if (Result<void> loaded = m_model->load(m_data, s.sql, s.values); !loaded) return showError(loaded.error());
    m_model->fetchAll();
    m_grid->refreshFooters();
    // When rows exist and none is current, the first row becomes current, so approveCurrent and
    // deleteCurrent have a row to act on.
    if (m_grid->rowCount() > 0 && m_grid->currentRow() < 0) m_grid->selectRow(0);
}

QString SettlementRegisterForm::numberAt(int row) const
{
    // The number is trimmed before it is used as the key for approving and deleting.
    return m_grid->value(row, m_side.numberColumn.toString()).toString().trimmed();
}

void SettlementRegisterForm::newEntry()
{
    // The entry window runs modally on the stack; the list is reread after it closes whatever its
    // outcome, since it may have saved settlements.
    SettlementEntryForm entry(m_data, m_side, this);
    entry.exec();
    refresh();
}

void SettlementRegisterForm::approveSelected()
{
    QStringList numbers;
    for (int row : m_grid->selectedRows())
        numbers << numberAt(row);
    // With no selected row nothing is asked or done.
    if (numbers.isEmpty()) return;
    // This path asks the question before checking the right, and a refused right rereads the list
    // instead of approving.
    if (!prompts().question(QStringLiteral("审核单据"), m_words.approveQuestion.toString())) return;
    if (!checkRight(m_data, QStringLiteral("审核单据"))) return refresh(); // refused in a box titled 操作提示
    approve(numbers);
}

void SettlementRegisterForm::approveCurrent()
{
    // Unlike approveSelected, the right is checked before the question and an already approved row
    // is refused with a warning before anything is asked.
    const int row = m_grid->currentRow();
    if (row < 0) return;
    if (!checkRight(m_data, QStringLiteral("审核单据"))) return refresh();
    if (m_grid->value(row, QStringLiteral("审核标志")).toInt() == 1)
        return prompts().warning(QStringLiteral("审核单据"), QStringLiteral("此单据已经审核"));
    if (!prompts().question(QStringLiteral("审核单据"), m_words.approveQuestion.toString())) return;
    approve({numberAt(row)});
}

void SettlementRegisterForm::approve(const QStringList &numbers)
{
    // The returned count is not shown; the list is reread whether or not the approval failed.
    const Result<int> done = approveSettlements(m_data, m_side, signedInOperator(), numbers);
    if (!done) showError(done.error(), QStringLiteral("审核单据"));
    refresh();
}

void SettlementRegisterForm::approveAll()
{
    if (!prompts().question(QStringLiteral("审核单据"), QStringLiteral("请确认是否审核-所有 [未审核] 的记录？")))
        return;
    if (!checkRight(m_data, QStringLiteral("审核单据"))) return refresh();
    // No filter value is passed, so the approval is not limited to the rows the grid shows.
    const Result<int> done = approveAllSettlements(m_data, m_side, signedInOperator());
    if (!done) showError(done.error(), QStringLiteral("审核单据"));
    refresh();
}

void SettlementRegisterForm::deleteCurrent()
{
    const int row = m_grid->currentRow();
    if (row < 0) return;
    const QString number = numberAt(row);
    // The delete check runs before the question, and its refusal message is shown in a warning
    // titled 审核单据.
    if (Result<void> allowed = checkSettlementDelete(m_data, m_side, number); !allowed)
        return prompts().warning(QStringLiteral("审核单据"), allowed.error().message);
    // questionDefaultNo makes declining the default answer, so a plain confirm key does not
    // delete.
    if (!prompts().questionDefaultNo(QStringLiteral("记录删除"), m_words.deleteQuestion.toString())) return;
    const Result<void> done = deleteSettlement(m_data, m_side, signedInOperator(), number);
    // A failed delete shows its error and returns without rereading the list.
    if (!done) return showError(done.error());
    prompts().information(promptTitle(), QStringLiteral("删除成功！"));
    refresh();
}

} // namespace finance
