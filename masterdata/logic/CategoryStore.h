#pragma once

#include "foundation/logic/Result.h"

#include <QList>
#include <QString>

class Tdata;
struct OperatorContext;

// The category tree of 类别. The root is no row: caption "商品类别", code "0".
inline QString categoryRootCaption()
{
    return QStringLiteral("商品类别");
}
inline QString categoryRootCode()
{
    return QStringLiteral("0");
}

struct CategoryNode {
    QString code;
    QString name;
    QString parentCode;
    bool expandable = false; // has sub-categories
    // What a tree shows: name(code).
    QString text() const { return name + QLatin1Char('(') + code + QLatin1Char(')'); }
};

// The sub-categories of one category (the root's code "0" gives the top level), by code.
Result<QList<CategoryNode>> categoryChildren(Tdata &data, const QString &parentCode);
// Every category ordered by name, for selection boxes.
Result<QList<CategoryNode>> categoryItems(Tdata &data);

// Each is one transaction; category changes write no 日志 row. Refused unless the operator exists and holds
// "增加管理商品" (the right the editor opens behind).
// Adds a category under `parentCode` ("0" or empty: top level); the code is "B" + a number never used before.
// Refuses an empty name and "商品类别". Returns the code.
Result<QString> addCategory(Tdata &data, const OperatorContext &by, const QString &parentCode, const QString &name);
// Renames a category under the same name rules as adding; the root cannot be renamed.
Result<void> renameCategory(Tdata &data, const OperatorContext &by, const QString &code, const QString &name);
// Deletes a category that holds no products and no sub-categories; its parent becomes a leaf when it was the
// last child.
Result<void> deleteCategory(Tdata &data, const OperatorContext &by, const QString &code);
