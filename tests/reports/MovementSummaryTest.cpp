/*
 * Checks the movement summary job, which sums approved document lines of each movement kind into
 * that kind's quantity and amount columns, one row per product. The fixture writes, for every kind
 * in movementKinds(), three documents for A (approved in 一号库, approved in 一号库二区, saved), plus a
 * sale of retired B and a negative return of Z. Tests run the job through runReport and read cells
 * by field name. The last test rebuilds six per-kind SQL views joined to 商品 and compares all 15
 * cells of each row as text.
 */
#include "reports/logic/MovementSummary.h"

#include "tests/reports/ReportsFixture.h"

#include <QSqlQuery>

using namespace reports;

namespace {

// Per kind: an approved document in 一号库 and one in 一号库二区 for A, a saved one; B (retired) sold only;
// Z returned with a negative quantity only.
class MovementSummary : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addProduct(QStringLiteral("A"), QStringLiteral("甲货"));
        db.addProduct(QStringLiteral("B"), QStringLiteral("乙货"));
        db.addProduct(QStringLiteral("Z"), QStringLiteral("丙货"));
        db.exec(QStringLiteral("update 商品 set 类别='C1' where 编码='A'"));
        db.exec(QStringLiteral("update 商品 set 类别='C2',淘汰否='是' where 编码='B'"));
        int n = 0;
        for (const MovementKind &k : movementKinds()) {
            ++n;
            // n numbers the kinds from 1 so that document numbers stay unique across kinds, and
            // the quantity differs by kind. For kind 2 it writes N21 (2 units, amount 20), N22 and
            // N23.
            document(k, n * 10 + 1, 1, QStringLiteral("一号库"), QStringLiteral("A"), n, n * 10);
            document(k, n * 10 + 2, 1, QStringLiteral("一号库二区"), QStringLiteral("A"), 100, 1000);
            // A saved document (审核标志 0) with 50 units, which no total may include.
            document(k, n * 10 + 3, 0, QStringLiteral("一号库"), QStringLiteral("A"), 50, 50);
        }
        // Kind index 2 holds the 销售 columns, kind index 1 the 采购退货 columns, as the totals checked
        // below show.
        document(movementKinds()[2], 91, 1, QStringLiteral("一号库"), QStringLiteral("B"), 2, 20);
        document(movementKinds()[1], 92, 1, QStringLiteral("一号库"), QStringLiteral("Z"), -1, -10);
    }
    void document(const MovementKind &k, int number, int approved, const QString &place, const QString &code,
                  double quantity, double amount)
    {
        const QString no = QStringLiteral("N%1").arg(number);
        insertRow(db, k.header,
                  {{QStringLiteral("单号"), no},
                   {QStringLiteral("日期"), QStringLiteral("2026-03-10")},
                   {QStringLiteral("审核标志"), approved}});
        insertRow(db, k.lines,
                  {{QStringLiteral("单号"), no},
                   {QStringLiteral("编码"), code},
                   {QStringLiteral("品名"), db.value(QStringLiteral("select 品名 from 商品 where 编码=?"), {code})},
                   {k.warehouseColumn, place},
                   {QStringLiteral("数量"), quantity},
                   {QStringLiteral("金额"), amount}});
    }
    // The filter fields are from, to, warehouse text and product-name text, in that order.
    MovementFilter filter(const QString &place, const QString &name = {}) const
    {
        return {QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), place, name};
    }
    QStringList allColumns() const
    {
        QStringList f;
        for (const ReportColumn &c : movementColumns())
            f << c.field;
        return f;
    }
    TestDatabase db;
};

// Numeric values are written with up to 15 significant digits, so results from the views and from
// the job compare as equal text whatever numeric type each returns. For example 1030.0 becomes
// "1030". A null becomes an empty cell.
QString cellText(const QVariant &v)
{
    if (v.isNull()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && v.typeId() != QMetaType::QString ? QString::number(d, 'g', 15) : v.toString();
}

} // namespace

TEST_F(MovementSummary, SumsEachKindInItsOwnColumns)
{
    // "一号库二区" is not contained in "一号库", so only each kind's second document (100 units, amount
    // 1000) counts.
    const ReportRows rows = runReport(db, movementJob(filter(QStringLiteral("一号库二区"))));
    ASSERT_EQ(rowTexts(rows, {QStringLiteral("编码")}), QStringList{QStringLiteral("A")});
    int n = 0;
    for (const MovementKind &k : movementKinds()) {
        SCOPED_TRACE(k.quantityName.toStdString());
        ++n;
        EXPECT_DOUBLE_EQ(rows.number(0, rows.columnOf(k.quantityName)), 100) << "saved documents are ignored";
        EXPECT_DOUBLE_EQ(rows.number(0, rows.columnOf(k.amountName)), 1000);
    }
}

TEST_F(MovementSummary, AWarehouseNameMatchesEveryNameContainingIt)
{
    const ReportRows rows = runReport(db, movementJob(filter(QStringLiteral("一号库"))));
    // "一号库" is contained in both warehouse names. So A's 采购退货 total is 2 + 100 = 102, and its 销售
    // totals are 3 + 100 = 103 and 30 + 1000 = 1030.
    EXPECT_EQ(rowTexts(rows, {QStringLiteral("编码"), QStringLiteral("采购退货数量"), QStringLiteral("销售数量"),
                              QStringLiteral("销售金额")}),
              (QStringList{QStringLiteral("A|102|103|1030"), QStringLiteral("B||2|20")}))
        << "retired B counts, with empty cells where it did not move; Z moved no positive quantity";
    EXPECT_EQ(rowTexts(runReport(db, movementJob(filter({}, QStringLiteral("乙")))), {QStringLiteral("编码")}),
              QStringList{QStringLiteral("B")})
        << "the product-name box limits a run by the boxes";
}

TEST_F(MovementSummary, ACategoryRunTakesExactlyThatCategoryAndIgnoresTheNameBox)
{
    const MovementFilter f = filter({}, QStringLiteral("乙"));
    // C1 is A's category, so the name box text "乙", which would pick B, has no effect here.
    const ReportRows exact = runReport(db, *movementCategoryJob(db.data(), f, QStringLiteral("C1")));
    EXPECT_EQ(rowTexts(exact, {QStringLiteral("编码")}), QStringList{QStringLiteral("A")});
    EXPECT_EQ(rowTexts(exact, {QStringLiteral("商品.淘汰否")}), QStringList{QStringLiteral("否")})
        << "every column of the product follows";
    // With an empty category both products that moved appear. Z stays out because its only
    // movement is negative.
    EXPECT_EQ(rowTexts(runReport(db, *movementCategoryJob(db.data(), f, QString())), {QStringLiteral("编码")}),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(MovementSummary, EqualsTheSixViewsItReplaces)
{
    const QStringList viewNames{QStringLiteral("input_view"),     QStringLiteral("returninput_view"),
                                QStringLiteral("sell_view"),      QStringLiteral("sell_view1"),
                                QStringLiteral("Othersell_view"), QStringLiteral("Othersell_view1")};
    QString joins, columns;
    for (int i = 0; i < viewNames.size(); ++i) {
        const MovementKind &k = movementKinds()[i];
        // Each view sums one kind's approved lines whose warehouse contains 一号库 within March. The
        // pattern '%%' accepts every name.
        db.exec(QStringLiteral("create view %1 as select 编码,sum(数量) as %2,sum(金额) as %3 from %4,%5 where "
                               "%4.单号=%5.单号 and %6 like '%一号库%' and %4.审核标志='1' and 日期>='2026-03-01' "
                               "and 日期<='2026-03-31' and 品名 like '%%'  group by 编码")
                    .arg(viewNames[i], k.quantityName, k.amountName, k.header, k.lines, k.warehouseColumn));
        columns += QStringLiteral(",%1.%2,%1.%3").arg(viewNames[i], k.quantityName, k.amountName);
        joins += QStringLiteral(" left join %1 on 商品.编码=%1.编码").arg(viewNames[i]);
    }
    // The outer query keeps products that have any positive total, ordered by 编码. That gives 3
    // product columns plus 6 kinds × 2 = 15 columns, matching the loops below.
    Result<QSqlQuery> q = db.data().read(
        QStringLiteral(
            "select * from (select 商品.编码,商品.单位,商品.品名%1 from 商品 %2) as 结果表 where 采购进货数量>0 "
            "or 采购退货数量>0 or 销售数量>0 or 销售退货数量>0 or 其它出库数量>0 or 其它入库数量>0 order by 编码")
            .arg(columns, joins));
    ASSERT_TRUE(q);
    QStringList fromViews;
    for (QSqlQuery query = std::move(q).value(); query.next();) {
        QStringList cells;
        for (int c = 0; c < 15; ++c)
            cells << cellText(query.value(c));
        fromViews << cells.join(QLatin1Char('|'));
    }
    const ReportRows rows = runReport(db, movementJob(filter(QStringLiteral("一号库"))));
    QStringList ours;
    for (qint64 r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 15; ++c)
            cells << cellText(rows.value(r, c));
        ours << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(ours, fromViews);
    // A and B are the only rows.
    EXPECT_EQ(ours.size(), 2);
}
