/*
 * Reads a stored document back and builds the statements a document lookup runs, for any kind
 * described by a DocumentKindInfo. load reads the head by its trimmed 单号 and only then its lines
 * in 序号 order, so a missing head is reported as not found before any line is queried. The lookup
 * statements are SQL text whose table and column names come from the kind, with every filter
 * passed as a bound value. lookupStatement shows only the head columns the table really has,
 * through columnsOf, which asks the catalogue once per table and keeps the answer in m_columns for
 * the engine's lifetime.
 */
#include "inventory/logic/documents/DocumentEngine.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "inventory/logic/documents/DocumentRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace inventory {
namespace {

// Wraps the trimmed text in % so a like test matches it anywhere: " 张 " gives "%张%", and an empty
// filter gives "%%", which lets every non-null value through.
QString likeTerm(const QString &text)
{
    return QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
}

} // namespace

QString DocumentEngine::newNumber(const DocumentKindInfo &kind)
{
    return DraftDocumentNumber(m_data, kind.kind);
}

Result<DocumentRecord> DocumentEngine::load(const DocumentKindInfo &kind, const QString &number)
{
    if (Result<void> k = rows::checkEngineKind(kind); !k) return k.error();
    Result<std::optional<DocumentHead>> head = rows::readHead(
        m_data, kind, QStringLiteral("select * from %1 where 单号=?").arg(kind.numberTable), {number.trimmed()});
    if (!head) return head.error();
    // The message carries the number as the caller gave it, untrimmed, though the query used the
    // trimmed one.
    if (!*head) return makeError(QStringLiteral("单据[%1]不存在,可能已被删除!").arg(number), {}, ErrorKind::NotFound);
    DocumentRecord record{std::move(**head), {}};
    Result<QList<DocumentLine>> lines =
        rows::readLines(m_data, kind, QStringLiteral("select * from %1 where 单号=? order by 序号").arg(kind.lineTable),
                        {number.trimmed()});
    if (!lines) return lines.error();
    record.lines = std::move(lines).value();
    return record;
}

Result<QStringList> DocumentEngine::unapprovedNumbers(const DocumentKindInfo &kind)
{
    // a kind's hidden party (the till's walk-in customer) owns documents of another window
    if (!kind.hiddenParty.isEmpty())
        return m_data.column(QStringLiteral("select 单号 from %1 where 审核标志=0 and %2<>? order by 日期,时间,单号")
                                 .arg(kind.numberTable, kind.columns.partyName),
                             {kind.hiddenParty.toString()});
    // Without a hidden party every unapproved document of the kind is listed, oldest date and time
    // first, ties broken by 单号.
    return m_data.column(
        QStringLiteral("select 单号 from %1 where 审核标志=0 order by 日期,时间,单号").arg(kind.numberTable));
}

QStringList DocumentEngine::lookupSortColumns(const DocumentKindInfo &kind) const
{
    return lookupSortColumnsOf(kind);
}

Result<SqlStatement> DocumentEngine::lookupStatement(const DocumentKindInfo &kind, const LookupFilter &filter) const
{
    Result<QString> sortTerm = rows::lookupSortTerm(kind, filter.sortColumn);
    if (!sortTerm) return sortTerm.error();
    const QString party = kind.columns.partyCode.toString(), partyName = kind.columns.partyName.toString();
    // only the columns the kind's head has (a lending head has no 发票号码 or 附加说明)
    const QStringList &present = columnsOf(kind.numberTable);
    QStringList shown;
    // An entry such as lookupHeadExtras may hold several names joined by commas; each is split out
    // and kept only when the head table lists it, so a kind with an empty account or rounding
    // column adds nothing.
    for (const QString &c :
         {QStringLiteral("单号"), QStringLiteral("发票号"), QStringLiteral("货位"), party, partyName,
          QStringLiteral("数量合计"), QStringLiteral("金额合计"), QStringLiteral("审核标志"), QStringLiteral("日期"),
          QStringLiteral("时间"), QStringLiteral("操作员"), kind.lookupHeadExtras.toString(),
          kind.columns.account.toString(), kind.columns.rounding.toString(), QStringLiteral("摘要"),
          QStringLiteral("备注"), QStringLiteral("预发生款"), QStringLiteral("发票号码"), QStringLiteral("附加说明")})
        for (const QString &column : c.split(QLatin1Char(',')))
            if (present.contains(column)) shown << column;
    // The placeholders are numbered out of text order (%1 party code, %2 shown columns, %3 party
    // name, %4 table, %5 approved filter, %6 sort term, %7 hidden party). Only the like tests, the
    // dates and the hidden party carry a ?, so the bound values below must follow exactly that
    // order.
    const QString sql = QStringLiteral("select %2 from %4 where 日期>=? and 日期<=? and %1 like ? and %3 like ? and "
                                       "备注 like ?%5 and 单号 like ?%7 order by %6,单号")
                            .arg(party, shown.join(QLatin1Char(',')), partyName, kind.numberTable.toString(),
                                 filter.approvedOnly ? QStringLiteral(" and 审核标志=1") : QString(), *sortTerm,
                                 kind.hiddenParty.isEmpty() ? QString() : QStringLiteral(" and %1<>?").arg(partyName));
    // Dates are bound as trimmed text and compared as text, so they only bound correctly when
    // stored and given in the same fixed-width form.
    QVariantList values{filter.dateFrom.trimmed(),  filter.dateTo.trimmed(), likeTerm(filter.partyCode),
                        likeTerm(filter.partyName), likeTerm(filter.remark), likeTerm(filter.number)};
    if (!kind.hiddenParty.isEmpty()) values << kind.hiddenParty.toString();
    return SqlStatement{sql, values};
}

SqlStatement DocumentEngine::linesStatement(const DocumentKindInfo &kind, const QString &number) const
{
    // A kind's own lookupLines list replaces the default line columns entirely; the default fills
    // in the kind's renamed price and location columns.
    const QString columns = !kind.lookupLines.isEmpty()
                                ? kind.lookupLines.toString()
                                : QStringLiteral("序号,单号,品名,编码,单位,数量,金额,大单位,件数量,%1,进率,%2,%3")
                                      .arg(kind.columns.enteredPrice.toString(), kind.columns.price.toString(),
                                           kind.lineLocationColumn.toString());
    return {QStringLiteral("select %1 from %2 where 单号=? order by 序号").arg(columns, kind.lineTable.toString()),
            {number.trimmed()}};
}

const QStringList &DocumentEngine::columnsOf(QStringView table) const
{
    const QString name = table.toString();
    auto known = m_columns.find(name);
    // The first call for a table reads the catalogue; every later call returns the kept list, so a
    // table altered while the engine lives still shows its old columns.
    if (known == m_columns.end()) known = m_columns.insert(name, rows::tableColumns(m_data, table));
    return *known;
}

} // namespace inventory
