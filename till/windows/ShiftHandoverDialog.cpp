/*
 * Handles the shift handover. One page holds the time, cashier, takings, float, amount handed,
 * difference, receiver, float left and a memo, and a second page lists the shift's sales. Nothing
 * is read until the window is first shown: setVisible calls loadShift, which reads the receivers
 * and then the takings. Each read is done once and flagged, and a failed read is shown and stops
 * the rest. handOverClicked reads again whatever is still missing instead of saving. With a
 * receiver chosen, it passes the box texts and the shift read to saveHandover, then sets m_done
 * and accepts.
 */
#include "till/windows/ShiftHandoverDialog.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace till {

namespace {
QLabel *named(const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
QLineEdit *amountBox(const char *name)
{
    auto *e = new QLineEdit(QStringLiteral("0"));
    e->setObjectName(QString::fromLatin1(name));
    // The pattern allows digits with at most one dot, so "", "." and "12." are accepted as typed.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
    return e;
}
} // namespace

// m_data is held by reference, so the Tdata must outlive the window.
ShiftHandoverDialog::ShiftHandoverDialog(Tdata &data, OperatorContext who, QWidget *parent)
    : QDialog(parent), m_data(data), m_cashier(std::move(who))
{
    setObjectName(QStringLiteral("change_option_frm"));
    setWindowTitle(QStringLiteral("交班管理"));
    m_moment = named("jbTime");
    auto *cashier = named("jbCashier");
    cashier->setText(m_cashier.name);
    m_takings = named("takingsLabel");
    m_float = named("floatLabel");
    m_difference = named("differenceLabel");
    m_handed = amountBox("handedEdit");
    m_left = amountBox("floatEdit");
    m_receiver = new QComboBox;
    m_receiver->setObjectName(QStringLiteral("receiverBox"));
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("memoEdit"));

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("交班时间："), m_moment);
    form->addRow(QStringLiteral("交 班 人："), cashier);
    form->addRow(QStringLiteral("收款金额："), m_takings);
    form->addRow(QStringLiteral("备用金额："), m_float);
    form->addRow(QStringLiteral("交班金额："), m_handed);
    form->addRow(QStringLiteral("交接班差额："), m_difference);
    form->addRow(QStringLiteral("接 班 人："), m_receiver);
    form->addRow(QStringLiteral("接班备用金："), m_left);
    form->addRow(QStringLiteral("备    注："), m_memo);
    form->addRow(new QLabel(QStringLiteral("交接班差额=交班金额-收款金额-备用金额")));
    m_sales = new QTableWidget(0, 3);
    m_sales->setObjectName(QStringLiteral("salesGrid"));
    m_sales->setHorizontalHeaderLabels(
        {QStringLiteral("日期时间"), QStringLiteral("单号"), QStringLiteral("金额合计")});
    m_sales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sales->horizontalHeader()->setStretchLastSection(true);
    auto *pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(page, QStringLiteral("交接班"));
    pages->addTab(m_sales, QStringLiteral("收款明细"));
    auto *save = new QPushButton(QStringLiteral("交接班"));
    save->setObjectName(QStringLiteral("RzBitBtn1"));
    // Neither button is auto-default, so Enter in a box presses neither 交接班 nor 关闭.
    save->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("关  闭"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("交接班"));
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    layout->addWidget(title);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &ShiftHandoverDialog::handOverClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_handed, &QLineEdit::textEdited, this, &ShiftHandoverDialog::handedEdited);
    // An emptied amount box goes back to "0" when editing ends, so neither amount is left blank.
    for (QLineEdit *box : {m_handed, m_left})
        connect(box, &QLineEdit::editingFinished, box, [box] {
            if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
        });
}

void ShiftHandoverDialog::setVisible(bool visible)
{
    // read before the window comes up: a failed read is said over the till, and the window then shows whole
    if (visible && !isVisible()) loadShift();
    QDialog::setVisible(visible);
}

void ShiftHandoverDialog::loadShift()
{
    // The time is taken again on each showing, and that text is what handover saves.
    m_moment->setText(todayText() + QLatin1Char(' ') + nowTimeText());
    // The flags skip reads already done; a failed receiver read stops before the takings are read.
    if (!m_receiversRead && !readReceivers()) return;
    if (!m_shiftRead && !readTakings()) return;
    m_handed->setFocus();
}

bool ShiftHandoverDialog::readReceivers()
{
    Result<QStringList> names = till::handoverReceivers(m_data);
    if (!names) {
        showError(names.error());
        return false;
    }
    m_receiver->clear();
    m_receiver->addItems(*names);
    // Index -1 leaves no receiver chosen, so handOverClicked does nothing until the cashier picks
    // one.
    m_receiver->setCurrentIndex(-1);
    m_receiversRead = true;
    return true;
}

bool ShiftHandoverDialog::readTakings()
{
    Result<till::ShiftTakings> shift = till::loadShiftTakings(m_data, m_cashier.name);
    if (!shift) {
        showError(shift.error());
        return false;
    }
    // The shift read is kept for handoverDifference and saveHandover, and m_shiftRead marks it as
    // real, not the default.
    m_shift = *shift;
    m_shiftRead = true;
    m_takings->setText(m_shift.takings.toString());
    m_float->setText(m_shift.startFloat.toString());
    showDifference();
    m_sales->setRowCount(int(m_shift.sales.size()));
    for (int r = 0; r < m_shift.sales.size(); ++r) {
        const till::ShiftSale &s = m_shift.sales[r];
        // Each sale shows its moment, its number and its total with two decimals.
        const QStringList cells{s.moment, s.number, QString::number(s.total, 'f', 2)};
        for (int c = 0; c < 3; ++c)
            m_sales->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    return true;
}

void ShiftHandoverDialog::handedEdited()
{
    // Until the cashier types into 交班金额, the difference stays "0" rather than being worked out
    // from the default amount.
    m_handedChanged = true;
    showDifference();
}

void ShiftHandoverDialog::showDifference()
{
    // takings not read give no difference; once read, it follows 交班金额 as it stands
    if (!m_shiftRead) return m_difference->clear();
    const auto handed = Money::parse(m_handed->text());
    // A handed text that Money::parse cannot read also shows "0".
    m_difference->setText(m_handedChanged && handed ? till::handoverDifference(*handed, m_shift).toString()
                                                    : QStringLiteral("0"));
}

void ShiftHandoverDialog::handOverClicked()
{
    // what could not be read is read now and shown first: a failed read never hands over to no one or takings of 0
    if (!m_receiversRead || !m_shiftRead) return loadShift();
    // With no receiver chosen, the click does nothing and nothing is said.
    if (m_receiver->currentText().trimmed().isEmpty()) return;
    // The amounts and memo go in as typed, with the shift read earlier.
    const till::HandoverInput input{m_moment->text(), m_cashier.name, m_receiver->currentText(),
                                    m_handed->text(), m_left->text(), m_memo->toPlainText()};
    if (Result<void> saved = till::saveHandover(m_data, m_cashier, input, m_shift); !saved)
        return showError(saved.error());
    prompts().information(promptTitle(), QStringLiteral("交班成功!请重启后台软件进行销售操作!"));
    // m_done is set only after a save that succeeded.
    m_done = true;
    accept();
}

} // namespace till
