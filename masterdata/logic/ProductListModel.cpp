#include "masterdata/logic/ProductListModel.h"

#include "foundation/logic/database/Schema.h"

#include <QSqlRecord>

ProductListModel::ProductListModel(QObject *parent) : SqlListModel(parent)
{
    setMoneyColumns({QStringLiteral("进价"), QStringLiteral("批价"), QStringLiteral("售价"), QStringLiteral("价格一"),
                     QStringLiteral("价格二"), QStringLiteral("价格三"), QStringLiteral("价格四"),
                     QStringLiteral("价格五"), QStringLiteral("价格六"), QStringLiteral("价格七"),
                     QStringLiteral("价格八"), QStringLiteral("价格九"), QStringLiteral("价格十")});
    setSortKey(QStringLiteral("品名"), QStringLiteral("品名键"));
}

Result<void> ProductListModel::load(Tdata &data, const SqlStatement &statement)
{
    // names another program or tool changed meanwhile sort by their own keys again
    if (Result<void> keys = schema::refreshSortKeys(data); !keys) return keys;
    Result<void> done = SqlListModel::load(data, statement.sql, statement.values);
    if (done) m_statement = statement;
    return done;
}

QVariant ProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return SqlListModel::headerData(section, orientation, role);
    const QString field = record().fieldName(section);
    if (field == QStringLiteral("条码")) return QStringLiteral("速记码");
    if (field == QStringLiteral("品名")) return QStringLiteral("品名+规格");
    if (field == QStringLiteral("备注")) return QStringLiteral("条形码");
    return field;
}
