/*
 * Finds goods from a text box and reads the category tree one level at a time.
 * goodsFinderStatement chooses a search from the GBK bytes of the trimmed text. FindGoodsByText
 * loads that search into the list model, falls back to the shared product search when it finds
 * nothing, and shows all active goods when the text is empty or a load fails. The category readers
 * return a level's nodes together with the number of statements they ran.
 */
#include "reports/logic/GoodsFinder.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/text/GbkCodec.h"

namespace reports {

namespace {
// Only goods whose 淘汰否 is '否' are read; every search appends " and …" to this select.
const QString kGoodsColumns = QStringLiteral("select 编码,条码,品名,批价,售价 from 商品 where 淘汰否='否'");

Result<QList<CategoryTreeNode>> readNodes(const Tdata &data, const QString &parentCode)
{
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select 编码,类名,未级标志 from 类别 where 父项编码=? order by 编码"), {parentCode});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    QList<CategoryTreeNode> nodes;
    while (query.next())
        nodes << CategoryTreeNode{{query.value(0).toString(), query.value(1).toString(), parentCode},
                                  query.value(2).toString() == QStringLiteral("否")};
    return nodes;
}
} // namespace

std::optional<SqlStatement> goodsFinderStatement(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The choice depends on the first GBK byte and the byte length, so each Chinese character
    // counts as two bytes.
    const QByteArray bytes = gbk::encode(t);
    const char first = bytes.isEmpty() ? '\0' : bytes.at(0);
    const int length = int(bytes.size());
    const QString contains = containsPattern(t);
    const bool digit = first >= '0' && first <= '9';
    const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    // Examples: "123" (a digit, 3 bytes) searches 品名; "A12" searches 条码; "1234567" matches 编码
    // exactly; "12345678" matches 备注 exactly; text starting with a Chinese character searches all
    // three columns.
    if (digit && length <= 6)
        return SqlStatement{kGoodsColumns + QStringLiteral(" and 品名 like ? escape '\\' order by 编码"), {contains}};
    if (letter)
        return SqlStatement{kGoodsColumns + QStringLiteral(" and 条码 like ? escape '\\' order by 编码"), {contains}};
    if (digit && length == 7) return SqlStatement{kGoodsColumns + QStringLiteral(" and 编码=? order by 编码"), {t}};
    if (digit) return SqlStatement{kGoodsColumns + QStringLiteral(" and 备注=? order by 备注"), {t}};
    return SqlStatement{kGoodsColumns + QStringLiteral(" and (条码 like ? escape '\\' or 品名 like ? escape '\\' "
                                                       "or 编码 like ? escape '\\') order by 条码"),
                        {contains, contains, contains}};
}

SqlStatement allActiveGoodsStatement()
{
    return {kGoodsColumns + QStringLiteral(" order by 编码"), {}};
}

GoodsFinderOutcome FindGoodsByText(const Tdata &data, SqlListModel &list, const QString &text)
{
    // The load result is ignored; a reset always reports Reset.
    const auto reset = [&] {
        const SqlStatement all = allActiveGoodsStatement();
        (void)list.load(data, all.sql, all.values);
        return GoodsFinderOutcome::Reset;
    };
    const std::optional<SqlStatement> own = goodsFinderStatement(text);
    if (!own) return reset();
    if (!list.load(data, own->sql, own->values)) return reset();
    // Zero rows from the own statement does not end the search; the shared product search runs
    // next, with the untrimmed text.
    if (list.rowCount() > 0) return GoodsFinderOutcome::OwnStatement;
    const SqlStatement shared = productSearchStatement(data.dialect(), text);
    if (!list.load(data, shared.sql, shared.values)) return reset();
    return GoodsFinderOutcome::Fallback;
}

Result<CategoryLevel> readTopCategories(const Tdata &data, const QString &rootCode)
{
    Result<QList<CategoryTreeNode>> nodes = readNodes(data, rootCode);
    if (!nodes) return nodes.error();
    // A count of one: the level's own read.
    return CategoryLevel{*nodes, 1};
}

Result<CategoryLevel> readChildCategories(const Tdata &data, const QString &code)
{
    Result<QList<CategoryTreeNode>> nodes = readNodes(data, code);
    if (!nodes) return nodes.error();
    // The count starts at one for the read, and each openable node adds one probe. Example: three
    // nodes, two of them marked 否, give 3.
    CategoryLevel level{*nodes, 1};
    for (CategoryTreeNode &node : level.nodes) {
        if (!node.openable) continue;
        // a deeper category marked "否" opens only when a sub-category really exists
        Result<QVariant> child =
            data.scalar(QStringLiteral("select 1 from 类别 where 父项编码=? limit 1"), {node.data.code});
        ++level.statements;
        // The first probe that fails ends the read with its error, and the nodes already checked
        // are dropped.
        if (!child) return child.error();
        // The node stays openable only when the probe returns a value.
        node.openable = child->isValid();
    }
    return level;
}

} // namespace reports
