#include "inventory/windows/StockLineServices.h"

#include "inventory/logic/LineFill.h"
#include "masterdata/windows/Pickers.h"

#include "masterdata/windows/spzl_frm.h"

DocumentLineServices stockLineServices(Tdata &data, bool salePrice)
{
    Tdata *db = &data;
    DocumentLineServices s;
    s.findProduct = [db, salePrice](const QString &text) -> Result<std::optional<GridProduct>> {
        const Result<LineProduct> found = findLineProduct(*db, text);
        if (found) {
            const LineProduct &p = *found;
            return std::optional<GridProduct>(
                GridProduct{p.code, p.name, p.baseUnit, p.units, salePrice ? p.salePrice : p.purchasePrice, QString()});
        }
        if (found.error().kind == ErrorKind::NotFound || found.error().kind == ErrorKind::Refused)
            return std::optional<GridProduct>();
        return found.error();
    };
    s.pickProducts = [db](QWidget *parent, const QString &location) {
        QStringList codes;
        for (const ProductChoice &c : masterdata::pickProducts(*db, location, parent))
            codes << c.code;
        return codes;
    };
    s.unitPrice = [db](const QString &code, const QString &unit, double basePrice) -> Result<double> {
        const Result<LineProduct> product = findLineProduct(*db, code);
        if (!product) return product.error();
        const Result<UnitChoice> chosen = chooseLineUnit(*product, unit, basePrice);
        if (!chosen) return chosen.error();
        return chosen->price;
    };
    return s;
}

void showProductList(QWidget *parent, Tdata &data)
{
    Tfrm_spzl list(data, parent);
    list.exec();
}
