// The till screen's bar-code box, quantity box and member boxes.
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/LineBounds.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "till/logic/TillEntry.h"
#include "till/logic/TillMember.h"
#include "till/windows/TillWindow.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace till {

// classifyEntry turns the typed text into a command. Quit, FocusQuantity and Barcode return early
// and do their own clean-up. The member commands only empty the box, so the focus stays where
// memberToggled or LookUpMember put it. Every other command ends in afterAction.
void TillWindow::runEntry(const QString &entry)
{
    using till::EntryCommand;
    const till::Entry e = till::classifyEntry(entry);
    switch (e.command) {
    case EntryCommand::Settle:
        settleSale(false);
        break;
    case EntryCommand::NewSale:
        clearSale();
        break;
    case EntryCommand::OpenDrawer:
        openDrawer();
        break;
    case EntryCommand::ProductList:
        showProductList();
        break;
    // setChecked emits toggled only on a change, so a box that is already ticked keeps its card
    // and member.
    case EntryCommand::MemberOn:
        m_member->setChecked(true);
        break;
    case EntryCommand::ToggleReturn:
        toggleReturnMode();
        break;
    case EntryCommand::MemberOff:
        m_member->setChecked(false);
        break;
    case EntryCommand::MemberCard:
        // If the box was unticked, memberToggled clears the member boxes first. The card is then
        // set, which also empties the name, and looked up.
        m_member->setChecked(true);
        m_card->setText(e.text);
        LookUpMember();
        break;
    case EntryCommand::Quit:
        m_entry->clear();
        // close runs closeEvent, which ends the till.
        return (void)close();
    case EntryCommand::FocusQuantity: // the digits typed next replace the quantity
        m_entry->clear();
        m_quantity->setFocus();
        return m_quantity->selectAll();
    case EntryCommand::Barcode:
        scanBarcode(e.text);
        return;
    }
    if (e.command != EntryCommand::MemberOn && e.command != EntryCommand::MemberCard)
        afterAction();
    else
        m_entry->clear();
}

// All refusals come before any line changes: not editing, no member, a bad scale code, a failed
// read, anything but exactly one product, or a typed code that cannot be settled. Only then is the
// line added.
void TillWindow::scanBarcode(const QString &code)
{
    // an empty entry is no product, whatever products carry an empty bar code
    if (code.isEmpty() || !m_toolbar.editing()) return afterAction();
    // every refusal comes before a line changes, a code typed in the grid included
    if (memberMissing()) return m_entry->clear(); // the card box has the focus
    // The result is an error, nothing for a code that is not a scale code, or the reading. A
    // reading makes the lookup use its key and the line use its weighed values.
    Result<std::optional<till::ScaleReading>> scale = till::readScaleBarcode(ScaleLayout, code);
    if (!scale) {
        showError(scale.error());
        return afterAction();
    }
    Result<QList<till::TillProduct>> found = till::productsByBarcode(m_data, *scale ? (*scale)->key : code);
    if (!found) {
        showError(found.error());
        return afterAction();
    }
    // No match and several matches both get the same not-registered warning.
    if (found->size() != 1) {
        prompts().warning(promptTitle(), QStringLiteral("此商品条形码还未登记!"));
        return afterAction();
    }
    if (!settleTypedCode()) return afterAction(); // a code typed in the grid is left for the scan, or said why not
    if (m_lineChanged) RecalcTotals();            // leaving the grid settles what was typed there
    const till::TillProduct &product = found->first();
    // The row returned is the line added or changed, and its price is what goes to the display.
    const int row = *scale ? m_sale.addScale(product, **scale, m_returnMode, memberDiscount())
                           : m_sale.addScanned(product, m_quantity->text(), m_returnMode, memberDiscount());
    m_column = 1;
    showSale();
    showOnDisplay(m_sale.lines().at(row).price, QStringLiteral("1"));
    afterAction();
}

// A member counts as looked up only while the read-only name box is non-empty. Editing the card
// empties that box, so the sale is refused until Enter looks the card up again.
bool TillWindow::memberMissing()
{
    // a member sale without its member would give every line the empty discount: free
    if (!m_member->isChecked() || !m_memberName->text().trimmed().isEmpty()) return false;
    prompts().warning(promptTitle(), QStringLiteral("请输入会员的卡号!"));
    m_card->setFocus();
    return true;
}

// Returns nothing for a sale that is not a member sale. For a member sale it returns the discount
// box's trimmed text, which may be empty.
std::optional<QString> TillWindow::memberDiscount() const
{
    if (!m_member->isChecked()) return std::nullopt;
    return m_discount->text().trimmed();
}

void TillWindow::SetMemberBoxes()
{
    // The member boxes are enabled only when the member box is both ticked and itself enabled.
    // Enabled, the price-class box turns pale yellow and the others white; disabled, all four are
    // grey.
    const bool on = m_member->isChecked() && m_member->isEnabled();
    for (QLineEdit *box : {m_card, m_memberName, m_priceClass, m_discount}) {
        box->setEnabled(on);
        box->setStyleSheet(
            on ? (box == m_priceClass ? QStringLiteral("background: #ffffe0;") : QStringLiteral("background: white;"))
               : QStringLiteral("background: #c0c0c0; color: #303030;")); // a reopened sale's card stays readable
    }
}

void TillWindow::clearMember()
{
    for (QLineEdit *box : {m_card, m_memberName, m_priceClass, m_discount})
        box->clear();
}

void TillWindow::memberToggled()
{
    // Clearing on either state change means that unticking and ticking again always needs a fresh
    // lookup.
    clearMember();
    SetMemberBoxes();
    if (m_member->isChecked())
        m_card->setFocus();
    else
        m_entry->setFocus();
}

// A failed read is shown and nothing else changes. When no member is found, the name, price class
// and discount are emptied and the card text is kept for correction.
void TillWindow::LookUpMember()
{
    Result<std::optional<till::TillMember>> found = till::LookUpMember(m_data, m_card->text());
    if (!found) return showError(found.error());
    if (!*found) {
        prompts().warning(promptTitle(), QStringLiteral("没有找到此会员!"));
        m_memberName->clear();
        m_priceClass->clear();
        m_discount->clear();
        return m_card->setFocus();
    }
    const till::TillMember &m = **found;
    // The card text must be set first: a change there fires textChanged, which empties the other
    // three boxes, and only then are they filled. In the opposite order the name and discount
    // would be wiped.
    m_card->setText(m.card);
    m_memberName->setText(m.name);
    m_priceClass->setText(m.priceClass);
    m_discount->setText(m.discount);
    m_entry->setFocus();
}

// An empty box goes back to 1 silently. A non-number, zero or a negative goes back to 1 with a
// warning, so "0" or "abc" becomes "1". A number that checkQuantityBound refuses goes back to 1
// with that check's message.
void TillWindow::quantityLeft()
{
    const QString text = m_quantity->text().trimmed();
    bool ok = false;
    const double q = text.toDouble(&ok);
    if (text.isEmpty()) {
        m_quantity->setText(QStringLiteral("1"));
    } else if (!ok || q <= 0) {
        m_quantity->setText(QStringLiteral("1"));
        prompts().warning(promptTitle(), QStringLiteral("数量不能小于零!"));
    } else if (Result<void> bounded = checkQuantityBound(q); !bounded) {
        // a bar code scanned into the box is refused, never taken as a quantity
        m_quantity->setText(QStringLiteral("1"));
        prompts().warning(promptTitle(), bounded.error().message);
    }
}

// Only key presses are filtered. Every grid key goes to gridKey, whose result decides whether the
// grid still sees the key. Enter in the bar-code and card boxes is consumed here.
bool TillWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_grid) return gridKey(key);
    if (watched == m_entry && enter) {
        runEntry(m_entry->text());
        return true;
    }
    if (watched == m_card && enter) {
        // Enter on an empty card does no lookup but is still consumed.
        if (!m_card->text().trimmed().isEmpty()) LookUpMember();
        return true;
    }
    if (watched == m_quantity) {
        // Enter checks the quantity and then hands the focus to the bar-code box.
        if (enter) {
            quantityLeft();
            m_entry->setFocus();
            return true;
        }
        const QString t = key->text();
        const bool allowed = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || t.isEmpty() ||
                             key->matches(QKeySequence::SelectAll) ||
                             (t.size() == 1 && (t[0].isDigit() || t[0] == QLatin1Char('.')));
        // Returning true swallows the key. Only editing keys, keys with no text, select-all, or a
        // single digit or point reach the quantity box.
        return !allowed;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace till
