#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/ReadRows.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/documents/DocumentRecord.h"

#include <QSet>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <optional>

class Tdata;
struct OperatorContext;

// How the engine's value types map onto a kind's head and line columns (names from the descriptor). The shared
// columns are written and read where a table has them, so kinds whose tables lack one share the same code; a
// column the kind's row names must be there.
namespace inventory::rows {

// A column and its value; `named`: the kind's row names the column (an empty name: not used).
struct Field {
    QString column;
    QVariant value;
    bool named = false;
};
using Fields = QList<Field>;

Fields headFields(const DocumentKindInfo &kind, const DocumentHead &head);
Fields lineFields(const DocumentKindInfo &kind, const QString &number, const DocumentLine &line);
// The columns the table has (read from the driver's catalogue).
QStringList tableColumns(const Tdata &data, QStringView table);
// "insert into t(a,b)values(?,?)" for the fields whose column is in `present`; refused, naming the column,
// when a named field's column is not.
Result<SqlStatement> insertOf(QStringView table, const QStringList &present, const Fields &fields);
// The same for the many rows of one table: its columns as a set.
// The insert of the last row made, kept for rows of the same fields and the same `present` (a document's lines).
struct KeptInsert {
    QStringList columns;
    QString sql;
    QStringList given;      // the columns of every field given, in order ("" for a field not used)
    QList<qsizetype> taken; // which of them the statement takes
};
Result<SqlStatement> insertOf(QStringView table, const QSet<QString> &present, const Fields &fields,
                              KeptInsert *kept = nullptr);
// A row read with "select *": missing columns keep their defaults.
DocumentHead headFrom(const DocumentKindInfo &kind, const QSqlRecord &row);
// The head of the first row (none without a row) and the lines of every row of a "select *" query (Tdata::rows),
// each value read straight into its type.
Result<std::optional<DocumentHead>> readHead(const Tdata &data, const DocumentKindInfo &kind, const QString &sql,
                                             const QVariantList &values);
Result<QList<DocumentLine>> readLines(const Tdata &data, const DocumentKindInfo &kind, const QString &sql,
                                      const QVariantList &values);
// The 日志 text: "新增进货单据,单据号为:J…".
QString logText(const QString &verb, const DocumentKindInfo &kind, const QString &number);
// The approval and reversal rows: the kind's own noun for them where it has one.
QString approvalLogText(const QString &verb, const DocumentKindInfo &kind, const QString &number);
// Refused, with the standard words, unless the operator exists and holds the right (an empty right: exists).
Result<void> requireRight(const Tdata &data, const OperatorContext &by, const QString &right);
// The lookup's "order by" term for the chosen sort column ("": the kind's default): one of the kind's lookup
// sort columns, names in the GBK order and numbers by value; refused (Invalid) for any other column.
Result<QString> lookupSortTerm(const DocumentKindInfo &kind, const QString &chosen);
// The head's 日期 is a date "yyyy-mm-dd" and its 时间, when given, a time "hh:mm:ss"; refused in words otherwise.
Result<void> checkHeadDateTime(const DocumentHead &head);
// 去零头 lies between 0 and the document's total (kinds without the column take none); refused in words otherwise.
Result<void> checkRounding(const DocumentKindInfo &kind, const Money &rounding, const Money &total);
// Whether a kind can be handled by the engine; refused in words otherwise.
Result<void> checkEngineKind(const DocumentKindInfo &kind);

} // namespace inventory::rows
