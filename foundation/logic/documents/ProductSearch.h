#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class Tdata;

// "like" text that matches `text` literally anywhere (with escape '\').
QString containsPattern(const QString &text);

// Active products (淘汰否 = 否) whose 条码, 品名 or 编码 contains the trimmed text or whose 备注 equals the
// text; columns 编码,条码,品名,批价,售价,进价,单位; ordered by 条码. An empty text finds every active product.
SqlStatement productSearchStatement(const QString &text);
Result<QSqlQuery> SearchProducts(const Tdata &data, const QString &text);
