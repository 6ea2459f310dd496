#pragma once

#include "foundation/logic/products/ProductSearch.h"

#include <QString>
#include <QStringList>

class Tdata;

// The statements of the product list. Every list selects the same columns; none fetches more than the rows
// the grid shows (the grid fetches on as it scrolls).

// The columns the statements below select that the list keeps out of sight (价格11 to 价格20, 类别).
QStringList productListUnseenColumns();
// Every product (retired ones included) in stored order: what the list opens with.
SqlStatement productListOpenStatement();
// Every product ordered by name (排序).
SqlStatement productListSortedStatement();
// The products of one category (not its sub-categories), ordered by name; the root lists every product.
SqlStatement productCategoryStatement(const QString &categoryCode, bool isRoot);

// The till's category filter: the products whose 编码, or "B" + 编码, begins with "B" + the category's code,
// ordered by name; the root lists every product.
SqlStatement productCodePrefixStatement(const QString &categoryCode, bool isRoot);

struct ProductListCriteria {
    QString code, shorthand, name, supplier, barcode;
    QString location;              // empty or "全部仓库": every location
    bool unclassifiedOnly = false; // only products whose 类别 is empty
};
// The search: every box matches literally anywhere in its column; products without a 库存 row are not found.
SqlStatement productListSearchStatement(const ProductListCriteria &criteria);
// The highest product number given so far: it grows with every new product, so a list reloads after 新增 only
// when a product was added.
SqlStatement productsAddedStamp();
// The row count of a statement.
SqlStatement countStatementOf(const SqlStatement &statement);
// The row count of productCategoryStatement (and of 排序, the root), read from the counts kept by category instead
// of counting the rows: the same number, whatever the size of the set.
SqlStatement productCategoryCountStatement(const QString &categoryCode, bool isRoot);
// The number a count statement gives.
Result<qint64> productCount(const Tdata &data, const SqlStatement &countStatement);
// The rows the product print reads: those of the last tree click or search (an empty statement: every product),
// with the purchase price only when asked for.
SqlStatement productPrintStatement(const SqlStatement &listStatement, bool withPurchasePrice);
