/*
 * Runs the entry window of one receivable or payable row for a settlement side. It starts as a new
 * row, and showRow turns it into an edit of a stored one. Only the dates, amount, 去零头 and remark
 * take typing; the party comes from a picker and the other boxes are read only. recompute keeps
 * the owed box in step with the amount, 去零头 and settled texts through outstandingText. save
 * settles both boxes, draws a number once for a new row and hands all texts to saveDebtEntry.
 */
#include "finance/windows/DebtEntryForm.h"

#include "finance/windows/FinanceWidgets.h"

#include "masterdata/windows/Pickers.h"

#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/windows/dialogs/EnterMovesOn.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

namespace {
// Makes a named line edit with starting text; passing false for editable makes it read only, not
// disabled.
QLineEdit *box(const char *name, const QString &text = {}, bool editable = true)
{
    auto *b = new QLineEdit(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(!editable);
    return b;
}
} // namespace

// Amount, 去零头 and settled start at 0.0; owed starts empty until recompute(true) at the end of
// setup fills it.
DebtEntryForm::DebtEntryForm(Tdata &data, const SettlementSideInfo &side, QWidget *parent)
    : QDialog(parent), m_data(data), m_side(side), m_words(settlementSideWords(side.side)), m_code(new QLabel),
      m_occurred(dateBox("dt1")), m_second(dateBox("dt2")), m_amount(box("Edit1", QStringLiteral("0.0"))),
      m_waived(box("Edit5", QStringLiteral("0.0"))), m_settled(box("Edit6", QStringLiteral("0.0"), false)),
      m_owed(box("Edit2", {}, false)), m_party(box("Edit4", {}, false)), m_document(box("Edit3", {}, false)),
      m_order(box("Edit7", {}, false)), m_remark(box("Edit8"))
{
    setObjectName(m_words.debtEntryClass.toString().mid(1));
    setWindowTitle(m_words.debtEntryCaption.toString());
    m_code->setObjectName(QStringLiteral("Label12"));
    // digits and one decimal point: no minus sign can be typed
    for (QLineEdit *b : {m_amount, m_waived})
        b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), b));

    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("关闭"), {}, kMoneyToolButton);
    QToolButton *save = foundation::toolButton("SBO1BC", QStringLiteral("保存"), {}, kMoneyToolButton);
    save->setToolTip(m_words.debtSaveHint.toString()); // the receivables' save has none
    auto *pick = new QToolButton;
    pick->setObjectName(QStringLiteral("LbSpeedButton6"));
    pick->setText(m_words.debtPickText.toString());
    pick->setToolTip(m_words.debtPickHint.toString());
    auto *bar = new QHBoxLayout;
    bar->addWidget(save);
    bar->addWidget(close);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("No:")));
    bar->addWidget(m_code);

    auto *grid = new QGridLayout;
    auto *party = new QHBoxLayout;
    party->addWidget(m_party, 1);
    party->addWidget(pick);
    // Both columns must hold the same number of rows, because the loop indexes right by left's
    // size. The nullptr entry marks the party row, which gets the party box and pick button layout
    // instead of a single widget.
    const QList<QPair<QString, QWidget *>> left = {{QStringLiteral("发生日期："), m_occurred},
                                                   {m_words.dueLabel.toString(), m_amount},
                                                   {m_words.settledLabel.toString(), m_settled},
                                                   {m_words.partyLabel.toString(), nullptr},
                                                   {QStringLiteral("订单号："), m_order}};
    const QList<QPair<QString, QWidget *>> right = {{m_words.dateLabel.toString(), m_second},
                                                    {QStringLiteral("去零头："), m_waived},
                                                    {m_words.owedLabel.toString(), m_owed},
                                                    {QStringLiteral("单号："), m_document},
                                                    {QStringLiteral("备注："), m_remark}};
    for (int r = 0; r < left.size(); ++r) {
        grid->addWidget(new QLabel(left[r].first), r, 0, Qt::AlignRight);
        if (left[r].second)
            grid->addWidget(left[r].second, r, 1);
        else
            grid->addLayout(party, r, 1);
        grid->addWidget(new QLabel(right[r].first), r, 2, Qt::AlignRight);
        grid->addWidget(right[r].second, r, 3);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(grid);
    layout->addStretch(1);
    resize(620, 240);
    recompute(true);

    enterMovesOn({m_occurred, m_second, m_amount, m_waived, m_remark}); // the boxes that take input, in order
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(save, &QToolButton::clicked, this, &DebtEntryForm::save);
    // Leaving the amount box always recomputes; leaving 去零头 recomputes only when the amount is a
    // positive sum.
    connect(m_amount, &QLineEdit::editingFinished, this, [this] { recompute(true); });
    connect(m_waived, &QLineEdit::editingFinished, this, [this] { recompute(false); });
    connect(pick, &QToolButton::clicked, this, [this] {
        const auto choice = m_words.pickParty(m_data, masterdata::PartyWants::Name, this, {});
        // A cancelled pick leaves the party text as it was.
        if (choice) m_party->setText(choice->name);
    });
}

// Turns the window into an edit of a stored row, so save draws no new number and reports 修改成功.
// Dates arrive as yyyy-MM-dd text.
void DebtEntryForm::showRow(const Shown &row)
{
    m_new = false;
    m_code->setText(row.code);
    m_occurred->setDate(QDate::fromString(row.occurred, QStringLiteral("yyyy-MM-dd")));
    m_second->setDate(QDate::fromString(row.second, QStringLiteral("yyyy-MM-dd")));
    m_amount->setText(row.amount);
    m_owed->setText(row.owed);
    m_remark->setText(row.remark);
    m_document->setText(row.document);
    m_party->setText(row.party);
    m_waived->setText(row.waived);
    m_settled->setText(row.settled);
    m_order->setText(row.order);
    // only rows entered by hand and offset rows may change their amount
    if (!row.document.trimmed().startsWith(m_side.entryPrefix.toString())) {
        // The amount box is disabled and shaded, so its shown value cannot be changed.
        m_amount->setEnabled(false);
        m_amount->setStyleSheet(QStringLiteral("background: #ffffe1;"));
    }
}

// Fills an empty 去零头 with 0.0, and an empty amount only when called from the amount box. Called
// from 去零头, it stops unless the amount parses as positive: with amount 0.0 and 去零头 5, owed stays
// as it was. Otherwise owed takes the text outstandingText returns, and stays unchanged when that
// returns nothing.
void DebtEntryForm::recompute(bool fromAmount)
{
    if (m_waived->text().isEmpty()) m_waived->setText(QStringLiteral("0.0"));
    if (fromAmount && m_amount->text().isEmpty()) m_amount->setText(QStringLiteral("0.0"));
    const std::optional<Money> amount = Money::parse(m_amount->text());
    if (!fromAmount && !(amount && amount->isPositive())) return;
    if (const std::optional<QString> owed = outstandingText(m_amount->text(), m_waived->text(), m_settled->text()))
        m_owed->setText(*owed);
}

void DebtEntryForm::save()
{
    // The first pass fills an empty 去零头. The second fills an empty amount and recomputes owed
    // whatever the amount. Together they keep empty text in either box out of the input.
    recompute(false);
    recompute(true);
    // Only a new row draws a number, and only once: a retry after a failed save passes the same
    // m_draft. A failure to draw a number saves nothing.
    if (m_new && m_draft.isEmpty()) {
        Result<QString> draft = MakeDocumentNumber(m_data, m_side.entryKind);
        if (!draft) return showError(draft.error());
        m_draft = *draft;
    }
    const DebtEntryInput input{m_new,
                               m_code->text().trimmed(),
                               m_occurred->date(),
                               m_second->date(),
                               m_amount->text(),
                               m_waived->text(),
                               m_settled->text(),
                               m_party->text(),
                               m_document->text(),
                               m_order->text(),
                               m_remark->text(),
                               m_draft};
    const Result<QString> saved = saveDebtEntry(m_data, m_side, signedInOperator(), input);
    if (!saved) return showError(saved.error());
    // The message follows the mode, and the window closes only after a successful save.
    prompts().information(promptTitle(), m_new ? QStringLiteral("保存成功！") : QStringLiteral("修改成功！"));
    accept();
}

} // namespace finance
