#pragma once

#include "foundation/logic/Result.h"

#include <QStringList>

class Tdata;

namespace schema {
// The version a database carries (SQLite: PRAGMA user_version) once it holds every fixed table.
int currentVersion();
// Splits a script into statements: each ends with ";" at a line end; "--" lines are comments.
QStringList splitScript(const QString &script);
// The statements of the schema file, in order.
QStringList statements();
// Names of the fixed tables and views (never usable as a location's stock table).
QStringList fixedTableNames();
// The version stamped in the database; 0 when it carries none (not a database of ours).
Result<int> storedVersion(const Tdata &data);
// Every fixed table, index and view and the version stamp, in one transaction (a new database).
Result<void> create(Tdata &data);
// Brings an older database up to date: creates missing tables, columns, indexes and views in one
// transaction; drops nothing.
Result<void> upgrade(Tdata &data);
} // namespace schema
