#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// A statement with its bound values, as list queries hand them to the models that run them.
struct SqlStatement {
    QString sql;
    QVariantList values;
};

// Keys looked up with `in (…)` go in slices of at most this many, so no statement grows without bound.
constexpr int kInListSlice = 400;

// "?,?,…,?" with n marks, for an `in (…)` list of bound values.
inline QString placeholderList(qsizetype n)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), n);
    return marks.join(QLatin1Char(','));
}
