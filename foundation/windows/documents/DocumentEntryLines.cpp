// The head and line grid of TDocumentEntryForm: showing a stored document, reading the boxes into a record,
// filling lines from products, and the totals.
#include "foundation/windows/documents/TDocumentEntryForm.h"

#include "foundation/logic/text/Money.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentCells.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/ComboFillers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using G = DocumentLineGrid;
using namespace documentcells;

// Loads and shows the document numbered `number`. On a failed load, showError reports the error,
// the method returns false, and neither the head nor the grid is changed.
bool TDocumentEntryForm::showDocument(const QString &number)
{
    const Result<void> shown = readDocument(number);
    if (!shown) showError(shown.error());
    return shown.ok();
}

// Asks m_actions for the record of this window's kind. Only a successful load reaches showRecord,
// so a failed one returns before any box is written.
Result<void> TDocumentEntryForm::readDocument(const QString &number)
{
    const Result<DocumentRecord> loaded = m_actions.load(m_kind, number);
    if (!loaded) return loaded.error();
    showRecord(*loaded);
    return {};
}

void TDocumentEntryForm::showRecord(const DocumentRecord &record)
{
    showHead(record.head);
    showLines(record.lines);
    // A negative position is first raised to 0, so a number that is not in m_numbers still leaves
    // a usable position. When the number is listed, the position becomes its index: a number at
    // index 4 gives m_position 4.
    m_position = qMax(m_position, 0);
    if (const int at = int(m_numbers.indexOf(record.head.number)); at >= 0) m_position = at;
}

// Writes each head field into its box. The quantity box is always reset to "0". The time is cut to
// its first 8 characters, so "10:15:30.123" shows as "10:15:30". showHeadExtras runs last, after
// all the common boxes are set.
void TDocumentEntryForm::showHead(const DocumentHead &h)
{
    m_numberLabel->setText(h.number);
    m_orderBox->setText(h.orderNumber);
    showComboText(m_locationBox, h.location);
    m_remarkBox->setCurrentText(h.remark);
    m_partyCode->setText(h.partyCode);
    m_partyName->setText(h.partyName);
    showComboText(m_accountBox, h.account);
    m_roundingBox->setText(h.rounding.toString());
    m_invoiceBox->setText(h.invoiceNumber);
    m_quantityBox->setText(QStringLiteral("0"));
    showApprovedState(h.approved);
    m_dateBox->setText(h.date);
    m_timeBox->setText(h.time.left(8));
    m_operatorBox->setText(h.operatorName);
    showHeadExtras(h);
}

// Besides setting the state box to one of its two texts, this remembers the shown state in
// m_shownApproved.
void TDocumentEntryForm::showApprovedState(bool approved)
{
    m_shownApproved = approved;
    m_stateBox->setText(approved ? QStringLiteral("已审核") : QStringLiteral("未审核"));
}

void TDocumentEntryForm::showLines(const QList<DocumentLine> &lines)
{
    // The grid keeps at least one row, even for an empty list. clearContents removes the row
    // numbers as well, so renumber must run after it to write them back.
    m_grid->setRowCount(qMax(1, int(lines.size())));
    m_grid->clearContents();
    m_grid->renumber();
    const int dateColumn = m_texts.dateColumn;
    // The remark goes to the free column that does not hold the date. A date in Free10 puts the
    // remark in Free9; any other date column puts it in Free10.
    const int remarkColumn = dateColumn == G::Free10 ? G::Free9 : G::Free10;
    // The total adds up the stored amounts as they are, without working them out again from
    // quantity and price.
    Money total;
    for (int r = 0; r < lines.size(); ++r) {
        const DocumentLine &l = lines.at(r);
        m_grid->setCell(r, G::Code, l.productCode);
        m_grid->setCell(r, G::Unit, l.enteredUnit);
        m_grid->setCell(r, G::Quantity, generalNumber(l.enteredQuantity));
        m_grid->setCell(r, G::Location, l.location);
        m_grid->setCell(r, G::Discount, formatMoney(l.discount));
        m_grid->setCell(r, G::Price, formatMoney(l.enteredPrice, m_priceMask));
        m_grid->setCell(r, G::Amount, l.amount.toFixedText());
        m_grid->setCell(r, G::Name, l.name);
        m_grid->setCell(r, remarkColumn, l.remark);
        m_grid->setCell(r, dateColumn, l.productionDate);
        showLineExtras(r, l);
        total += l.amount;
    }
    // The per-row products kept by fillLine are dropped, because the rows now hold stored lines
    // and the old entries would point at the wrong rows.
    m_lineProducts.clear();
    showTotal(total);
    // When the kind asks for it, recomputeTotals replaces the stored amounts and the total just
    // shown with ones worked out from each row's quantity, price and discount.
    if (m_behaviour.recomputeShownAmounts) recomputeTotals();
}

// Starts a new document as a copy of `record`. NewDocument runs first and fills in the number,
// date, time and operator. These are then read back from the boxes into the copied head, so the
// copy carries the new values and not the source's. The copy is always shown unapproved, its
// amounts are recomputed, and a spare row is made ready.
void TDocumentEntryForm::startFrom(const DocumentRecord &record)
{
    NewDocument();
    DocumentHead head = record.head;
    head.number = currentNumber();
    head.date = m_dateBox->text();
    head.time = m_timeBox->text();
    head.operatorName = m_operatorBox->text();
    head.approved = false;
    showHead(head);
    showLines(record.lines);
    recomputeTotals();
    appendSpareLine();
}

// Builds a record from the boxes and the grid. It returns nullopt after a warning when the
// rounding, or any kept row's quantity, discount or price, does not parse as a number.
std::optional<DocumentRecord> TDocumentEntryForm::readRecord() const
{
    DocumentRecord record;
    DocumentHead &h = record.head;
    h.number = currentNumber();
    h.orderNumber = m_orderBox->text().trimmed();
    h.location = m_locationBox->currentText().trimmed();
    h.remark = m_remarkBox->currentText().trimmed();
    h.partyCode = m_partyCode->text().trimmed();
    h.partyName = m_partyName->text().trimmed();
    h.account = m_accountBox->currentText().trimmed();
    // An empty rounding box is read as "0". Otherwise the untrimmed text is parsed.
    const std::optional<Money> rounding =
        Money::parse(m_roundingBox->text().trimmed().isEmpty() ? QStringLiteral("0") : m_roundingBox->text());
    if (!rounding) {
        prompts().warning(promptTitle(), QStringLiteral("去零头必须是数字!"));
        return std::nullopt;
    }
    h.rounding = *rounding;
    h.invoiceNumber = m_invoiceBox->text().trimmed();
    h.date = m_dateBox->text().trimmed();
    h.time = m_timeBox->text();
    h.operatorName = m_operatorBox->text().trimmed();
    readHeadExtras(h);
    const int dateColumn = m_texts.dateColumn;
    const int remarkColumn = dateColumn == G::Free10 ? G::Free9 : G::Free10;
    for (int r = 0; r < m_grid->lineCount(); ++r) {
        const QString code = m_grid->cell(r, G::Code).trimmed();
        // Rows whose code is empty or "0" are skipped, so cleared rows and the spare row never
        // reach the record.
        if (code.isEmpty() || code == QStringLiteral("0")) continue;
        DocumentLine l;
        l.productCode = code;
        l.enteredUnit = m_grid->cell(r, G::Unit).trimmed();
        const std::optional<double> quantity = cellNumber(m_grid->cell(r, G::Quantity));
        const std::optional<double> discount = cellNumber(m_grid->cell(r, G::Discount));
        const std::optional<double> price = cellNumber(m_grid->cell(r, G::Price));
        if (!quantity || !discount || !price) {
            // The warning names the first bad field, checked in the order quantity, discount,
            // price. lineTitles starts at grid column 1, hence the minus 1. The row is shown
            // counted from 1.
            const QString what = !quantity   ? m_texts.lineTitles.value(G::Quantity - 1)
                                 : !discount ? m_texts.lineTitles.value(G::Discount - 1)
                                             : m_texts.lineTitles.value(G::Price - 1);
            prompts().warning(promptTitle(),
                              QStringLiteral("第%1行的%2不是数字，请改正后再保存!").arg(r + 1).arg(what));
            return std::nullopt;
        }
        l.enteredQuantity = *quantity;
        l.discount = *discount;
        l.enteredPrice = *price;
        l.location = m_grid->cell(r, G::Location).trimmed();
        l.name = m_grid->cell(r, G::Name).trimmed();
        l.remark = m_grid->cell(r, remarkColumn);
        l.productionDate = m_grid->cell(r, dateColumn).trimmed();
        // An amount that does not parse is saved as zero; it does not stop the save.
        l.amount = Money::parse(m_grid->cell(r, G::Amount)).value_or(Money());
        // The sequence is the grid row plus one, so skipped rows leave gaps: filled rows 0 and 2
        // get sequences 1 and 3.
        l.sequence = r + 1;
        readLineExtras(r, l);
        record.lines << l;
    }
    return record;
}

// For every row that has a code, this reformats the price and discount when they parse, sets an
// empty quantity to "0", and rewrites the amount from lineAmountText over the quantity, price and
// discount texts. The total adds those amounts, counting any that do not parse as zero. The
// quantity box is then reset to "0".
void TDocumentEntryForm::recomputeTotals()
{
    Money total;
    for (int r = 0; r < m_grid->lineCount(); ++r) {
        if (m_grid->cell(r, G::Code).trimmed().isEmpty()) continue;
        const std::optional<double> price = cellNumber(m_grid->cell(r, G::Price));
        const std::optional<double> discount = cellNumber(m_grid->cell(r, G::Discount));
        if (price) m_grid->setCell(r, G::Price, formatMoney(*price, m_priceMask));
        if (discount) m_grid->setCell(r, G::Discount, formatMoney(*discount));
        if (m_grid->cell(r, G::Quantity).trimmed().isEmpty()) m_grid->setCell(r, G::Quantity, QStringLiteral("0"));
        const QString amount =
            lineAmountText(m_grid->cell(r, G::Quantity), m_grid->cell(r, G::Price), m_grid->cell(r, G::Discount));
        m_grid->setCell(r, G::Amount, amount);
        total += Money::parse(amount).value_or(Money());
    }
    showTotal(total);
    m_quantityBox->setText(QStringLiteral("0"));
}

void TDocumentEntryForm::showTotal(const Money &total)
{
    // money in the set's mask, or the plain number where the kind shows it so
    m_totalBox->setText(m_behaviour.plainTotal ? generalNumber(total.toDouble())
                                               : formatMoney(total.toDouble(), m_priceMask));
}

// Used by fillLine for rows whose location is empty or "0".
QString TDocumentEntryForm::defaultLocation() const
{
    return m_lineLocations->currentText();
}

void TDocumentEntryForm::fillLine(int row, const GridProduct &product)
{
    // A product marked keepsLinePrice keeps the row's current price (0 when that does not parse)
    // instead of its own base price. The adjusted copy replaces any product already stored for
    // this row.
    GridProduct kept = product;
    if (product.keepsLinePrice) kept.basePrice = cellNumber(m_grid->cell(row, G::Price)).value_or(0);
    m_lineProducts.insert(row, kept);
    m_grid->setCell(row, G::Code, product.code);
    m_grid->setCell(row, G::Name, product.name);
    m_grid->setCell(row, G::Unit, product.baseUnit);
    // When the date column takes free text, the product's date is not written, so whatever was
    // typed there stays.
    if (!m_texts.dateIsFreeText) m_grid->setCell(row, m_texts.dateColumn, product.productionDate);
    m_grid->setCell(row, G::Price, formatMoney(kept.basePrice, m_priceMask));
    // The default discount is written only when the row's discount is zero, negative or not a
    // number, so a discount already typed is kept.
    if (cellNumber(m_grid->cell(row, G::Discount)).value_or(0) <= 0)
        m_grid->setCell(row, G::Discount, formatMoney(m_defaultDiscount));
    const QString location = m_grid->cell(row, G::Location).trimmed();
    if (location.isEmpty() || location == QStringLiteral("0")) m_grid->setCell(row, G::Location, defaultLocation());
    // A quantity already in the row, such as the one placeProduct writes, is kept; only an empty
    // one becomes "0".
    if (m_grid->cell(row, G::Quantity).trimmed().isEmpty()) m_grid->setCell(row, G::Quantity, QStringLiteral("0"));
    recomputeTotals();
}

// Builds a line without touching the grid. A failed lookup is passed on, and a product that is not
// found becomes a NotFound error that names the code. The amount goes through the same
// lineAmountText as the grid, applied to generalNumber texts of the quantity, base price and
// default discount.
Result<DocumentLine> TDocumentEntryForm::newLineFor(const QString &code, double quantity, const QString &location) const
{
    const Result<std::optional<GridProduct>> found = m_services.findProduct(code);
    if (!found) return found.error();
    if (!*found) return makeError(QStringLiteral("商品[%1]不存在!").arg(code), {}, ErrorKind::NotFound);
    const GridProduct &p = **found;
    DocumentLine l;
    l.productCode = p.code;
    l.name = p.name;
    l.enteredUnit = p.baseUnit;
    l.enteredQuantity = quantity;
    l.location = location;
    l.discount = m_defaultDiscount;
    l.enteredPrice = p.basePrice;
    if (!m_texts.dateIsFreeText) l.productionDate = p.productionDate;
    l.amount = Money::parse(lineAmountText(generalNumber(quantity), generalNumber(p.basePrice),
                                           generalNumber(m_defaultDiscount)))
                   .value_or(Money());
    return l;
}

// Places each product that is found with quantity "1" and silently skips codes that are not found.
// The first failed lookup shows its error and returns at once: products placed before it stay, and
// no spare row is appended.
void TDocumentEntryForm::addPickedLines(const QStringList &codes)
{
    for (const QString &code : codes) {
        const Result<std::optional<GridProduct>> found = m_services.findProduct(code);
        if (!found) return showError(found.error());
        if (*found) placeProduct(**found, QStringLiteral("1"));
    }
    appendSpareLine();
}

void TDocumentEntryForm::placeProduct(const GridProduct &product, const QString &quantity)
{
    // If the current row already has a code, the product goes into the last row, and into a new
    // row when the last one is filled too. For example, with the cursor on a filled row 2 and row
    // 5 the empty last row, the product lands in row 5.
    int row = m_grid->currentLine();
    if (!m_grid->cell(row, G::Code).trimmed().isEmpty()) {
        // the spare last row first: no empty row is left between the lines
        row = m_grid->lineCount() - 1;
        if (!m_grid->cell(row, G::Code).trimmed().isEmpty()) {
            m_grid->appendLine();
            row = m_grid->lineCount() - 1;
        }
        m_grid->setCurrentCell(row, G::Code);
    }
    // The quantity is written before fillLine, so fillLine keeps it instead of setting "0".
    m_grid->setCell(row, G::Quantity, quantity);
    fillLine(row, product);
}

// Adds a row only when the last row has a code and the grid has fewer than 93 rows. In both other
// cases the cursor goes to the last row's code column instead. appendLine itself moves the cursor
// to the new row.
void TDocumentEntryForm::appendSpareLine()
{
    const int last = m_grid->lineCount() - 1;
    if (m_grid->cell(last, G::Code).trimmed().isEmpty()) return m_grid->setCurrentCell(last, G::Code);
    if (m_grid->lineCount() >= 93) return m_grid->setCurrentCell(last, G::Code);
    m_grid->appendLine();
}

void TDocumentEntryForm::AddLine()
{
    if (isEditing()) m_grid->appendLine();
}

void TDocumentEntryForm::ClearLine()
{
    if (!isEditing()) return;
    // Removes the row's stored product together with its cells. clearLine then emits amountsEdited
    // for the row.
    m_lineProducts.remove(m_grid->currentLine());
    m_grid->clearLine(m_grid->currentLine());
}

// Goes through readRecord, so the same number checks apply, including the head's rounding box. Any
// failure has already shown its warning when nullopt is returned.
std::optional<QList<DocumentLine>> TDocumentEntryForm::gridLines() const
{
    const std::optional<DocumentRecord> record = readRecord();
    if (!record) return std::nullopt;
    return record->lines;
}
