#include "tests/support/TestDatabase.h"

#include "foundation/logic/documents/WarehouseStock.h"
#include "foundation/logic/operators/PasswordHash.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

bool createSchemaDatabase(const QString &file)
{
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return false;
    }
    Tdata data;
    return data.open(file).ok();
}

TestDatabase::TestDatabase()
{
    EXPECT_TRUE(createSchemaDatabase(file()));
    Result<void> opened = m_data.open(file());
    EXPECT_TRUE(opened.ok()) << (opened ? QString() : opened.error().detail).toStdString();
}

TestDatabase::~TestDatabase()
{
    m_data.close();
}

void TestDatabase::exec(const QString &sql, const QVariantList &values)
{
    Result<QSqlQuery> done = m_data.run(sql, values);
    ASSERT_TRUE(done.ok()) << (done ? QString() : done.error().detail).toStdString();
}

QVariant TestDatabase::value(const QString &sql, const QVariantList &values)
{
    Result<QVariant> v = m_data.scalar(sql, values);
    EXPECT_TRUE(v.ok()) << (v ? QString() : v.error().detail).toStdString();
    return v ? *v : QVariant();
}

int TestDatabase::count(const QString &table, const QString &where, const QVariantList &values)
{
    QString sql = QStringLiteral("select count(*) from \"%1\"").arg(table);
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where;
    return value(sql, values).toInt();
}

void TestDatabase::addOperator(const QString &number, const QString &name, const QStringList &rights,
                               const QString &password)
{
    exec(QStringLiteral("insert into 权限密码(工号,姓名,密码,级别) values(?,?,?,'经理')"),
         {number, name, hashPassword(password).valueOr(QString())});
    for (const QString &right : rights)
        exec(QStringLiteral("update 权限密码 set \"%1\"='1' where 工号=?").arg(right), {number});
}

void TestDatabase::addProduct(const QString &code, const QString &name, double purchasePrice, const QString &ratios,
                              const QString &units, double packSize)
{
    exec(QStringLiteral("insert into 商品(编码,品名,进价,柜组,换算数,小包装,淘汰否) values(?,?,?,?,?,?,'否')"),
         {code, name, purchasePrice, ratios, units, packSize});
    exec(QStringLiteral("insert into 库存(编码,数量,金额) values(?,0,0)"), {code});
}

void TestDatabase::addLocation(const QString &name)
{
    exec(QStringLiteral("insert into 货位(货位名称) values(?)"), {name});
    Result<void> made = MaintainWarehouseStockTable(m_data, StockTableMode::Create, name);
    ASSERT_TRUE(made.ok()) << made.error().message.toStdString();
    Result<void> filled = MaintainWarehouseStockTable(m_data, StockTableMode::Fill, name);
    ASSERT_TRUE(filled.ok()) << filled.error().message.toStdString();
}
