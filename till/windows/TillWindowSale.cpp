// The till screen's sale: starting, showing, saving, holding, voiding, settling and reopening sales.
#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "till/logic/TillSaleStore.h"
#include "till/windows/TillProductPanel.h"
#include "till/windows/TillWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace till {

QString TillWindow::saleNumber() const
{
    return m_number->text().trimmed();
}

void TillWindow::applyToolbar(QChar letter, int mode, bool state)
{
    till::SetToolbarState(m_toolbar, letter, mode, state);
    for (const char *name : {"TBO5B", "TBO18C", "SBO1BC"}) {
        const bool enabled = QLatin1String(name) == QLatin1String("TBO5B")    ? m_toolbar.TBO5B
                             : QLatin1String(name) == QLatin1String("TBO18C") ? m_toolbar.TBO18C
                                                                              : m_toolbar.SBO1BC;
        if (auto *b = findChild<QToolButton *>(QString::fromLatin1(name))) b->setEnabled(enabled);
    }
}

void TillWindow::SetInputsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_entry, m_quantity, m_salesman, m_member})
        w->setEnabled(enabled);
    if (enabled) SetMemberBoxes();
}

bool TillWindow::NewDocument()
{
    // read before anything changes: a list that cannot be read leaves the sale on screen as it was
    if (Result<void> read = RefreshDocumentList(); !read) {
        showError(read.error());
        return false;
    }
    showNewSale();
    return true;
}

void TillWindow::startNewSale()
{
    (void)RefreshDocumentList(); // unread, it is read again when 上 单 or 下 单 needs it
    showNewSale();
}

void TillWindow::readSalesmen()
{
    Result<QStringList> names = till::salesmanNames(m_data);
    if (!names) return showError(names.error());
    m_salesman->clear();
    m_salesman->addItem(QString());
    m_salesman->addItems(*names);
    m_salesmenRead = true;
}

void TillWindow::showNewSale()
{
    if (!m_salesmenRead) readSalesmen();
    showOnDisplay(QStringLiteral("0.0"), QStringLiteral("1"));
    m_panel->hide();
    m_unitHint->hide();
    DocumentEditMode = EditMode::New;
    m_operatorBox->setText(CashierName);
    m_total->setText(QStringLiteral("0"));
    showComboText(m_salesman, QString()); // none, and no salesman of a sale shown before
    clearMember();                        // a new sale starts without a member: each sale's card is read for it
    m_number->setText(DraftDocumentNumber(m_data, TDocumentKind::dkTillSale).trimmed());
    applyToolbar(QLatin1Char('T'), 1, false);
    SetInputsEnabled(true);
    m_date->setText(todayText());
    m_timeBox->setText(nowTimeText());
    m_rememberedUnit.clear();
    m_rememberedRow = -1;
    m_codeTyped = m_unitByDigit = m_lineChanged = false;
    m_sale.clear();
    m_column = 1;
    m_state->setText(QStringLiteral("未审核"));
    showSale();
    m_entry->setReadOnly(false);
    m_entry->setFocus();
}

void TillWindow::RecalcTotals()
{
    m_sale.recalc(m_toolbar.editing());
    m_lineChanged = false;
    showSale();
}

void TillWindow::showSale()
{
    const auto &lines = m_sale.lines();
    m_grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r)
        showLine(r);
    m_total->setText(formatMoney(m_sale.total().toDouble())); // money with its decimals
    m_grid->setCurrentCell(m_sale.row(), m_column);
    placeFindButton();
}

void TillWindow::showRunningTotal()
{
    QList<till::TillLine> lines = m_sale.lines();
    const Money total = till::RecalcTotals(lines, m_toolbar.editing());
    // every product line's amount follows as the total does (not a code still being typed); the other cells
    // stay as typed until the line is settled
    for (int r = 0; r < lines.size(); ++r) {
        const till::TillLine &shown = m_sale.lines().at(r);
        if (shown.isBlank() || (m_codeTyped && r == m_sale.row()) || shown.amount == lines.at(r).amount) continue;
        m_sale.lines()[r].amount = lines.at(r).amount;
        showLine(r);
    }
    m_total->setText(formatMoney(total.toDouble()));
}

void TillWindow::showLine(int row)
{
    const till::TillLine &line = m_sale.lines().at(row);
    for (int c = 0; c <= 8; ++c) {
        const QString text = c == 0 ? QString::number(row + 1) : line.cell(c);
        if (QTableWidgetItem *item = m_grid->item(row, c))
            item->setText(text);
        else
            m_grid->setItem(row, c, new QTableWidgetItem(text));
    }
}

Result<void> TillWindow::RefreshDocumentList()
{
    Result<QStringList> list = till::unapprovedTillSales(m_data);
    m_listRead = list.ok();
    m_unapproved = list ? *list : QStringList();
    m_listRow = m_unapproved.isEmpty() ? -1 : 0;
    if (!list) return list.error();
    return {};
}

bool TillWindow::LoadDocument(int mode)
{
    if (mode != 6 && m_unapproved.isEmpty()) {
        applyToolbar(QLatin1Char('C'), 2, false);
        return false;
    }
    const int last = int(m_unapproved.size()) - 1;
    const int row = mode == 1   ? 0
                    : mode == 2 ? qMax(0, m_listRow - 1)
                    : mode == 3 ? qMin(last, m_listRow + 1)
                    : mode == 4 ? last
                                : m_listRow;
    const QString number = mode == 6 ? HeldBillNo : m_unapproved.at(row);
    // read before anything changes: a sale that cannot be read leaves the one on screen as it was
    Result<till::LoadedTillSale> loaded = till::loadTillSale(m_data, number);
    if (!loaded) {
        showError(loaded.error());
        // another till paid or voided it: the next key moves on from the list as it now is
        if (loaded.error().kind == ErrorKind::NotFound) {
            (void)RefreshDocumentList();
            placeAtShownSale();
        }
        return false;
    }
    applyToolbar(QLatin1Char('T'), 1, true);
    if (mode != 6) m_listRow = row;
    showLoaded(*loaded);
    return true;
}

void TillWindow::placeAtShownSale()
{
    if (const qsizetype at = m_unapproved.indexOf(saleNumber()); at >= 0) m_listRow = int(at);
}

void TillWindow::showLoaded(const till::LoadedTillSale &loaded)
{
    m_number->setText(loaded.number);
    m_operatorBox->setText(loaded.operatorName);
    showComboText(m_salesman, loaded.salesman); // the sale's own salesman, empty included
    if (m_card->text() != loaded.cardNumber) m_card->setText(loaded.cardNumber);
    m_state->setText(loaded.approved ? QStringLiteral("已审核") : QStringLiteral("未审核"));
    m_date->setText(loaded.date);
    m_timeBox->setText(loaded.time);
    m_sale.setLines(loaded.lines);
    m_rememberedRow = -1;
    m_codeTyped = false;
    m_column = 1;
    RecalcTotals();
}

bool TillWindow::reopenSale()
{
    // a sale that cannot be read again is said, and reopened as shown, as it was just saved
    Result<till::LoadedTillSale> loaded = till::loadTillSale(m_data, saleNumber());
    if (loaded) {
        showLoaded(*loaded);
    } else {
        showError(loaded.error());
        if (loaded.error().kind == ErrorKind::NotFound) return false;
    }
    reopenShownSale();
    return true;
}

void TillWindow::reopenShownSale()
{
    m_panel->hide();
    m_unitHint->hide();
    DocumentEditMode = EditMode::Reopened;
    applyToolbar(QLatin1Char('S'), 1, true);
    SetInputsEnabled(true);
    placeAtShownSale();
    RecalcTotals(); // the amounts as an edited sale has them
    // whatever its length, the sale goes on at a blank line: the next product never replaces its last line
    if (!m_sale.lines().last().isBlank()) m_sale.lines().append(till::TillLine{});
    m_sale.select(int(m_sale.lines().size()) - 1);
    m_date->setText(todayText());
    m_timeBox->setText(nowTimeText());
    showSale();
}

bool TillWindow::defaultsSet()
{
    if (!TillLocation.trimmed().isEmpty() && !TillReceiveAccount.trimmed().isEmpty()) return true;
    prompts().warning(promptTitle(), QStringLiteral("请先设置好POS销售默认参数!"));
    return false;
}

bool TillWindow::memberCheckPasses()
{
    if (!m_member->isChecked() || !m_memberName->text().trimmed().isEmpty() ||
        !m_priceClass->text().trimmed().isEmpty())
        return true;
    prompts().warning(promptTitle(), QStringLiteral("请输入会员姓名!"));
    m_memberName->setFocus();
    return false;
}

TillWindow::Saved TillWindow::saveSale(QString *number)
{
    // the checks and the save take the lines with the typed code settled and recalculated; the screen keeps its own
    // until the save succeeds, so a refused or failed save leaves every line as shown, the typed code and the empty
    // line included
    const std::optional<till::TillSaleEditor> settled = typedCodeSettled();
    if (!settled) return Saved::Refused;
    QList<till::TillLine> lines = settled->lines();
    const Money total = till::RecalcTotals(lines, m_toolbar.editing());
    if (total.cents() < 0) {
        prompts().warning(promptTitle(), QStringLiteral("合计金额不能小于零!"));
        return Saved::Refused;
    }
    if (total.isZero()) return Saved::No;
    if (!memberCheckPasses()) return Saved::Refused;
    till::TillSaleDraft draft{saleNumber(),
                              DocumentEditMode == EditMode::Reopened,
                              m_date->text(),
                              m_timeBox->text(),
                              m_salesman->currentText(),
                              m_card->text(),
                              m_priceClass->text(),
                              m_discount->text(),
                              TillLocation,
                              lines,
                              m_memberName->text()};
    Result<till::TillSaleSaved> saved =
        till::SaveDocument(m_data, OperatorContext{CashierNo, CashierName}, draft, m_folder);
    if (!saved) {
        showError(saved.error());
        // a void of it was done, though its answer was lost: it is not stored again
        return saved.error().kind == ErrorKind::NotFound && !draft.reopened ? Saved::Voided : Saved::Refused;
    }
    m_number->setText(saved->number);
    m_codeTyped = false;
    m_sale.setLines(saved->stored); // a void line is not kept, so it is not shown either
    applyToolbar(QLatin1Char('S'), 1, false);
    SetInputsEnabled(false);
    if (m_discount->text().trimmed().isEmpty()) m_discount->setText(QStringLiteral("0"));
    RecalcTotals();
    (void)RefreshDocumentList();
    m_listRow = int(m_unapproved.size()) - 1;
    *number = saved->number;
    return saved->kept ? Saved::Yes : Saved::No;
}

Result<void> TillWindow::holdSale()
{
    if (!LoginPassed || !m_toolbar.editing()) return {};
    QString number;
    if (saveSale(&number) == Saved::Refused) return makeError(QStringLiteral("挂单未完成!"), {}, ErrorKind::Refused);
    startNewSale();
    return {};
}

void TillWindow::holdBill()
{
    if (!defaultsSet()) return;
    QString number;
    if (saveSale(&number) == Saved::Refused) return;
    startNewSale();
    afterAction();
}

void TillWindow::settleSale(bool byButton)
{
    if (byButton && !defaultsSet()) return;
    QString number;
    const Saved saved = saveSale(&number);
    if (saved == Saved::Refused) return;
    if (saved == Saved::Yes) {
        const TillSettleRequest request{number,
                                        till::totalText(m_sale.total()), // as a number, not as the label shows it
                                        m_member->isChecked(),
                                        m_card->text().trimmed(),
                                        TillReceiveAccount,
                                        TillLocation,
                                        CashierNo,
                                        CashierName,
                                        m_folder,
                                        DisplaySwitch};
        if (m_settle(this, m_data, request) == TillSettleOutcome::Cancelled) {
            // the saved sale comes back by its own number, whatever another till saved meanwhile; one found paid (its
            // payment's answer lost) or gone is done with, as after a payment
            (void)RefreshDocumentList();
            m_number->setText(number);
            if (reopenSale()) return afterAction();
        }
    }
    startNewSale();
    if (byButton && m_returnMode) toggleReturnMode();
    afterAction();
}

} // namespace till
