#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/ReadRows.h"
#include "foundation/logic/database/SqlDialect.h"
#include "foundation/logic/database/SqlStatement.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class Tdata;

// "like" text that matches `text` literally anywhere (with escape '\').
QString containsPattern(const QString &text);

// Active products (淘汰否 = 否) whose 条码, 品名 or 编码 contains the trimmed text or whose 备注 equals the
// text; columns 编码,条码,品名,批价,售价,进价,单位; ordered by 条码. An empty text finds every active product.
// A text of three characters or more is looked up in the substring index (SQLite: 商品_trigram; the server's
// pg_trgm indexes serve the plain statement), the rows it gives tested by the same conditions, so the rows are
// exactly those of the plain statement.
SqlStatement productSearchStatement(const SqlDialect &dialect, const QString &text);
// The search's rows read whole, its statement kept prepared on the connection for the next search.
Result<ReadRows> SearchProducts(const Tdata &data, const QString &text);

// A row of the entry windows' product search list.
struct SearchedProduct {
    QString code, barcode, name, wholesale, retail, cost, unit;
};
// The active product with exactly the trimmed code; when there is none, SearchProducts of the text.
Result<QList<SearchedProduct>> FindProductsByCode(const Tdata &data, const QString &text);
// Every active product (SearchProducts of an empty text).
Result<QList<SearchedProduct>> ActiveProducts(const Tdata &data);
