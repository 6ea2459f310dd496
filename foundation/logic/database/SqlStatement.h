#pragma once

#include <QString>
#include <QVariantList>

// A statement with its bound values, as list queries hand them to the models that run them.
struct SqlStatement {
    QString sql;
    QVariantList values;
};
