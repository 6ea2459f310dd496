/*
 * Builds the bundle of callbacks a document's line grid uses to find products by code or bar code,
 * open the product picker and price a unit. Every callback captures a pointer to the Tdata, so the
 * bundle must not outlive it. The caller supplies how a found product becomes a grid row;
 * stockLineServices fixes that to the purchase or sale price.
 */
#include "inventory/windows/StockLineServices.h"

#include "inventory/logic/LineFill.h"
#include "masterdata/windows/Pickers.h"

DocumentLineServices productLineServices(Tdata &data, std::function<Result<GridProduct>(const LineProduct &)> toGrid)
{
    Tdata *db = &data;
    DocumentLineServices s;
    // none, or a bar code two products share: nullopt
    const auto shownOne = [toGrid](const Result<LineProduct> &found) -> Result<std::optional<GridProduct>> {
        if (!found) {
            if (found.error().kind == ErrorKind::NotFound || found.error().kind == ErrorKind::Refused)
                return std::optional<GridProduct>();
            return found.error();
        }
        Result<GridProduct> shown = toGrid(*found);
        if (!shown) return shown.error();
        return std::optional<GridProduct>(*shown);
    };
    s.findProduct = [db, shownOne](const QString &text) { return shownOne(findLineProduct(*db, text)); };
    s.findBarcode = [db, shownOne](const QString &text) { return shownOne(findProductByBarcode(*db, text)); };
    s.pickProducts = [db](QWidget *parent, const QString &location) {
        QStringList codes;
        for (const ProductChoice &c : masterdata::pickProducts(*db, location, parent))
            codes << c.code;
        return codes;
    };
    // Looks the product up again by code and lets chooseLineUnit work out the unit's price from
    // the base price; either failure returns its error.
    s.unitPrice = [db](const QString &code, const QString &unit, double basePrice) -> Result<double> {
        const Result<LineProduct> product = findLineProduct(*db, code);
        if (!product) return product.error();
        const Result<UnitChoice> chosen = chooseLineUnit(*product, unit, basePrice);
        if (!chosen) return chosen.error();
        return chosen->price;
    };
    return s;
}

DocumentLineServices stockLineServices(Tdata &data, bool salePrice)
{
    return productLineServices(data, [salePrice](const LineProduct &p) -> Result<GridProduct> {
        // Only the price depends on salePrice; the last field is always left empty here.
        return GridProduct{p.code, p.name, p.baseUnit, p.units, salePrice ? p.salePrice : p.purchasePrice, QString()};
    });
}
