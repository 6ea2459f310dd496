/*
 * Holds the grid's lines, the selected row and the total, and applies the till's edits to them.
 * clear and setLines leave at least one line and select row 0. addScanned and addScale choose a
 * line, either the merge target or the one selectFreeLine gives, and fill it through fillLine,
 * which writes the selected row. They then normalise only the line they touched, re-sum all
 * amounts with sumOfAmounts, and advance past a new line.
 */
#include "till/logic/TillSaleEditor.h"

#include "foundation/logic/text/Money.h"

namespace till {

void TillSaleEditor::select(int row)
{
    // Clamps the row into the lines: with 5 lines, select(9) gives 4 and select(-1) gives 0.
    m_row = qBound(0, row, int(m_lines.size()) - 1);
}

void TillSaleEditor::clear()
{
    m_lines = {TillLine{}};
    m_row = 0;
    m_total = {};
}

void TillSaleEditor::setLines(QList<TillLine> lines)
{
    // The total is left as it was; recalc gives the total of the new lines.
    m_lines = std::move(lines);
    if (m_lines.isEmpty()) m_lines.append(TillLine{});
    m_row = 0;
}

void TillSaleEditor::recalc(bool editing)
{
    m_total = RecalcTotals(m_lines, editing);
}

void TillSaleEditor::fillLine(const TillProduct &product, const std::optional<QString> &memberDiscount)
{
    // Writes the selected row, so the caller must select the target line first.
    TillLine &line = m_lines[m_row];
    line.code = product.code;
    line.name = product.name;
    line.unit = product.baseUnit();
    // A scale line keeps the label's price, because addScale sets 散装 before calling this.
    if (!line.isBulk()) line.price = formatMoney(product.retailPrice);
    if (memberDiscount && !memberDiscount->trimmed().isEmpty()) {
        line.discount = memberDiscount->trimmed();
    } else {
        bool ok = false;
        const double d = line.discount.trimmed().toDouble(&ok);
        // Without a member discount, an existing positive discount such as "0.85" stays, while "",
        // "0" or a negative one becomes "1.00".
        if (!ok || d <= 0) line.discount = QStringLiteral("1.00");
    }
}

void TillSaleEditor::advance()
{
    if (m_row == m_lines.size() - 1) m_lines.append(TillLine{});
    ++m_row;
}

int TillSaleEditor::selectFreeLine()
{
    // A selected blank line is reused. Otherwise the line goes to the end, so a blank line in the
    // middle that is not selected is skipped.
    if (m_lines.at(m_row).isBlank()) return m_row;
    if (!m_lines.last().isBlank()) m_lines.append(TillLine{});
    m_row = int(m_lines.size()) - 1;
    return m_row;
}

int TillSaleEditor::addScanned(const TillProduct &product, const QString &quantity, bool returnMode,
                               const std::optional<QString> &memberDiscount)
{
    const int target = mergeTarget(m_lines, product.code, product.baseUnit(), returnMode);
    if (target >= 0) {
        // When the sum cannot be formed, the quantity stays unchanged, but the line is still
        // normalised and the total re-summed.
        if (const auto sum = addQuantities(m_lines[target].quantity, quantity)) m_lines[target].quantity = *sum;
        normaliseLine(m_lines[target], true); // the other lines are as the last recalculation left them
        m_total = sumOfAmounts(m_lines);
        return target;
    }
    const int row = selectFreeLine();
    // The line is reset first so that cells left on the free line, such as a 散装 remark or an old
    // discount, do not carry over.
    m_lines[row] = TillLine{};
    // Return mode prefixes "-", so "2" becomes "-2" and the recomputed amount comes out negative.
    m_lines[row].quantity = returnMode ? QStringLiteral("-") + quantity.trimmed() : quantity.trimmed();
    fillLine(product, memberDiscount);
    normaliseLine(m_lines[row], true);
    m_total = sumOfAmounts(m_lines);
    advance();
    return row;
}

int TillSaleEditor::addScale(const TillProduct &product, const ScaleReading &reading, bool returnMode,
                             const std::optional<QString> &memberDiscount)
{
    const int row = selectFreeLine();
    TillLine &line = m_lines[row];
    line = TillLine{};
    line.quantity = returnMode ? QStringLiteral("-1") : QStringLiteral("1");
    // The scale's amount is kept as the label gives it, negated by the prefix in return mode,
    // because normaliseLine never recomputes a 散装 line.
    line.amount = returnMode ? QStringLiteral("-") + reading.amount : reading.amount;
    line.price = reading.price;
    line.remark = bulkRemark();
    fillLine(product, memberDiscount);
    normaliseLine(line, true);
    m_total = sumOfAmounts(m_lines);
    advance();
    return row;
}

void TillSaleEditor::blankLine(int row)
{
    if (row < 0 || row >= m_lines.size()) return;
    TillLine &line = m_lines[row];
    const QString discount = line.discount;
    // Quantity, price, amount and remark become "0.00", and code, unit and name are emptied, but
    // the discount stays.
    line = TillLine{QString(),
                    QString(),
                    QStringLiteral("0.00"),
                    discount,
                    QStringLiteral("0.00"),
                    QStringLiteral("0.00"),
                    QString(),
                    QStringLiteral("0.00")};
}

} // namespace till
