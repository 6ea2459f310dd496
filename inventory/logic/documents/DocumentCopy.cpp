#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/DocumentRows.h"

#include <QSqlRecord>

namespace inventory {
namespace {

// The source column that fills a target column: the same name, or the kind's own name for a renamed column.
QString sourceColumnFor(const QString &target, const DocumentKindInfo &from, const DocumentKindInfo &to,
                        const QStringList &sourceColumns)
{
    const QList<std::pair<QStringView, QStringView>> renamed = {
        {to.lineLocationColumn, from.lineLocationColumn},     {to.columns.partyCode, from.columns.partyCode},
        {to.columns.partyName, from.columns.partyName},       {to.columns.account, from.columns.account},
        {to.columns.rounding, from.columns.rounding},         {to.columns.price, from.columns.price},
        {to.columns.enteredPrice, from.columns.enteredPrice}, {to.columns.previousPrice, from.columns.previousPrice},
    };
    for (const auto &[t, s] : renamed)
        if (!t.isEmpty() && t == target) return sourceColumns.contains(s.toString()) ? s.toString() : QString();
    // a line column the source kind keeps and the target kind does not (a return's 保质期 and 生产日期) stays empty
    const QList<std::pair<QStringView, QStringView>> unkept = {
        {to.columns.lineRemark, from.columns.lineRemark}, {to.columns.productionDate, from.columns.productionDate}};
    for (const auto &[t, s] : unkept)
        if (t.isEmpty() && !s.isEmpty() && s == target) return {};
    return sourceColumns.contains(target) ? target : QString();
}

// insert into target(…) select … from source where 单号=?, with `fixed` columns given as bound values. A line
// stored with 金额 0 is a gift: its copy carries the prices 0 a gift is saved with, so the copy's amounts are
// those its quantities, prices and discounts give, and a whole return credits no more than the sale charged.
Result<int> copyRows(Tdata &data, QStringView sourceTable, QStringView targetTable, const DocumentKindInfo &from,
                     const DocumentKindInfo &to, const QList<std::pair<QString, QVariant>> &fixed,
                     const QString &sourceNumber, bool lines = false)
{
    const QStringList sourceColumns = rows::tableColumns(data, sourceTable);
    QStringList targets, sources;
    QVariantList values;
    for (const QString &column : rows::tableColumns(data, targetTable)) {
        if (column.compare(QStringLiteral("autoid"), Qt::CaseInsensitive) == 0) continue;
        auto f = std::find_if(fixed.begin(), fixed.end(), [&](const auto &p) { return p.first == column; });
        if (f != fixed.end()) {
            targets << column;
            // typed, so that a server reads the bound value in a select list without guessing
            sources << (f->second.typeId() == QMetaType::Int ? QStringLiteral("cast(? as integer)")
                                                             : QStringLiteral("cast(? as text)"));
            values << f->second;
            continue;
        }
        QString source = sourceColumnFor(column, from, to, sourceColumns);
        if (source.isEmpty()) continue;
        if (lines && sourceColumns.contains(QStringLiteral("金额")) &&
            (column == to.columns.price || column == to.columns.enteredPrice))
            source = QStringLiteral("case when 金额=0 then 0 else %1 end").arg(source);
        targets << column;
        sources << source;
    }
    values << sourceNumber;
    Result<int> done = data.write(QStringLiteral("insert into %1(%2) select %3 from %4 where 单号=?")
                                      .arg(targetTable.toString(), targets.join(QLatin1Char(',')),
                                           sources.join(QLatin1Char(',')), sourceTable.toString()),
                                  values);
    if (!done) return done.error();
    return *done;
}

} // namespace

Result<QString> DocumentEngine::copy(const DocumentKindInfo &source, const QString &number,
                                     const DocumentKindInfo &target, const OperatorContext &by)
{
    if (Result<void> k = rows::checkEngineKind(source); !k) return k.error();
    if (Result<void> k = rows::checkEngineKind(target); !k) return k.error();
    if (source.kind != target.kind && source.wholeReturn != target.kind)
        return makeError(QStringLiteral("此类单据不能这样复制"), {}, ErrorKind::Refused);
    if (Result<void> r = rows::requireRight(m_data, by, target.entryRight.toString()); !r) return r.error();
    TransactionScope tx(m_data);
    // a copy tried again after its answer was lost is the one stored then
    Result<TakenNumber> taken =
        TakeNumberFor(m_data, target.kind, source.numberTable.toString() + QLatin1Char(' ') + number.trimmed());
    if (!taken) return taken.error();
    const QString newNumber = taken->number;
    if (taken->stored) {
        if (Result<void> c = tx.commit(); !c) return c.error();
        return newNumber;
    }
    QList<std::pair<QString, QVariant>> head = {{QStringLiteral("单号"), newNumber},
                                                {QStringLiteral("审核标志"), 0},
                                                {QStringLiteral("日期"), todayText()},
                                                {QStringLiteral("时间"), nowTimeText()}};
    if (!source.copySummary.isEmpty()) head.append({QStringLiteral("摘要"), source.copySummary.toString()});
    Result<int> heads =
        copyRows(m_data, source.numberTable, target.numberTable, source, target, head, number.trimmed());
    if (!heads) return heads.error();
    if (*heads != 1)
        return makeError(QStringLiteral("单据[%1]不存在,可能已被删除!").arg(number), {}, ErrorKind::NotFound);
    QList<std::pair<QString, QVariant>> line = {{QStringLiteral("单号"), newNumber}};
    if (source.kind == target.kind && source.copyRedatesLines) line.append({QStringLiteral("生产日期"), todayText()});
    Result<int> lines =
        copyRows(m_data, source.lineTable, target.lineTable, source, target, line, number.trimmed(), true);
    if (!lines) return lines.error();
    const QString verb = source.kind == target.kind ? QStringLiteral("复制") : QStringLiteral("整单退货,新增");
    if (Result<void> log = writeOperatorLog(
            m_data, by, rows::logText(verb, target, newNumber) + QStringLiteral(",源单号:") + number.trimmed());
        !log)
        return log.error();
    if (Result<void> c = tx.commit(); !c) return c.error();
    return newNumber;
}

} // namespace inventory
