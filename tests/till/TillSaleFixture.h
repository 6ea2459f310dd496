#pragma once

#include "foundation/logic/operators/OperatorContext.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

// A line as the till saves it: 数量 already in smallest units.
struct SavedLine {
    QString code;
    QString unit; // 大单位
    double pieces = 1;
    double quantity = 1;
    double amount = 0;
    QString location = QStringLiteral("门店"); // 出货仓库
};

// A set with the till's location 门店, the account 现金 (balance 100), product P1 (进价 2.5, units 箱/盒/个,
// 24 in a 箱, 6 in a 盒, 100 in stock everywhere, 库存2 included), P2 (进价 4, 10 in stock, no 库存2 row) and
// member 8801 (王芳, balance 50, 10 points); the cashier 002 may use the till (password "1").
struct TillSaleFixture {
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 30, 0))};
    TestDatabase db;
    OperatorContext cashier{QStringLiteral("002"), QStringLiteral("李收银")};

    TillSaleFixture()
    {
        db.addOperator(cashier.number, cashier.name, {QStringLiteral("POS前台销售")}, QStringLiteral("1"));
        db.addProduct(QStringLiteral("P1"), QStringLiteral("矿泉水"), 2.5, QStringLiteral("1箱*4盒*6个"),
                      QStringLiteral("箱盒个"), 24);
        db.exec(QStringLiteral("update 商品 set 单位='个',大包装='箱',积分=10 where 编码='P1'"));
        db.addProduct(QStringLiteral("P2"), QStringLiteral("面包"), 4);
        db.addLocation(QStringLiteral("门店"));
        db.exec(QStringLiteral("update 库存 set 数量=100,金额=250 where 编码='P1'"));
        db.exec(QStringLiteral("update 库存 set 数量=10,金额=40 where 编码='P2'"));
        db.exec(QStringLiteral("update \"门店\" set 数量=100,金额=250 where 编码='P1'"));
        db.exec(QStringLiteral("update \"门店\" set 数量=10,金额=40 where 编码='P2'"));
        db.exec(QStringLiteral("insert into 库存2(编码,数量,金额) values('P1',100,250)"));
        db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',100,100)"));
        db.exec(QStringLiteral("insert into 会员(卡号,持卡人姓名,电话,购物目的,邮编,会员售价) "
                               "values('8801','王芳','1390000',50,10,'金卡折扣')"));
    }

    // Saves an unapproved till sale as the till screen does.
    void saveSale(const QString &number, const QList<SavedLine> &lines, const QString &card = QString(),
                  const QString &cashierName = QStringLiteral("李收银"),
                  const QString &date = QStringLiteral("2026-03-14"), const QString &time = QStringLiteral("10:29:00"))
    {
        double total = 0;
        int row = 1;
        for (const SavedLine &l : lines) {
            db.exec(QStringLiteral("insert into 销售子(序号,单号,编码,品名,单位,数量,金额,大单位,件数量,出货仓库) "
                                   "values(?,?,?,'',?,?,?,?,?,?)"),
                    {row++, number, l.code, l.unit, l.quantity, l.amount, l.unit, l.pieces, l.location});
            total += l.amount;
        }
        db.exec(
            QStringLiteral("insert into 销售主(单号,发票号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员,摘要) "
                           "values(?,?,'SCPOS01','商场POS直接客户',?,0,?,?,?,'销售')"),
            {number, card, total, date, time, cashierName});
    }

    // Every row of the tables a payment writes, as text, for "nothing changed" checks.
    QString snapshot()
    {
        QString out;
        for (const char *table : {"销售主", "现金明细表", "银行帐户表", "会员", "门店", "库存", "库存2", "库存3",
                                  "销售应收款表", "销售收款表"}) {
            QSqlQuery q(db.data().database());
            EXPECT_TRUE(q.exec(QStringLiteral("select * from \"%1\" order by 1,2").arg(QString::fromUtf8(table))));
            out += QString::fromUtf8(table) + QLatin1Char(':');
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                out += cells.join(QLatin1Char('|')) + QLatin1Char(';');
            }
            out += QLatin1Char('\n');
        }
        return out;
    }

    double number(const QString &sql, const QVariantList &values = {}) { return db.value(sql, values).toDouble(); }
    QString text(const QString &sql, const QVariantList &values = {}) { return db.value(sql, values).toString(); }
};
