#include "purchasing/windows/ReceiptServices.h"

#include "purchasing/logic/ReceiptWindowSupport.h"

#include "inventory/logic/LineFill.h"
#include "inventory/windows/StockLineServices.h"
#include "masterdata/windows/Pickers.h"

// Builds the line and head services for purchase documents. Product rows come from the shared
// product services, carrying the purchase price and production date. Suppliers are searched and
// picked through the purchasing and master-data helpers.
DocumentLineServices purchaseLineServices(Tdata &data)
{
    // The lambdas capture this pointer and use data after this call returns, so the Tdata must
    // stay alive as long as the services.
    Tdata *db = &data;
    DocumentLineServices s = productLineServices(data, [](const LineProduct &p) -> Result<GridProduct> {
        return GridProduct{p.code, p.name, p.baseUnit, p.units, p.purchasePrice, p.productionDate};
    });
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
