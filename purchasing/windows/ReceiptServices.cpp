#include "purchasing/windows/ReceiptServices.h"

#include "purchasing/logic/ReceiptWindowSupport.h"

#include "inventory/logic/LineFill.h"
#include "masterdata/windows/Pickers.h"

namespace {
GridProduct gridProduct(const LineProduct &p)
{
    return GridProduct{p.code, p.name, p.baseUnit, p.units, p.purchasePrice, p.productionDate};
}
} // namespace

DocumentLineServices purchaseLineServices(Tdata &data)
{
    Tdata *db = &data;
    DocumentLineServices s;
    s.findProduct = [db](const QString &text) -> Result<std::optional<GridProduct>> {
        const Result<LineProduct> found = findLineProduct(*db, text);
        if (found) return std::optional<GridProduct>(gridProduct(*found));
        // none, or a bar code two products share: the picker decides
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
    s.searchParties = [db](const QString &text) -> Result<QList<PartyListRow>> {
        const Result<QList<purchasing::SupplierRow>> found = purchasing::searchSuppliers(*db, text);
        if (!found) return found.error();
        QList<PartyListRow> rows;
        for (const purchasing::SupplierRow &s : *found)
            rows << PartyListRow{{s.code, s.name}, {s.code, s.name}};
        return rows;
    };
    s.partyListTitles = {QStringLiteral("编码"), QStringLiteral("公司名")};
    s.pickParty = [db](QWidget *parent, const QString &search) -> std::optional<GridParty> {
        const std::optional<masterdata::PartyChoice> chosen =
            masterdata::pickSupplier(*db, masterdata::PartyWants::CodeAndName, parent, search);
        if (!chosen) return std::nullopt;
        return GridParty{chosen->code.trimmed(), chosen->name.trimmed()};
    };
    return s;
}
