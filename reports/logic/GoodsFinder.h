#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"

#include <QList>
#include <QString>

#include <optional>

class SqlListModel;
class Tdata;

namespace reports {

// The statement of the goods finder for a search text (trimmed here), chosen by its first byte and its length
// in GBK bytes; columns 编码,条码,品名,批价,售价 of active products. None for an empty text.
std::optional<SqlStatement> goodsFinderStatement(const QString &text);
// Every active product ordered by 编码: the finder's first list and the list after a failure.
SqlStatement allActiveGoodsStatement();

enum class GoodsFinderOutcome { OwnStatement, Fallback, Reset };
// Runs the finder's statement into the list; no row: the shared product search on the untrimmed text; any
// failure on the way (an empty text included): every active product. The list always ends up open.
GoodsFinderOutcome FindGoodsByText(const Tdata &data, SqlListModel &list, const QString &text);

// A node of the category tree: the category's code, its name, the parent's code (the root: "0", "", "").
struct TTreeData {
    QString code;
    QString name;
    QString parentCode;
};
struct CategoryTreeNode {
    TTreeData data;
    bool openable = false;
};
struct CategoryLevel {
    QList<CategoryTreeNode> nodes;
    int statements = 0; // statements read for this level
};
// The first level under the root: openable when 未级标志 is "否" (no look below).
Result<CategoryLevel> readTopCategories(const Tdata &data, const QString &rootCode);
// The children of an opened node: a child marked "否" is openable only when a sub-category of it exists.
Result<CategoryLevel> readChildCategories(const Tdata &data, const QString &code);

} // namespace reports
