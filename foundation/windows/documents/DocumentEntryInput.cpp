// The entry window's input helpers: typed codes, unit digits, the product and party pickers, the bar-code box.
#include "foundation/windows/documents/TDocumentEntryForm.h"

#include "foundation/logic/products/ProductSearch.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentCells.h"
#include "foundation/windows/documents/DocumentLineGrid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using G = DocumentLineGrid;
using namespace documentcells;

namespace {
// "$" pressed in a box arrives there as Enter.
class DollarAsEnter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a key press whose text is exactly "$" is taken; every other event passes through
        // unchanged.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->text() != QStringLiteral("$"))
            return false;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // The made-up Return passes this filter again but is let through, since its text is "\r".
        // Returning true below swallows the "$" so it is never typed.
        QCoreApplication::sendEvent(watched, &enter);
        return true;
    }
};

// Hides its label when clicked.
class HideOnClick : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returns false so the press still reaches the label after it is hidden.
        if (event->type() == QEvent::MouseButtonPress) static_cast<QWidget *>(watched)->hide();
        return false;
    }
};
} // namespace

void TDocumentEntryForm::buildUnitKeys()
{
    auto *unitKeys = new QLabel(m_grid->viewport());
    unitKeys->setObjectName(QStringLiteral("Panel6"));
    unitKeys->setAutoFillBackground(true);
    unitKeys->setFrameShape(QFrame::Box);
    unitKeys->setStyleSheet(QStringLiteral("background: #ffffe1; padding: 1px 4px;"));
    // The filter is parented to the label and is deleted with it.
    unitKeys->installEventFilter(new HideOnClick(unitKeys));
    unitKeys->hide();
    // shown for a filled line's unit cell, under it; any other cell hides it
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this, unitKeys](int row, int column) {
        const auto product = m_lineProducts.constFind(row);
        // The hint shows only while the grid is editing, in the unit column, for a row whose
        // cached product has unit names.
        if (!m_grid->editing() || column != G::Unit || product == m_lineProducts.constEnd() ||
            product->unitNames.isEmpty())
            return unitKeys->hide();
        QStringList keys;
        // At most three units are offered, one per digit 1–3. For example, units A, B, C, D show
        // "按1为 A/  按2为 B/  按3为 C".
        for (int i = 0; i < product->unitNames.size() && i < 3; ++i)
            keys << QStringLiteral("按%1为 %2").arg(i + 1).arg(product->unitNames.at(i));
        unitKeys->setText(QStringLiteral("单位转换:") + keys.join(QStringLiteral("/  ")));
        unitKeys->adjustSize();
        // Placed in viewport coordinates, because the label is a child of the viewport.
        const QRect cell = m_grid->visualRect(m_grid->model()->index(row, column));
        unitKeys->move(cell.left(), cell.bottom() + 1);
        unitKeys->show();
        unitKeys->raise();
    });
}

void TDocumentEntryForm::dollarActsAsEnter(QLineEdit *box)
{
    // Parented to the box, so the filter goes when the box does.
    box->installEventFilter(new DollarAsEnter(box));
}

void TDocumentEntryForm::pickProducts()
{
    // Does nothing outside editing or when no picker service is set.
    if (!isEditing() || !m_services.pickProducts) return;
    m_pickList = m_services.pickProducts(this, defaultLocation());
    importPickedProducts();
}

void TDocumentEntryForm::onCodeEntered(int row, const QString &text)
{
    // Enter passes cellLeft false, so any search panel opens at once rather than deferred.
    takeTypedCode(row, text, false);
}

void TDocumentEntryForm::onCodeLeft(int row, const QString &text)
{
    if (!text.isEmpty()) return takeTypedCode(row, text, true);
    // Leaving an empty code cell drops the row's cached product and clears the line.
    m_lineProducts.remove(row);
    m_grid->clearLine(row);
}

void TDocumentEntryForm::takeTypedCode(int row, const QString &text, bool cellLeft)
{
    Result<std::optional<GridProduct>> found = m_services.findProduct(text);
    // A failed look-up is shown and leaves the line untouched.
    if (!found) return showError(found.error());
    if (!*found) {
        // no product has the text as its code or bar code: a search that finds exactly one product names it
        const Result<QList<SearchedProduct>> searched = FindProductsByCode(m_data, text.trimmed());
        if (!searched) return showError(searched.error());
        // A single search hit is looked up again by its exact code. Zero or several hits leave
        // found empty.
        if (searched->size() == 1) found = m_services.findProduct(searched->constFirst().code);
        if (!found) return showError(found.error());
    }
    if (*found) return fillLine(row, **found);
    // not exactly one product: nothing of an earlier product stays on the line; the search panel chooses,
    // starting on this row (once the way out of the cell, a Tab or a click, has been taken)
    m_lineProducts.remove(row);
    m_grid->clearLine(row);
    const auto choose = [this, row, typed = text.trimmed()] {
        // Cleared whether or not the panel opens.
        m_choicePending = false;
        // Editing may have ended before a deferred call runs.
        if (!isEditing()) return;
        m_grid->setCurrentCell(row, G::Code);
        showSearchPanel(typed);
    };
    if (!cellLeft) return choose();
    m_choicePending = true;
    // A zero-delay timer runs after the current Tab or click has finished, so focus has already
    // moved when the panel returns to this row. m_choicePending marks that gap.
    QTimer::singleShot(0, this, choose);
}

void TDocumentEntryForm::onUnitTyped(int row, int digit)
{
    const auto product = m_lineProducts.constFind(row);
    const QString code = m_grid->cell(row, G::Code).trimmed();
    if (code.isEmpty()) return;
    QString unit = QString::number(digit);
    GridProduct p;
    // The cached product is preferred. Otherwise a successful look-up fills the cache, and a
    // failed or empty one leaves p with no unit names.
    if (product != m_lineProducts.constEnd()) {
        p = *product;
    } else if (Result<std::optional<GridProduct>> found = m_services.findProduct(code); found && *found) {
        p = **found;
        m_lineProducts.insert(row, p);
    }
    // Digits 1 to n pick a unit name, otherwise the digit itself is the unit. With units {A, B},
    // digit 2 gives "B" and digit 5 gives "5".
    if (digit >= 1 && digit <= p.unitNames.size()) unit = p.unitNames.at(digit - 1);
    const Result<double> price = m_services.unitPrice(code, unit, p.basePrice);
    if (!price) {
        prompts().information(promptTitle(), price.error().message);
        // The refused cell goes back to the digit or to its earlier unit, as
        // m_refusedUnitKeepsDigit chooses.
        m_grid->refuseUnit(row, m_refusedUnitKeepsDigit ? QString::number(digit) : m_grid->unitBefore());
        return;
    }
    m_grid->setCell(row, G::Unit, unit);
    m_grid->setCell(row, G::Price, formatMoney(*price, m_priceMask));
    recomputeTotals();
}

void TDocumentEntryForm::onBarcode()
{
    const QString text = m_barcodeBox->text().trimmed();
    // Cleared before the look-up, so the next scan starts empty even after an error.
    m_barcodeBox->clear();
    if (text.isEmpty() || !isEditing()) return;
    // by bar code alone: a product whose code happens to be another's bar code is not taken
    const Result<std::optional<GridProduct>> found = m_services.findBarcode(text);
    if (!found) return showError(found.error());
    if (!*found) {
        if (m_texts.unknownBarcodeSaid) prompts().information(promptTitle(), QStringLiteral("条码错"));
        return;
    }
    const std::optional<double> scanned = cellNumber(ScanQuantity);
    // An unreadable, zero or negative ScanQuantity counts as 1.
    const double quantity = scanned && *scanned > 0 ? *scanned : 1;
    for (int r = 0; r < m_grid->lineCount(); ++r) {
        // Only a line with the same code in the base unit is merged; a line in another unit gets a
        // new line instead.
        if (m_grid->cell(r, G::Code).trimmed() == (*found)->code &&
            m_grid->cell(r, G::Unit).trimmed() == (*found)->baseUnit) {
            const double before = cellNumber(m_grid->cell(r, G::Quantity)).value_or(0);
            double after = before;
            // Example: a line at 2 with scan quantity 3 becomes 3 (AddOne), 3 (Set), 5 (Add), or
            // stays 2 with totals untouched (Keep).
            switch (ScanMergeMode) {
            case ScanMerge::AddOne:
                after = before + 1;
                break;
            case ScanMerge::SetScanQuantity:
                after = quantity;
                break;
            case ScanMerge::AddScanQuantity:
                after = before + quantity;
                break;
            case ScanMerge::KeepQuantity:
                return;
            }
            m_grid->setCell(r, G::Quantity, generalNumber(after));
            recomputeTotals();
            return;
        }
    }
    // With no matching line, the product goes in with the scan quantity, and a spare line follows
    // for the next entry.
    placeProduct(**found, generalNumber(quantity));
    appendSpareLine();
}
