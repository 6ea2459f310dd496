#include "inventory/windows/OtherLineServices.h"

#include "inventory/logic/LineFill.h"
#include "masterdata/windows/Pickers.h"

DocumentLineServices otherLineServices(Tdata &data, std::function<double(const LineProduct &)> price)
{
    Tdata *db = &data;
    DocumentLineServices s;
    s.findProduct = [db, price](const QString &text) -> Result<std::optional<GridProduct>> {
        const Result<LineProduct> found = findLineProduct(*db, text);
        if (!found) {
            if (found.error().kind == ErrorKind::NotFound || found.error().kind == ErrorKind::Refused)
                return std::optional<GridProduct>();
            return found.error();
        }
        return std::optional<GridProduct>(
            GridProduct{found->code, found->name, found->baseUnit, found->units, price(*found), QString()});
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
    s.pickParty = [](QWidget *, const QString &) -> std::optional<GridParty> { return std::nullopt; };
    return s;
}
