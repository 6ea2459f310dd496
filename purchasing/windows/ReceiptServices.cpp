#include "purchasing/windows/ReceiptServices.h"

#include "purchasing/logic/ReceiptWindowSupport.h"

#include "inventory/logic/LineFill.h"
#include "inventory/windows/StockLineServices.h"
#include "masterdata/windows/Pickers.h"

DocumentLineServices purchaseLineServices(Tdata &data)
{
    Tdata *db = &data;
    DocumentLineServices s = productLineServices(data, [](const LineProduct &p) -> Result<GridProduct> {
        return GridProduct{p.code, p.name, p.baseUnit, p.units, p.purchasePrice, p.productionDate};
    });
    s.findParty = [db](const QString &text) -> Result<std::optional<GridParty>> {
        const Result<std::optional<purchasing::SupplierRow>> found = purchasing::findSupplier(*db, text);
        if (!found) return found.error();
        if (!*found) return std::optional<GridParty>();
        return std::optional<GridParty>(GridParty{(*found)->code, (*found)->name});
    };
    s.pickParty = [db](QWidget *parent) -> std::optional<GridParty> {
        const std::optional<masterdata::PartyChoice> chosen =
            masterdata::pickSupplier(*db, masterdata::PartyWants::CodeAndName, parent);
        if (!chosen) return std::nullopt;
        return GridParty{chosen->code.trimmed(), chosen->name.trimmed()};
    };
    return s;
}
