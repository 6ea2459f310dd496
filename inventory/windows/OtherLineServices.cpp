/*
 * Builds the line services for other issues and receipts. Every product that is found becomes a
 * grid product priced by the caller's function, with an empty last field.
 */
#include "inventory/windows/OtherLineServices.h"

#include "inventory/logic/LineFill.h"
#include "inventory/windows/StockLineServices.h"

DocumentLineServices otherLineServices(Tdata &data, std::function<double(const LineProduct &)> price)
{
    return productLineServices(data, [price](const LineProduct &p) -> Result<GridProduct> {
        return GridProduct{p.code, p.name, p.baseUnit, p.units, price(p), QString()};
    });
}
