/*
 * Assembles the sales window's line and customer services. Products are priced through a shared
 * `SaleLineContext` that the lambdas read at call time, so a later change of customer prices later
 * lines. The customer search fills a list of four or six columns. `priceLinesFor` is what moves
 * the context to a new customer.
 */
#include "sales/windows/SaleServices.h"

#include "sales/logic/SaleCustomers.h"

#include "foundation/logic/text/Money.h"
#include "inventory/logic/LineFill.h"
#include "inventory/windows/StockLineServices.h"
#include "masterdata/windows/Pickers.h"

DocumentLineServices saleLineServices(Tdata &data, std::shared_ptr<SaleLineContext> context,
                                      CustomerListColumns columns)
{
    // The lambdas keep a pointer to `data`, so it must outlive the services.
    Tdata *db = &data;
    DocumentLineServices s = productLineServices(data, [db, context](const LineProduct &p) -> Result<GridProduct> {
        const Result<std::optional<double>> price = sales::salePriceFor(*db, context->pricing, p.code);
        // A failed price query turns into an error for the line.
        if (!price) return price.error();
        // Without a price the line gets 0 and the last flag is set. The production date stays
        // empty unless the context asks for it.
        return GridProduct{p.code,
                           p.name,
                           p.baseUnit,
                           p.units,
                           price->value_or(0),
                           context->showProductionDate ? p.productionDate : QString(),
                           !price->has_value()};
    });
    const bool every = columns == CustomerListColumns::Every;
    s.searchParties = [db, every](const QString &text) -> Result<QList<PartyListRow>> {
        const Result<QList<sales::SaleCustomer>> found = sales::searchCustomers(*db, text);
        if (!found) return found.error();
        QList<PartyListRow> rows;
        for (const sales::SaleCustomer &c : *found) {
            QStringList shown = {c.code, c.name, c.contact, c.phone};
            if (every) shown << c.phone2 << formatMoney(c.receivable);
            // The first part carries the code and name taken on choice; the second is the cells
            // shown.
            rows << PartyListRow{{c.code, c.name}, shown};
        }
        return rows;
    };
    // The titles must match the cell count: four, or six with `Every`.
    s.partyListTitles = {QStringLiteral("编码"), QStringLiteral("公司名"), QStringLiteral("联系人"),
                         every ? QStringLiteral("电话一") : QStringLiteral("电话")};
    if (every) s.partyListTitles << QStringLiteral("电话二") << QStringLiteral("应收款");
    s.partyNotFound = QStringLiteral("没有此客户资料!");
    s.pickParty = [db](QWidget *parent, const QString &search) -> std::optional<GridParty> {
        const std::optional<masterdata::PartyChoice> chosen =
            masterdata::pickCustomer(*db, masterdata::PartyWants::CodeAndName, parent, search);
        if (!chosen) return std::nullopt;
        // A cancelled pick gives nullopt; code and name are trimmed.
        return GridParty{chosen->code.trimmed(), chosen->name.trimmed()};
    };
    return s;
}

Result<std::optional<sales::SaleCustomer>> priceLinesFor(Tdata &data, SaleLineContext &context, const QString &code,
                                                         bool useHistory)
{
    // The customer is cleared first, so a blank code or a failed lookup leaves no customer in the
    // context; only the history flag is kept. For example, an unknown code returns the error with
    // empty code and price kind.
    context.pricing = {QString(), QString(), useHistory};
    if (code.trimmed().isEmpty()) return std::optional<sales::SaleCustomer>();
    const Result<sales::SaleCustomer> customer = sales::customerByCode(data, code);
    if (!customer) return customer.error();
    context.pricing = {customer->code, customer->priceKind, useHistory};
    return std::optional<sales::SaleCustomer>(*customer);
}
