#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/documents/DocumentRecord.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

// How the engine's value types map onto a kind's head and line columns (names from the descriptor).
namespace inventory::rows {

QStringList headColumns(const DocumentKindInfo &kind);
QStringList lineColumns(const DocumentKindInfo &kind);
QVariantList headValues(const DocumentHead &head);
QVariantList lineValues(const QString &number, const DocumentLine &line);
// A row selected with headColumns() / lineColumns(), in that order.
DocumentHead headFrom(const QSqlQuery &query);
DocumentLine lineFrom(const QSqlQuery &query);
// The insert of one line, without the columns the kind's line table lacks.
SqlStatement lineInsert(const DocumentKindInfo &kind, const QString &number, const DocumentLine &line);
// "insert into t(a,b)values(?,?)"
QString insertStatement(QStringView table, const QStringList &columns);
// The 日志 text: "新增进货单据,单据号为:J…".
QString logText(const QString &verb, const DocumentKindInfo &kind, const QString &number);
// Whether a kind can be handled by the engine; refused in words otherwise.
Result<void> checkEngineKind(const DocumentKindInfo &kind);

} // namespace inventory::rows
