/*
 * Lists the records of one finance kind in a filtered grid with a money total. The user can add,
 * change, delete and approve them, and reverse them for reversible kinds. Every filter change and
 * every action ends in reload, which builds the kind's statement from filter(), reads all rows,
 * resizes the columns and recomputes the footers. reload then keeps a current row and sets which
 * of the approve and reverse buttons show. Changing and deleting work on the current row's number
 * and are refused for approved rows. Kinds without an item column are transfers and get a
 * direction choice that switches the account filter between outgoing and incoming.
 */
#include "finance/windows/FinanceRegisterForm.h"

#include "finance/logic/FinanceActions.h"
#include "finance/logic/FinanceListModel.h"
#include "finance/logic/Vouchers.h"
#include "finance/windows/FinanceWidgets.h"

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
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

FinanceRegisterForm::FinanceRegisterForm(Tdata &data, const FinanceKindInfo &kind, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_model(new FinanceListModel(this)), m_grid(new DataGrid),
      m_from(dateBox("DateTimePicker1")), m_to(dateBox("DateTimePicker2")), m_choice(new QComboBox),
      m_state(new QComboBox), m_remark(new QLineEdit), m_choiceLabel(new QLabel)
{
    // The object name is the kind's register class name without its first character.
    setObjectName(kind.registerClass.toString().mid(1));
    setWindowTitle(kind.registerCaption.toString());
    resize(1100, 640);
    m_model->setReadsAll(true);
    m_model->setMoneyColumns({QStringLiteral("金额")});
    m_model->setFlagColumns({QStringLiteral("审核状态")});
    // 审核状态 is read as a flag and marks approved rows. Approved rows decide the approve and reverse
    // buttons and the edit and delete checks.
    m_model->setApprovedColumn(QStringLiteral("审核状态"));
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(m_model);
    m_grid->view()->horizontalHeader()->setMinimumSectionSize(80); // room for the footers' sums
    m_grid->setFooter(kind.numberColumn.toString(), DataGrid::FooterKind::Text, QStringLiteral("合计："));
    m_grid->setFooter(QStringLiteral("金额"), DataGrid::FooterKind::Sum);

    auto *bar = new QToolBar;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("关闭"), {}, kMoneyToolButton);
    QToolButton *add = foundation::toolButton("TBO5B", QStringLiteral("新增"), {}, kMoneyToolButton);
    QToolButton *edit = foundation::toolButton("TBO18C", QStringLiteral("修改"), {}, kMoneyToolButton);
    QToolButton *remove = foundation::toolButton("TBO19C", QStringLiteral("删除"), {}, kMoneyToolButton);
    QToolButton *print = foundation::toolButton("SpeedButton1", QStringLiteral("打印"), {}, kMoneyToolButton);
    m_approve = foundation::toolButton("TBO17C", QStringLiteral("审核"), kind.approveHint.toString(), kMoneyToolButton);
    // A reverse button is made only for reversible kinds. For other kinds the loop's null check
    // skips it.
    if (kind.reversible)
        m_reverse =
            foundation::toolButton("TBO88C", QStringLiteral("反审"), kind.reverseHint.toString(), kMoneyToolButton);
    QToolButton *refresh = foundation::toolButton("TBO16C", QStringLiteral("刷新"), {}, kMoneyToolButton);
    QToolButton *exportButton = foundation::toolButton("SpeedButton5", QStringLiteral("导出"), {}, kMoneyToolButton);
    for (QToolButton *b : {close, add, edit, remove, print, m_approve, m_reverse, refresh, exportButton}) {
        if (!b) continue;
        QAction *placed = bar->addWidget(b); // a tool bar shows or hides its widgets through their actions
        // The placed actions are kept so setButtonsForCurrentRow can show or hide these buttons
        // later.
        if (b == m_approve) m_approveAction = placed;
        if (b == m_reverse) m_reverseAction = placed;
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(buildFilters());
    layout->addWidget(m_grid, 1);

    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(add, &QToolButton::clicked, this, &FinanceRegisterForm::newClick);
    connect(edit, &QToolButton::clicked, this, &FinanceRegisterForm::editClick);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &FinanceRegisterForm::editClick);
    connect(remove, &QToolButton::clicked, this, &FinanceRegisterForm::deleteClick);
    connect(m_approve, &QToolButton::clicked, this, [this] { approveClick(true); });
    if (m_reverse) connect(m_reverse, &QToolButton::clicked, this, [this] { approveClick(false); });
    connect(refresh, &QToolButton::clicked, this, &FinanceRegisterForm::reload);
    connect(print, &QToolButton::clicked, this, [this] {
        reload();
        printList(this, m_data, *m_model, m_kind.printTemplate.toString(), m_kind.printTitle.toString());
    });
    connect(exportButton, &QToolButton::clicked, this,
            [this] { exportList(m_data, m_grid, m_kind.exportName.toString()); });
    // Moving the current row resets which of approve and reverse shows.
    connect(m_grid, &DataGrid::currentRowChanged, this, &FinanceRegisterForm::setButtonsForCurrentRow);
    connect(this, &QDialog::finished, this, [this] { CloseFormQueries(this); });
    // The first load comes after the button actions exist, because reload ends by setting their
    // visibility.
    reload();
}

QWidget *FinanceRegisterForm::buildFilters()
{
    auto *group = new QGroupBox(QStringLiteral("查询条件区"));
    auto *row = new QHBoxLayout(group);
    m_choice->setObjectName(QStringLiteral("ComboBox1"));
    m_state->setObjectName(QStringLiteral("ComboBox2"));
    m_remark->setObjectName(QStringLiteral("Edit1"));
    m_choiceLabel->setObjectName(QStringLiteral("Label3"));
    // A kind with no item column is a transfer. Its list then holds accounts, and the label names
    // the transfer side.
    const bool transfer = m_kind.itemColumn.isEmpty();
    fillPickList(m_data, m_choice, m_kind.itemList, true);
    m_choice->setCurrentIndex(m_choice->count() - 1); // "全部"
    m_state->addItems({QStringLiteral("全部"), QStringLiteral("未审核"), QStringLiteral("已审核")});
    // Other kinds use their item label without its last character.
    m_choiceLabel->setText(transfer ? QStringLiteral("转出帐户") : m_kind.itemLabel.toString().chopped(1));
    row->addWidget(new QLabel(QStringLiteral("开始日期")));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("至")));
    row->addWidget(m_to);
    if (transfer) {
        auto *direction = new QGroupBox(QStringLiteral("转账类型"));
        auto *directionRow = new QHBoxLayout(direction);
        m_outgoing = new QRadioButton(QStringLiteral("转出"));
        m_outgoing->setObjectName(QStringLiteral("RadioButton1"));
        m_outgoing->setChecked(true);
        m_incoming = new QRadioButton(QStringLiteral("转入"));
        m_incoming->setObjectName(QStringLiteral("RadioButton2"));
        directionRow->addWidget(m_outgoing);
        directionRow->addWidget(m_incoming);
        row->addWidget(direction);
        // Either direction button relabels the account list and reloads. filter() reads the
        // direction from m_incoming.
        for (QRadioButton *r : {m_outgoing, m_incoming})
            connect(r, &QRadioButton::clicked, this, [this] {
                m_choiceLabel->setText(m_incoming->isChecked() ? QStringLiteral("转入帐户")
                                                               : QStringLiteral("转出帐户"));
                reload();
            });
    }
    row->addWidget(m_choiceLabel);
    row->addWidget(m_choice, 1);
    row->addWidget(new QLabel(QStringLiteral("状态")));
    row->addWidget(m_state);
    row->addWidget(new QLabel(QStringLiteral("备注")));
    row->addWidget(m_remark, 1);
    // The filters are connected only after their starting values are set, so building them
    // triggers no reload.
    for (QDateEdit *d : {m_from, m_to})
        connect(d, &QDateEdit::dateChanged, this, &FinanceRegisterForm::reload);
    for (QComboBox *c : {m_choice, m_state})
        connect(c, &QComboBox::currentTextChanged, this, &FinanceRegisterForm::reload);
    connect(m_remark, &QLineEdit::textChanged, this, &FinanceRegisterForm::reload);
    return group;
}

RegisterFilter FinanceRegisterForm::filter() const
{
    // m_incoming is created only for transfer kinds, so every other kind passes false for the
    // direction.
    return {m_from->date(),         m_to->date(),    m_choice->currentText(), m_incoming && m_incoming->isChecked(),
            m_state->currentText(), m_remark->text()};
}

void FinanceRegisterForm::reload()
{
    const FinanceStatement s = registerStatement(m_kind, filter());
    // After a load error the rest of reload still runs.
    if (Result<void> loaded = m_model->load(m_data, s.sql, s.values); !loaded) showError(loaded.error());
    m_model->fetchAll();
    m_grid->view()->resizeColumnsToContents();
    m_grid->refreshFooters();
    if (m_grid->rowCount() > 0 && m_grid->currentRow() < 0) m_grid->selectRow(0);
    setButtonsForCurrentRow();
}

QString FinanceRegisterForm::currentNumber() const
{
    const int row = m_grid->currentRow();
    // Gives an empty number when no row is current, and callers treat that as no record.
    return row < 0 ? QString() : m_model->valueAt(row, m_kind.numberColumn.toString()).toString();
}

bool FinanceRegisterForm::currentApproved() const
{
    const int row = m_grid->currentRow();
    // No current row counts as not approved.
    return row >= 0 && m_model->isApprovedRow(row);
}

void FinanceRegisterForm::setButtonsForCurrentRow()
{
    const bool approved = currentApproved();
    // For a reversible kind exactly one of the two buttons shows: approve for an unapproved row or
    // no row, reverse for an approved row.
    m_approveAction->setVisible(!approved);
    if (m_reverseAction) m_reverseAction->setVisible(approved);
}

void FinanceRegisterForm::newClick()
{
    // An empty number makes runEntry start a new record.
    runEntry(QString());
    reload();
}

void FinanceRegisterForm::editClick()
{
    // Editing is refused when there is no current record or it is approved. A double click takes
    // the same path.
    if (currentNumber().isEmpty() || currentApproved()) {
        prompts().information(promptTitle(), QStringLiteral("当前无记录，或审核记录，不能修改!"));
        return;
    }
    runEntry(currentNumber());
    reload();
}

void FinanceRegisterForm::deleteClick()
{
    const QString number = currentNumber();
    // no row reads as not "0" too
    if (number.isEmpty() || currentApproved()) {
        prompts().information(promptTitle(), QStringLiteral("审核单据，不能删除!"));
        return;
    }
    // The question defaults to No, so pressing Enter keeps the record.
    if (!prompts().questionDefaultNo(QStringLiteral("记录删除"), QStringLiteral("确实要删除当前选择的记录吗"))) return;
    // The delete records the signed-in operator. Success or failure, the list reloads afterwards.
    const Result<void> done = deleteFinanceRecord(m_data, m_kind, signedInOperator(), number);
    if (done)
        prompts().information(promptTitle(), QStringLiteral("删除成功!"));
    else
        showError(done.error());
    reload();
}

void FinanceRegisterForm::approveClick(bool forward)
{
    // Approving and reversing need different rights. When the right is refused nothing is done,
    // but the list still reloads.
    if (checkRight(m_data, forward ? QStringLiteral("审核单据") : QStringLiteral("反审单据"))) {
        const QString number = currentNumber();
        if (number.isEmpty()) {
            prompts().information(promptTitle(),
                                  forward ? QStringLiteral("当前无记录可审核") : QStringLiteral("当前无记录可反审"));
        } else {
            // Forward approves the numbered record, and backward calls reverseVoucher for it.
            const Result<void> done = forward ? approveFinanceRecord(m_data, m_kind, signedInOperator(), number)
                                              : reverseVoucher(m_data, m_kind, signedInOperator(), number);
            if (!done) showError(done.error());
        }
    }
    reload();
}

} // namespace finance
