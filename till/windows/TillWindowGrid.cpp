// The till screen's line grid: keys by column, filling a line from a product, the unit choice and the panel.
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "masterdata/logic/ProductPick.h"
#include "masterdata/windows/ProductListForm.h"
#include "till/logic/TillGrid.h"
#include "till/logic/TillProducts.h"
#include "till/windows/TillProductPanel.h"
#include "till/windows/TillWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace till {

namespace {
bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
} // namespace

bool TillWindow::gridKey(QKeyEvent *key)
{
    const int row = m_sale.row();
    if (key->modifiers() & Qt::ControlModifier) {
        if (key->key() == Qt::Key_A) NewDocument();
        if (key->key() == Qt::Key_S) settleSale(false);
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Home:
        moveTo(row, 1);
        return true;
    case Qt::Key_End:
        moveTo(row, 8);
        return true;
    case Qt::Key_Left:
        moveTo(row, qMax(1, m_column - 1));
        return true;
    case Qt::Key_Right:
        moveTo(row, qMin(8, m_column + 1));
        return true;
    case Qt::Key_Up:
        moveTo(row - 1, m_column);
        return true;
    case Qt::Key_Down:
        moveTo(row + 1, m_column);
        return true;
    default:
        break;
    }
    if (!m_toolbar.editing()) return true;
    if (memberMissing()) return true;
    if (isEnter(key) || key->key() == Qt::Key_Tab) {
        gridEnter();
        return true;
    }
    if (key->key() == Qt::Key_Backtab) {
        moveTo(row, qMax(1, m_column - 1));
        return true;
    }
    if (key->key() == Qt::Key_Space && m_column == 1) {
        if (row > 0) {
            m_sale.lines()[row].code = m_sale.lines()[row - 1].code;
            m_codeTyped = true;
            showLine(row);
        }
        return true;
    }
    typeInCell(key);
    return true;
}

void TillWindow::typeInCell(QKeyEvent *key)
{
    using till::GridKey;
    const GridKey kind = key->key() == Qt::Key_Backspace ? GridKey::Backspace
                         : key->key() == Qt::Key_Delete  ? GridKey::Delete
                                                         : GridKey::Character;
    const QString text = key->text();
    if (kind == GridKey::Character && (text.size() != 1 || !text[0].isPrint())) return;
    const QChar c = text.isEmpty() ? QChar() : text[0];
    bool priceRight = false;
    if (m_column == 4 || m_column == 5) { // a right that cannot be read is said, never taken as none
        Result<bool> right = HasRight(m_data, CashierNo, QStringLiteral("业务员销售明细"));
        if (!right) return showError(right.error());
        priceRight = *right;
    }
    if (!till::gridKeyAccepted(m_column, kind, c, priceRight)) return;
    const int row = m_sale.row();
    till::TillLine &line = m_sale.lines()[row];
    if (kind == GridKey::Delete && m_column == 1) {
        m_sale.blankLine(row);
        m_lineChanged = true;
        showLine(row);
        return showRunningTotal();
    }
    QString cell = line.cell(m_column);
    if (kind == GridKey::Backspace)
        cell.chop(1);
    else if (kind == GridKey::Delete)
        cell.clear();
    else
        cell = m_freshCell ? QString(c) : cell + c;
    if (!till::cellTextAccepted(m_column, cell)) return; // a cell holds one number: "5.." stays "5."
    m_freshCell = false;
    line.setCell(m_column, cell);
    if (m_column >= 2 && m_column <= 5) m_lineChanged = true;
    if (m_column == 1) m_codeTyped = true;
    showLine(row);
    showRunningTotal();                                // the total follows every typed change
    if (m_column == 2 && kind == GridKey::Character) { // a digit chooses a unit; the key's release moves on
        m_unitByDigit = true;
        moveTo(row, 3);
    }
}

void TillWindow::gridEnter()
{
    const int row = m_sale.row();
    if (m_column == 1 && !m_sale.lines().at(row).code.trimmed().isEmpty()) return confirmCode();
    if (m_column == 5 || m_column == 6) RecalcTotals();
    if (m_column >= 5) {
        if (m_column == 7) moveTo(row, 8);
        m_sale.advance();
        m_column = 1;
        showSale();
        return moveTo(m_sale.row(), 1);
    }
    moveTo(row, m_column + 1);
}

Result<std::optional<till::TillProduct>> TillWindow::productForCode(const QString &code)
{
    Result<QList<till::TillProduct>> found = till::FindProductByCode(m_data, code);
    if (!found) return found.error();
    if (found->size() != 1) return std::optional<till::TillProduct>();
    return std::optional<till::TillProduct>(found->first());
}

void TillWindow::confirmCode()
{
    const int row = m_sale.row();
    const QString code = m_sale.lines().at(row).code.trimmed();
    const Result<std::optional<till::TillProduct>> product = productForCode(code);
    if (!product) return showError(product.error()); // a failed read is no unknown code: the line stays as typed
    if (!*product) return openPanel(code);           // the typed code stays unsettled until a product is chosen
    m_codeTyped = false;
    fillSelectedLine(**product);
    moveTo(row, 2);
    const QString hint = till::unitChoicesHint((*product)->unitNames);
    m_unitHint->setText(hint);
    m_unitHint->setVisible(!hint.isEmpty());
    m_unitHint->adjustSize();
    // just below the line, under the name it filled; above the line when the grid ends first
    const QRect name = m_grid->visualItemRect(m_grid->item(row, 7));
    QPoint at = name.bottomLeft() + QPoint(0, 1);
    if (at.y() + m_unitHint->height() > m_grid->viewport()->height()) at.setY(name.top() - m_unitHint->height() - 1);
    m_unitHint->move(m_grid->viewport()->mapTo(m_grid, at));
}

std::optional<till::TillSaleEditor> TillWindow::typedCodeSettled()
{
    till::TillSaleEditor sale = m_sale;
    if (!m_codeTyped) return sale;
    // the line would take the empty discount of a member not read, and sell free: refused as a click away is
    if (memberMissing()) return std::nullopt;
    const int row = sale.row();
    const Result<std::optional<till::TillProduct>> product = productForCode(sale.lines().at(row).code.trimmed());
    if (!product) { // a failed read is no unknown code: the line is never dropped for it
        showError(product.error());
        return std::nullopt;
    }
    if (*product)
        sale.fillLine(**product, memberDiscount());
    else
        sale.lines()[row] = till::TillLine{};
    return sale;
}

bool TillWindow::settleTypedCode()
{
    if (!m_codeTyped) return true;
    std::optional<till::TillSaleEditor> settled = typedCodeSettled();
    if (!settled) return false;
    m_sale = std::move(*settled);
    m_codeTyped = false;
    if (const till::TillLine &line = m_sale.lines().at(m_sale.row()); !line.isBlank())
        showOnDisplay(line.price, QStringLiteral("1"));
    RecalcTotals();
    return true;
}

void TillWindow::fillSelectedLine(const till::TillProduct &product)
{
    m_sale.fillLine(product, memberDiscount());
    showOnDisplay(m_sale.lines().at(m_sale.row()).price, QStringLiteral("1"));
}

void TillWindow::openPanel(const QString &search)
{
    if (memberMissing()) return;
    m_panel->open(search, TillLocation);
}

void TillWindow::moveTo(int row, int column)
{
    if (row < 0 || row >= m_sale.lines().size()) return;
    if ((row != m_sale.row() || column != 1) && !settleTypedCode())
        return m_grid->setCurrentCell(m_sale.row(), m_column); // the line stays as typed, its cell selected
    m_unitHint->hide();
    m_sale.select(row);
    m_column = qBound(1, column, 8);
    m_freshCell = true;
    if (m_toolbar.editing()) enterColumn(m_column);
    m_grid->setCurrentCell(row, m_column);
    placeFindButton();
}

void TillWindow::placeFindButton()
{
    QTableWidgetItem *item = m_grid->item(m_sale.row(), 1);
    const bool show = m_column == 1 && item && m_toolbar.editing();
    m_find->setVisible(show);
    if (!show) return;
    const QRect cell = m_grid->visualItemRect(item);
    m_find->setGeometry(cell.right() - cell.height() + 1, cell.top(), cell.height(), cell.height());
}

void TillWindow::enterColumn(int column)
{
    const int row = m_sale.row();
    till::TillLine &line = m_sale.lines()[row];
    if (column == 2) { // the unit this line had before a digit is typed over it
        m_rememberedUnit = line.unit.trimmed();
        m_rememberedRow = row;
    } else if (column == 3) {
        settleLineUnit(row);
        showLine(row);
        return showRunningTotal(); // a unit chosen by a digit brings its price: the amount and total follow
    } else if (column == 4 && !line.isBulk()) {
        if (const auto amount = till::lineAmount(line)) line.amount = *amount;
    }
    showLine(row);
}

void TillWindow::settleLineUnit(int row)
{
    till::TillLine &line = m_sale.lines()[row];
    const bool byDigit = m_unitByDigit;
    m_unitByDigit = false;
    if (line.code.trimmed().isEmpty()) return;
    // the line's own product gives its units and prices, whatever product was scanned last
    Result<std::optional<till::TillProduct>> p = till::productForLine(m_data, line.code);
    if (!p) { // the line keeps the unit it had before the digit: a failed read chooses none
        if (row == m_rememberedRow) line.unit = m_rememberedUnit;
        return showError(p.error());
    }
    if (!*p) return;
    const till::TillProduct &product = **p;
    const QString remembered = row == m_rememberedRow ? m_rememberedUnit : line.unit.trimmed();
    const till::UnitSettled u = till::settleUnit(line.unit, till::unitChoices(product.unitNames), remembered,
                                                 product.spec, byDigit, product.retailPrice, true);
    line.unit = u.unit;
    if (u.kind == till::UnitSettled::Changed && !u.price.isEmpty()) line.price = u.price;
    if (u.kind == till::UnitSettled::Refused || u.kind == till::UnitSettled::RefusedBack) {
        prompts().warning(promptTitle(), QStringLiteral("此产品没有定义此单位！"));
        if (u.kind == till::UnitSettled::RefusedBack) m_column = 2;
    }
    m_rememberedUnit = line.unit.trimmed();
}

void TillWindow::importPicks(const QStringList &entries)
{
    if (memberMissing()) return;
    // every product is read before a line changes: a read that fails leaves the lines as they were
    QList<std::optional<till::TillProduct>> products;
    for (const QString &entry : entries) {
        Result<std::optional<till::TillProduct>> p =
            till::productForLine(m_data, pickListField(entry, QStringLiteral("$11#")));
        if (!p) return showError(p.error());
        products << *p;
    }
    // the first product goes on the line whose code was typed, every other on a line of its own
    bool onTypedLine = std::exchange(m_codeTyped, false);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        if (!std::exchange(onTypedLine, false)) m_sale.selectFreeLine();
        till::TillLine &line = m_sale.lines()[m_sale.row()];
        line = till::TillLine{pickListField(entry, QStringLiteral("$11#")),
                              pickListField(entry, QStringLiteral("$22#")),
                              QStringLiteral("1"),
                              QStringLiteral("1"),
                              QStringLiteral("1"),
                              pickListField(entry, QStringLiteral("$88#")),
                              pickListField(entry, QStringLiteral("$99#")),
                              QString()};
        if (products.at(i)) m_sale.fillLine(*products.at(i), memberDiscount());
        m_sale.advance();
    }
    m_column = 1;
    RecalcTotals();
    m_panel->hide();
}

void TillWindow::showProductList()
{
    browseProducts(false);
    afterAction();
}

void TillWindow::viewPanelProducts()
{
    importPicks(browseProducts(true));
    afterAction();
}

QStringList TillWindow::browseProducts(bool picking)
{
    Result<bool> seesCost = HasRight(m_data, CashierNo, QStringLiteral("可查看商品进价"));
    if (!seesCost) { // the browser does not open rather than hide what the cashier may see
        showError(seesCost.error());
        return {};
    }
    masterdata::ProductListForm list(m_data, this);
    list.setTillMode(*seesCost);
    if (picking) list.setPicking(TillLocation);
    list.exec();
    QStringList entries;
    if (picking)
        for (const ProductChoice &choice : list.choices())
            entries << choice.entry();
    return entries;
}

} // namespace till
