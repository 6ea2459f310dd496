#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"

#include <QString>
#include <QStringList>

class Tdata;

namespace inventory {

// What a stock query lists: every product of kc_tab_main (all locations) or of one location's stock table
// joined with 商品 in kc_tab_main's columns plus 货位; one filter at a time.
struct StockQuery {
    enum class Filter { Text, Zero, Negative, Positive, All, Category, EveryCategory };
    QString location; // "" for all locations
    Filter filter = Filter::Text;
    QString field; // Text: one of stockQueryFields(location)
    QString text;  // Text: matched anywhere; Category: the category's code (exact)
};

// The fields the text filter offers: "条形码", "品名", "供应商", "保质期", "生产日期" for all locations; "条码" in
// place of "条形码" for one location.
QStringList stockQueryFields(const QString &location);
// The statement of a query; a field outside the list is refused, a location without a stock table is refused
// and named.
Result<SqlStatement> stockQueryStatement(const Tdata &data, const StockQuery &query);

} // namespace inventory
