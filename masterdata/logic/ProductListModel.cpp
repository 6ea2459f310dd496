/*
 * Provides the product list's rows to the grid. It formats the price columns, 上限, 下限 and 小包装 as
 * grouped numbers, renames three column titles and passes everything else to SqlListModel. After
 * every model reset, readFormats builds a per-column list of prefix and decimals from the current
 * record. data then looks up each cell's column in that list. load refreshes the sort keys before
 * it runs the statement, and it keeps the statement only when loading succeeds.
 */
#include "masterdata/logic/ProductListModel.h"

#include "foundation/logic/database/Schema.h"

#include <QHash>
#include <QLocale>
#include <QSqlRecord>

#include <cmath>

ProductListModel::ProductListModel(QObject *parent) : SqlListModel(parent)
{
    setMoneyColumns({QStringLiteral("进价"), QStringLiteral("批价"), QStringLiteral("售价"), QStringLiteral("价格一"),
                     QStringLiteral("价格二"), QStringLiteral("价格三"), QStringLiteral("价格四"),
                     QStringLiteral("价格五"), QStringLiteral("价格六"), QStringLiteral("价格七"),
                     QStringLiteral("价格八"), QStringLiteral("价格九"), QStringLiteral("价格十")});
    setSortKey(QStringLiteral("品名"), QStringLiteral("品名键"));
    // The loaded statement decides the columns, so the formats are rebuilt after each reset to
    // match the new record.
    connect(this, &QAbstractItemModel::modelReset, this, &ProductListModel::readFormats);
}

void ProductListModel::readFormats()
{
    // The table is built once and shared. A column name missing from it gets the default Shown,
    // whose decimals of -1 leave the column unformatted.
    static const QHash<QString, Shown> formats = [] {
        QHash<QString, Shown> f;
        for (const char *price : {"进价", "批价", "售价", "价格一", "价格二", "价格三", "价格四", "价格五", "价格六",
                                  "价格七", "价格八", "价格九", "价格十"})
            f.insert(QString::fromUtf8(price), {QStringLiteral("￥"), 2});
        f.insert(QStringLiteral("上限"), {{}, 1});
        f.insert(QStringLiteral("下限"), {{}, 1});
        f.insert(QStringLiteral("小包装"), {{}, 2});
        return f;
    }();
    // The list is rebuilt in record order, so index.column() picks the format of that column.
    m_formats.clear();
    const QSqlRecord columns = record();
    for (int c = 0; c < columns.count(); ++c)
        m_formats << formats.value(columns.fieldName(c));
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index, or a column past the end of the list, gets the default Shown and falls
    // through to the base model.
    const Shown shown = index.isValid() ? m_formats.value(index.column()) : Shown{};
    if (shown.decimals < 0 || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return SqlListModel::data(index, role);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The raw EditRole value is read so the number is formatted here, not taken from text that is
    // already displayed.
    const QVariant raw = SqlListModel::data(index, Qt::EditRole);
    // A null cell stays null and shows empty rather than as a formatted zero.
    if (raw.isNull()) return raw;
    const double value = raw.toDouble();
    // The English/United States locale always groups with "," and uses "." for decimals, whatever
    // the system locale.
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    // The sign goes before the prefix. For example, -1234.5 in 进价 is shown as "-￥1,234.50".
    return QString(value < 0 ? QStringLiteral("-") : QString()) + shown.prefix +
           grouped.toString(std::abs(value), 'f', shown.decimals);
}

Result<void> ProductListModel::load(Tdata &data, const SqlStatement &statement)
{
    // names another program or tool changed meanwhile sort by their own keys again
    if (Result<void> keys = schema::refreshSortKeys(data); !keys) return keys;
    Result<void> done = SqlListModel::load(data, statement.sql, statement.values);
    // The statement is kept only on success, so statement() always names the rows that were
    // actually loaded.
    if (done) m_statement = statement;
    return done;
}

QVariant ProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return SqlListModel::headerData(section, orientation, role);
    // The titles come from the loaded record's field names. 条码 holds the shorthand and 备注 the
    // barcode, so the list shows them under those meanings.
    const QString field = record().fieldName(section);
    if (field == QStringLiteral("条码")) return QStringLiteral("速记码");
    if (field == QStringLiteral("品名")) return QStringLiteral("品名+规格");
    if (field == QStringLiteral("备注")) return QStringLiteral("条形码");
    return field;
}
