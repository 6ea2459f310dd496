/*
 * Validates and writes one row of a master-data table described by a PartyTable. A window trims
 * and checks its box texts with checkedPartyValues, then asks plannedPartySave whether the values
 * name an existing row, then calls insertPartyRecord or updatePartyRecord; deletePartyRecord
 * removes a selected row. Each write checks the operator's right before opening a
 * TransactionScope. It then runs the refusal hook, the 日志 row, the table's extra steps and the row
 * statement in that order, each only while the previous step succeeded, and commits only when all
 * succeeded. A refusal returns its own message; other failures carry the table's failure text.
 */
#include "masterdata/logic/PartyRecords.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"

namespace masterdata {

namespace {
// The where-condition that identifies the row of these values, with its bound values.
QString rowCondition(const PartyTable &t, QVariantList &values, const QString &code, const QString &name)
{
    // The code is always bound, and the name only for tables with rowByCodeAndName. Values are
    // appended after any already in the caller's list, so for 货位 this gives "货位编码=? and 货位名称=?"
    // bound to code then name, and for 客户 just "编码=?".
    values << code;
    if (!t.rowByCodeAndName) return t.codeColumn() + QStringLiteral("=?");
    values << name;
    return t.codeColumn() + QStringLiteral("=? and ") + t.nameColumn() + QStringLiteral("=?");
}

Result<void> writeLog(Tdata &data, const OperatorContext &by, const QString &text, const QString &name)
{
    // An empty log text means the table keeps no 日志 row for this action; otherwise the name is
    // appended directly after the text.
    if (text.isEmpty()) return {};
    return writeOperatorLog(data, by, text + name, QStringLiteral("重要"));
}

AppError failed(const QString &message, const AppError &cause)
{
    return withWords(message, cause);
}

// The save's refusal as an error, its text the message.
Result<void> refusedSave(const Tdata &data, const PartyTable &t, const QStringList &values)
{
    // A failing refusal query passes its error on; a non-empty text becomes the error, and an
    // empty one lets the save go ahead.
    Result<QString> refusal = partySaveRefusal(data, t, values);
    if (!refusal) return refusal.error();
    if (!refusal->isEmpty()) return makeError(*refusal);
    return {};
}
} // namespace

Result<QString> partySaveRefusal(const Tdata &data, const PartyTable &t, const QStringList &values)
{
    // Without a saveRefusal hook nothing is refused; values[0] is the code and values[nameField]
    // the name.
    if (!t.saveRefusal) return QString();
    return t.saveRefusal(data, values.at(0), values.at(t.nameField));
}

Result<QStringList> checkedPartyValues(const PartyTable &t, const QStringList &texts)
{
    QStringList values;
    // One value per field in field order: missing texts become empty and extra texts are dropped,
    // so later at() calls by field index stay in range.
    for (int i = 0; i < t.fields.size(); ++i)
        values << (i < texts.size() ? texts.at(i).trimmed() : QString());
    // Code and name are required, and so is every drop-down field, such as the customer's 性质.
    if (values.at(0).isEmpty() || values.at(t.nameField).isEmpty()) return makeError(t.requiredMessage);
    for (int i = 0; i < t.fields.size(); ++i)
        if (!t.fields.at(i).choices.isEmpty() && values.at(i).isEmpty()) return makeError(t.requiredMessage);
    return values;
}

Result<PartySave> plannedPartySave(const Tdata &data, const PartyTable &t, const QStringList &values)
{
    QVariantList bound;
    const QString where = rowCondition(t, bound, values.at(0), values.at(t.nameField));
    // Counts with the same condition the update uses, so a 货位 whose code exists under another name
    // counts 0 and is planned as an insert.
    Result<QVariant> found = data.scalar(QStringLiteral("select count(*) from %1 where %2").arg(t.table, where), bound);
    if (!found) return found.error();
    return found->toInt() > 0 ? PartySave::Update : PartySave::Insert;
}

Result<void> insertPartyRecord(Tdata &data, const OperatorContext &by, const PartyTable &t, const QStringList &values)
{
    const QString name = values.at(t.nameField);
    // The right is checked before the transaction opens, and a refusal below returns without the
    // table's saveFailedText.
    if (Result<void> allowed = requireRight(data, by, t.right); !allowed) return allowed;
    TransactionScope tx(data);
    if (Result<void> refused = refusedSave(data, t, values); !refused) return refused;
    Result<void> step = writeLog(data, by, t.insertLog, name);
    // The location's stock table is made before its row, so a failing insert takes the table back with it.
    if (step && t.beforeInsert) step = t.beforeInsert(data, name);
    if (step) {
        QVariantList bound;
        for (const QString &v : values)
            bound << v;
        // One placeholder per value, e.g. five 货位 values give "?,?,?,?,?", lined up with
        // fieldColumns because values come in field order.
        const QString marks = QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','));
        Result<int> done = data.write(QStringLiteral("insert into %1(%2) values(%3)")
                                          .arg(t.table, t.fieldColumns().join(QLatin1Char(',')), marks),
                                      bound);
        if (!done) step = done.error();
    }
    if (step) step = tx.commit();
    if (!step) return failed(t.saveFailedText, step.error());
    return {};
}

Result<void> updatePartyRecord(Tdata &data, const OperatorContext &by, const PartyTable &t, const QStringList &values)
{
    const QString name = values.at(t.nameField);
    if (Result<void> allowed = requireRight(data, by, t.right); !allowed) return allowed;
    QStringList sets;
    QVariantList bound;
    // Starts at index 1: the code is never rewritten, it only locates the row.
    for (int i = 1; i < t.fields.size(); ++i) {
        sets << t.fields.at(i).column + QStringLiteral("=?");
        bound << values.at(i);
    }
    // The where values go after the set values in bound, matching the placeholder order of the
    // statement.
    const QString where = rowCondition(t, bound, values.at(0), name);
    TransactionScope tx(data);
    if (Result<void> refused = refusedSave(data, t, values); !refused) return refused;
    Result<void> step = writeLog(data, by, t.updateLog, name);
    // the name as stored before, for the rows elsewhere that name the party by it
    Result<QVariant> stored = QVariant();
    // Read by code alone, and only when the table has a rename hook; otherwise stored stays an
    // invalid QVariant and the rename step is skipped.
    if (step && t.afterRename)
        stored =
            data.scalar(QStringLiteral("select %1 from %2 where %3=?").arg(t.nameColumn(), t.table, t.codeColumn()),
                        {values.at(0)});
    if (!stored) step = stored.error();
    if (step) {
        Result<int> done = data.write(
            QStringLiteral("update %1 set %2 where %3").arg(t.table, sets.join(QLatin1Char(',')), where), bound);
        // Exactly one row must change; any other count gives the message that the row was deleted.
        if (!done)
            step = done.error();
        else if (*done != 1)
            step = makeError(QStringLiteral("此资料已被删除，请刷新后重试!"));
    }
    // Runs after the row write and only when the name changed, e.g. A renamed to B calls
    // afterRename(code, A, B).
    if (step && stored->isValid() && stored->toString() != name)
        step = t.afterRename(data, values.at(0), stored->toString(), name);
    if (step) step = tx.commit();
    if (!step) return failed(t.updateFailedText, step.error());
    return {};
}

Result<QString> partyDeleteRefusal(const Tdata &data, const PartyTable &t, const QString &code, const QString &name)
{
    if (!t.deleteRefusal) return QString();
    return t.deleteRefusal(data, code, name);
}

Result<void> deletePartyRecord(Tdata &data, const OperatorContext &by, const PartyTable &t, const QString &code,
                               const QString &name)
{
    if (Result<void> allowed = requireRight(data, by, t.right); !allowed) return allowed;
    TransactionScope tx(data);
    // The refusal is asked inside the transaction and before the 日志 row, and it returns its
    // message unwrapped.
    Result<QString> refusal = partyDeleteRefusal(data, t, code, name);
    if (!refusal) return refusal.error();
    if (!refusal->isEmpty()) return makeError(*refusal);
    Result<void> step = writeLog(data, by, t.deleteLog, name);
    if (step && t.beforeDelete) step = t.beforeDelete(data, name);
    if (step) {
        QVariantList bound;
        // Always matches code and name together, whatever rowByCodeAndName says.
        const QString where = t.codeColumn() + QStringLiteral("=? and ") + t.nameColumn() + QStringLiteral("=?");
        bound << code << name;
        Result<int> done = data.write(QStringLiteral("delete from %1 where %2").arg(t.table, where), bound);
        if (!done)
            step = done.error();
        else if (*done < 1)
            step = makeError(QStringLiteral("此资料已被删除，请刷新后重试!"));
    }
    if (step) step = tx.commit();
    if (!step) return failed(QStringLiteral("删除失败！"), step.error());
    return {};
}

} // namespace masterdata
