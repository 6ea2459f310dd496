/*
 * Converts between a stored product row and the editor's text boxes. productFromForm checks the
 * boxes in a fixed order: category, name and shorthand, the six fixed numbers, the twenty price
 * levels, shelf life, date, then units. It returns the first failure. A change starts from the
 * stored row, so fields the form doesn't set, such as 编码, 淘汰否 and an existing product's category,
 * pass through unchanged. formOf does the reverse: it writes numbers through numberText, hides the
 * placeholder date and marks the units as untouched.
 */
#include "masterdata/logic/ProductRecord.h"

#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/text/LineBounds.h"

#include <QDate>

#include <cmath>

const QStringList &priceLevelColumns()
{
    // The positions match the prices array: index 0 is 价格一, index 10 is 价格11.
    static const QStringList columns = {
        QStringLiteral("价格一"), QStringLiteral("价格二"), QStringLiteral("价格三"), QStringLiteral("价格四"),
        QStringLiteral("价格五"), QStringLiteral("价格六"), QStringLiteral("价格七"), QStringLiteral("价格八"),
        QStringLiteral("价格九"), QStringLiteral("价格十"), QStringLiteral("价格11"), QStringLiteral("价格12"),
        QStringLiteral("价格13"), QStringLiteral("价格14"), QStringLiteral("价格15"), QStringLiteral("价格16"),
        QStringLiteral("价格17"), QStringLiteral("价格18"), QStringLiteral("价格19"), QStringLiteral("价格20")};
    return columns;
}

const QStringList &priceLevelCaptions()
{
    static const QStringList captions = [] {
        QStringList c = priceLevelColumns();
        // Indices 5 to 9 get Arabic numerals. For example, i = 5 gives "价格6".
        for (int i = 5; i < 10; ++i)
            c[i] = QStringLiteral("价格%1").arg(i + 1);
        return c;
    }();
    return captions;
}

namespace {

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7f) return false;
    return true;
}

} // namespace

Result<double> productNumber(const QString &text, const QString &caption, bool quantity)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || value < 0 || !std::isfinite(value))
        return makeError(QStringLiteral("[%1]必须是不小于0的数字,请重新输入!").arg(caption));
    Result<void> bounded = quantity ? checkQuantityBound(value, caption) : checkPriceBound(value, caption);
    if (!bounded) return bounded.error();
    return value;
}

Result<QString> shelfLifeOf(const QString &text)
{
    const QString shelf = text.trimmed();
    if (!allDigits(shelf)) return makeError(QStringLiteral("[保质期]只能输入数字,请重新输入!"));
    // More than five digits is refused, and the message shows the limit as "99999".
    if (shelf.size() > kShelfLifeDigits)
        return makeError(
            QStringLiteral("[保质期]超出允许的范围(不能超过%1天)!").arg(QString(kShelfLifeDigits, QLatin1Char('9'))));
    return shelf.isEmpty() ? QStringLiteral("0") : shelf;
}

QString noProductionDate()
{
    return QStringLiteral("1899-12-30");
}

QString productionDateText(const QString &stored)
{
    const QDate date = QDate::fromString(stored.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // Both the placeholder and any text not in yyyy-MM-dd form come back empty.
    return date.isValid() && date != QDate(1899, 12, 30) ? stored.trimmed() : QString();
}

Result<ProductRecord> productFromForm(const ProductForm &form, const ProductRecord *stored)
{
    if (form.category.trimmed().isEmpty()) return makeError(QStringLiteral("请输入品类!"));
    if (form.name.trimmed().isEmpty() || form.shorthand.trimmed().isEmpty())
        return makeError(QStringLiteral("请您正确输入带 [*] 号的商品资料!"));
    ProductRecord p = stored ? *stored : ProductRecord{};
    // Only a new product takes its category from the form.
    if (!stored) p.category = form.category.trimmed();
    p.shorthand = form.shorthand.trimmed();
    p.name = form.name.trimmed();
    p.barcode = form.barcode.trimmed();
    p.supplierCode = form.supplierCode.trimmed();
    p.supplierName = form.supplierName.trimmed();

    // Each entry binds a box, its caption and its target field by reference, so one loop checks
    // all six numbers. Points are checked against the price bound.
    const struct {
        const QString &text;
        const char *caption;
        double &target;
        bool quantity;
    } numbers[] = {
        {form.purchasePrice, "进价", p.purchasePrice, false}, {form.wholesalePrice, "批价", p.wholesalePrice, false},
        {form.retailPrice, "售价", p.retailPrice, false},     {form.upperLimit, "库存上限", p.upperLimit, true},
        {form.lowerLimit, "库存下限", p.lowerLimit, true},    {form.points, "积分", p.points, false},
    };
    for (const auto &n : numbers) {
        Result<double> v = productNumber(n.text, QString::fromUtf8(n.caption), n.quantity);
        if (!v) return v.error();
        n.target = *v;
    }
    for (int i = 0; i < 20; ++i) {
        // A refused level is named by its caption, so index 5 reports "价格6".
        Result<double> v = productNumber(form.prices[i], priceLevelCaptions().at(i));
        if (!v) return v.error();
        p.prices[i] = *v;
    }

    Result<QString> shelf = shelfLifeOf(form.shelfLife);
    if (!shelf) return shelf.error();
    p.shelfLife = *shelf;
    const QDate date = QDate::fromString(form.productionDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // A product stored without a date shows an empty box; left empty, it keeps what is stored.
    const bool keepsStored =
        stored && form.productionDate.trimmed().isEmpty() && productionDateText(stored->productionDate).isEmpty();
    if (date.isValid())
        p.productionDate = date.toString(QStringLiteral("yyyy-MM-dd"));
    else if (!keepsStored)
        p.productionDate = noProductionDate();

    // unitColumnsOf is skipped here, so untouched units are neither checked nor rewritten.
    if (stored && !form.unitsTouched) return p; // the stored unit columns stay as they are
    Result<UnitColumns> units = unitColumnsOf(form.units);
    if (!units) return units.error();
    p.unitText = units->unitText;
    p.unitNames = units->unitNames;
    p.spec = units->spec;
    p.largeUnit = units->largeUnit;
    p.packSize = units->packSize;
    return p;
}

ProductForm formOf(const ProductRecord &p)
{
    ProductForm f;
    f.category = p.category;
    f.shorthand = p.shorthand;
    f.name = p.name;
    f.barcode = p.barcode;
    f.purchasePrice = numberText(p.purchasePrice);
    f.wholesalePrice = numberText(p.wholesalePrice);
    f.retailPrice = numberText(p.retailPrice);
    f.upperLimit = numberText(p.upperLimit);
    f.lowerLimit = numberText(p.lowerLimit);
    f.supplierCode = p.supplierCode;
    f.supplierName = p.supplierName;
    f.shelfLife = p.shelfLife;
    // The placeholder date shows as an empty box.
    f.productionDate = productionDateText(p.productionDate);
    f.points = numberText(p.points);
    for (int i = 0; i < 20; ++i)
        f.prices[i] = numberText(p.prices[i]);
    f.units = unitPanelOf(p.unitNames, p.spec);
    // Saving without touching the unit panel keeps the stored unit columns.
    f.unitsTouched = false;
    return f;
}
