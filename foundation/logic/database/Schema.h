#pragma once

#include "foundation/logic/Result.h"

#include <QStringList>

class Tdata;

namespace schema {
// The version a database carries in PRAGMA user_version once it holds every fixed table.
int currentVersion();
// Splits a script into statements: each ends with ";" at a line end; "--" lines are comments.
QStringList splitScript(const QString &script);
// The statements of the schema file, in order.
QStringList statements();
// Names of the fixed tables and views (never usable as a location's stock table).
QStringList fixedTableNames();
// Creates missing tables, columns, indexes and views in one transaction; drops nothing.
Result<void> upgrade(Tdata &data);
} // namespace schema
