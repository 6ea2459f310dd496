/*
 * Runs the product import from sheet rows to stored rows. Rows laid out in the import's column
 * order are turned into ImportRows by the workbook fixture and passed to importProductRows. The
 * result is judged by the returned ImportSummary and by reading 商品, 类别, 库存 and each location's
 * stock table back. The fixture's category and product make new codes and autoids continue after
 * theirs, and they give the import's tidying of stored values an old row to mend. Two tests call
 * productImportRow alone to check how one row's text cells are read and refused.
 */
#include "masterdata/logic/ProductImport.h"
#include "masterdata/logic/ProductImportRow.h"

#include "ImportWorkbookFixture.h"
#include "MasterdataFixture.h"
#include "tests/support/TestServer.h"
#include <QRegularExpression>

using namespace masterdata;

namespace {

// A sheet row in the product import's column order.
QVariantList productRow(std::initializer_list<std::pair<const char *, QVariant>> cells)
{
    // Cells are placed at the index their display name has among the import's columns; any column
    // not named stays an invalid QVariant.
    const ImportKindInfo &kind = importKind(ImportKind::Products);
    QVariantList row(kind.columns.size());
    for (const auto &[display, value] : cells)
        row[kind.indexOf(QString::fromUtf8(display))] = value;
    return row;
}

} // namespace

// Categories up to autoid 7 and products up to autoid 40 exist; two locations with their stock tables.
class ProductImport : public MasterdataFixture {
  protected:
    void SetUp() override
    {
        MasterdataFixture::SetUp();
        // Category autoid 7 makes the next added category code 8. Product autoid 40 makes imported
        // products start at autoid 41. Its 保质期 and 生产日期 are neither a number nor a real date, so
        // the tidying has something to mend.
        db.exec(QStringLiteral("insert into 类别(autoid,编码,类名) values(7,'B7','其他')"));
        // a text in 积分 only where the column can hold one (SQLite); the server keeps the declared type
        db.exec(QStringLiteral("insert into 商品(autoid,编码,条码,品名,单位,保质期,生产日期,积分) "
                               "values(40,'B7S40','JSP','旧商品','个*1','半年','2026-02-30',%1)")
                    .arg(testserver::enabled() ? QStringLiteral("0") : QStringLiteral("'abc'")));
        // Each location brings a stock table of its own name, which stockRows counts next to 库存.
        db.addLocation(QStringLiteral("一号仓库"));
        db.addLocation(QStringLiteral("二号仓库"));
    }
    // A whole number joined into text reads "1.0" on SQLite and "1" on the server.
    static QString asJoinedText(QString sqliteText)
    {
        if (!testserver::enabled()) return sqliteText;
        // Matches digits ending in ".0" that start the text or follow a slash and are followed by
        // a slash or the end: "1.0" becomes "1" and "3.0" becomes "3", while "2.5" is left. The
        // slash before is captured and written back, and the one after is only looked at, so
        // neighbouring fields such as "/0.0/0.0" are both rewritten.
        static const QRegularExpression wholeNumber(QStringLiteral(R"((^|/)(\d+)\.0(?=/|$))"));
        return sqliteText.replace(wholeNumber, QStringLiteral("\\1\\2"));
    }
    // columns is spliced into the SQL text, so callers may pass a '/'-joined expression; the
    // single value found is read as text.
    QString product(const QString &code, const QString &columns)
    {
        return db.value(QStringLiteral("select %1 from 商品 where 编码=?").arg(columns), {code}).toString();
    }
    int stockRows(const QString &code)
    {
        // A product made by the import gets one row in 库存 and one in each location table, so 3
        // means whole and 0 means none of it stayed.
        int rows = 0;
        for (const char *table : {"库存", "一号仓库", "二号仓库"})
            rows += db.count(QString::fromUtf8(table), QStringLiteral("编码=?"), {code});
        return rows;
    }
    ImportRows sheet()
    {
        // The summary names index i as sheet row i+2, so index 6 is 第8行. Index 0 fills every
        // priced column under an existing category. Index 1 repeats its name and 规格 with another
        // unit. Indexes 2 and 4 both name the new 新品类. Index 3 is empty, 5 has no name, 6 has a 进价
        // that is no number, and 7 has no category.
        return workbooks.rowsOf(
            ImportKind::Products,
            {productRow({{"保质期", 180.0},
                         {"条形码", 6901234567890.0},
                         {"单位", QStringLiteral("箱子")},
                         {"规格", QStringLiteral("500ml")},
                         {"供应商", QStringLiteral("可口可乐公司")},
                         {"进价", 2.5},
                         {"批价", QStringLiteral("3")},
                         {"品名", QStringLiteral("可乐")},
                         {"生产日期", QStringLiteral("2026-01-05")},
                         {"售价", formulaCell(3.5)},
                         {"类别", QStringLiteral("饮料")}}),
             productRow(
                 {{"品名", QStringLiteral("可乐")}, {"规格", QStringLiteral("500ml")}, {"单位", QStringLiteral("瓶")}}),
             productRow({{"品名", QStringLiteral("可乐")},
                         {"规格", QStringLiteral("1L")},
                         {"单位", QStringLiteral("瓶")},
                         {"类别", QStringLiteral("新品类")}}),
             QVariantList(12),
             productRow({{"品名", QStringLiteral("雪碧")},
                         {"单位", QStringLiteral("瓶")},
                         {"类别", QStringLiteral("新品类")},
                         {"保质期", QStringLiteral("一年")},
                         {"生产日期", QStringLiteral("明天")},
                         {"积分", QStringLiteral("x")}}),
             productRow({{"单位", QStringLiteral("个")}, {"售价", 9.0}}),
             productRow(
                 {{"品名", QStringLiteral("芬达")}, {"单位", QStringLiteral("瓶")}, {"进价", QStringLiteral("贵")}}),
             productRow({{"品名", QStringLiteral("无类别")}, {"单位", QStringLiteral("瓶")}})});
    }
    // Turns QVariant rows into ImportRows: formula cells arrive as their value, and date-formatted
    // ones as date text.
    ImportWorkbooks workbooks;
};

TEST_F(ProductImport, CreatesOneUnitProductsWithCategoriesAndStockRows)
{
    const ImportSummary summary = importProductRows(db.data(), by, sheet());
    ASSERT_FALSE(summary.failure.has_value()) << summary.failure->message.toStdString();
    // Indexes 0, 2, 4 and 7 are inserted as autoids 41 to 44. The empty index 3 is counted
    // nowhere, and the existing, nameless and refused rows take no autoid, which is why 无类别 gets
    // S44.
    EXPECT_EQ(summary.inserted, 4);
    EXPECT_EQ(summary.existing, 1);    // the same name, size and shorthand
    EXPECT_EQ(summary.missingName, 1); // a unit but no name
    // Only index 6 is refused, for its 进价 贵. In the check on index 0 that follows, 品名 joins name
    // and 规格, and their shorthand goes to 条码. 箱子 gives 箱 in each unit column with a count of 1.
    // The supplier goes to 公司名, with its shorthand in 供应商. The bar code number lands in 备注 without
    // ".0", the text 批价 "3" becomes the number 3, and the formula 售价 becomes its value 3.5.
    EXPECT_EQ(summary.refused, QStringList{QStringLiteral("第8行: 进价[贵]不是数字")});

    // An existing category keeps its code; a new one is a leaf under the root numbered after autoid 7.
    EXPECT_EQ(
        product(QStringLiteral("B3S41"),
                QStringLiteral("条码||'/'||品名||'/'||大包装||'/'||换算数||'/'||柜组||'/'||小包装||'/'||单位||'/'||"
                               "供应商||'/'||公司名||'/'||备注||'/'||类别||'/'||进价||'/'||批价||'/'||售价||'/'||"
                               "保质期||'/'||生产日期||'/'||积分||'/'||淘汰否")),
        asJoinedText(
            QStringLiteral("KL500ml/可乐500ml/箱/箱/1箱/1.0/箱*1/KKKLGS/可口可乐公司/6901234567890/B3/2.5/3.0/3.5/"
                           "180/2026-01-05/0.0/否")));
    EXPECT_EQ(
        db.value(QStringLiteral("select 编码||'/'||未级标志||'/'||父项编码||'/'||层次码 from 类别 where 类名='新品类'"))
            .toString(),
        QStringLiteral("8/是/0/0"));
    // Indexes 2 and 4 both name 新品类; the later row finds the category the earlier one added.
    EXPECT_EQ(db.count(QStringLiteral("类别"), QStringLiteral("类名='新品类'")), 1);
    // The code is the category code 8, then "S", then autoid 42.
    EXPECT_EQ(product(QStringLiteral("8S42"), QStringLiteral("品名||'/'||条码||'/'||保质期")),
              QStringLiteral("可乐1L/KL1L/365")); // no 保质期 in the sheet
    // Index 4's 保质期 一年, 生产日期 明天 and 积分 x become 365, the fallback date and 0.
    EXPECT_EQ(product(QStringLiteral("8S43"), QStringLiteral("保质期||'/'||生产日期||'/'||积分")),
              asJoinedText(QStringLiteral("365/1899-12-30/0.0")));
    // Without a category the code is "S" and the autoid alone, and 类别 stays empty.
    EXPECT_EQ(product(QStringLiteral("S44"), QStringLiteral("品名||'/'||类别")), QStringLiteral("无类别/"));

    for (const char *code : {"B3S41", "8S42", "8S43", "S44"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(stockRows(QString::fromUtf8(code)), 3);
    }
    EXPECT_EQ(db.value(QStringLiteral("select 货位||'/'||数量||'/'||日期||'/'||组合库存 from 库存 where 编码='8S42'"))
                  .toString(),
              asJoinedText(QStringLiteral("库存/0.0/2026-03-15/0")));
    // The tidying covers every product, not only the imported ones.
    EXPECT_EQ(product(QStringLiteral("B7S40"), QStringLiteral("保质期||'/'||生产日期||'/'||积分")),
              asJoinedText(QStringLiteral("365/1899-12-30/0.0")));
    EXPECT_EQ(db.count(QStringLiteral("日志")), 0);
}

TEST_F(ProductImport, AFailingStockRowLeavesNoHalfProductAndKeepsTheRowsBefore)
{
    // The trigger aborts only the 二号仓库 row of 8S42 (index 2, sheet row 4); the checks below show
    // that its 商品 row and other stock rows are undone with it.
    db.exec(QStringLiteral("create temp trigger injected before insert on 二号仓库 when new.编码='8S42' "
                           "begin select raise(abort,'injected'); end"));
    const ImportSummary summary = importProductRows(db.data(), by, sheet());
    ASSERT_TRUE(summary.failure.has_value());
    EXPECT_TRUE(summary.failure->message.startsWith(QStringLiteral("第4行"))) << summary.failure->message.toStdString();
    // Only index 0 was inserted before the failure, and it keeps all three stock rows. 新品类 was
    // first named by the failing row, and it is gone with that row.
    EXPECT_EQ(summary.inserted, 1);
    EXPECT_EQ(stockRows(QStringLiteral("B3S41")), 3);
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("编码='8S42'")), 0);
    EXPECT_EQ(stockRows(QStringLiteral("8S42")), 0);
    EXPECT_EQ(db.count(QStringLiteral("类别"), QStringLiteral("类名='新品类'")), 0);
}

TEST_F(ProductImport, CancelKeepsWholeProductsOnly)
{
    int shown = 0;
    // The callback gets the count done so far and halts the import once it returns false, here at
    // 3. By then indexes 0 to 2 have given two kept products and one existing one.
    const ImportSummary summary = importProductRows(db.data(), by, sheet(), [&shown](int done, int) {
        shown = done;
        return done < 3;
    });
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(summary.inserted, 2);
    EXPECT_EQ(db.count(QStringLiteral("商品")), 3);
    EXPECT_EQ(db.count(QStringLiteral("库存")), 2); // the older product was made without stock rows
    EXPECT_EQ(db.count(QStringLiteral("一号仓库")), 2);
    EXPECT_EQ(db.count(QStringLiteral("二号仓库")), 2);
}

TEST_F(ProductImport, NeedsTheProductRight)
{
    // User 002 lacks the product right: the import is refused as a whole, and 商品 still holds only
    // B7S40.
    loginAs(QStringLiteral("002"));
    const ImportSummary summary = importProductRows(db.data(), by, sheet());
    ASSERT_TRUE(summary.failure.has_value());
    EXPECT_EQ(summary.failure->message, QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
    EXPECT_EQ(db.count(QStringLiteral("商品")), 1);
}

TEST(ProductImportRow, TheUnitKeepsItsFirstUnitAndAnEmptyShelfLifeIs365)
{
    struct Case {
        const char *unit, *shelfLife;
        const char *storedUnit, *storedShelfLife;
    };
    // 箱子 keeps its first unit 箱, PCS is stored as PC, kg stays as it is, and the spaces around 瓶
    // go. A 保质期 that is empty or 一年 becomes 365, while 0 stays 0.
    const Case cases[] = {
        {"箱子", "180", "箱", "180"}, {"kg", "", "kg", "365"},    {" 瓶 ", "一年", "瓶", "365"},
        {"PCS", "0", "PC", "0"},      {"𠀀个", "30", "𠀀", "30"}, // a character beyond the BMP stays whole
    };
    const ImportKindInfo &kind = importKind(ImportKind::Products);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        QStringList cells(kind.columns.size());
        cells[kind.indexOf(QStringLiteral("品名"))] = QStringLiteral("可乐");
        cells[kind.indexOf(QStringLiteral("单位"))] = QString::fromUtf8(c.unit);
        cells[kind.indexOf(QStringLiteral("保质期"))] = QString::fromUtf8(c.shelfLife);
        Result<ProductImportRow> row = productImportRow(cells);
        ASSERT_TRUE(row.ok());
        EXPECT_EQ(row->unit, QString::fromUtf8(c.storedUnit));
        EXPECT_EQ(row->shelfLife, QString::fromUtf8(c.storedShelfLife));
    }
}

// A unit the stored forms cannot hold (柜组 "15L" would read as 15 of L) is refused in words; the other rows go in.
TEST_F(ProductImport, AUnitWithADigitStarOrPointIsRefusedInWords)
{
    // The message for "2瓶" names only "2", the unit taken from its first character; "5L", "L*" and
    // ".L" are named whole.
    const ImportRows rows = workbooks.rowsOf(
        ImportKind::Products, {productRow({{"品名", QStringLiteral("矿泉水")}, {"单位", QStringLiteral("5L")}}),
                               productRow({{"品名", QStringLiteral("纯净水")}, {"单位", QStringLiteral("L*")}}),
                               productRow({{"品名", QStringLiteral("果汁")}, {"单位", QStringLiteral(".L")}}),
                               productRow({{"品名", QStringLiteral("酸奶")}, {"单位", QStringLiteral("2瓶")}}),
                               productRow({{"品名", QStringLiteral("牛奶")}, {"单位", QStringLiteral("L")}})});
    const ImportSummary summary = importProductRows(db.data(), by, rows);
    ASSERT_FALSE(summary.failure.has_value()) << summary.failure->message.toStdString();
    EXPECT_EQ(summary.refused, (QStringList{QStringLiteral("第2行: 单位名[5L]不能含有数字、\"*\"或\".\",请重新输入!"),
                                            QStringLiteral("第3行: 单位名[L*]不能含有数字、\"*\"或\".\",请重新输入!"),
                                            QStringLiteral("第4行: 单位名[.L]不能含有数字、\"*\"或\".\",请重新输入!"),
                                            QStringLiteral("第5行: 单位名[2]不能含有数字、\"*\"或\".\",请重新输入!")}));
    EXPECT_EQ(summary.inserted, 1);
    EXPECT_EQ(db.value(QStringLiteral("select 柜组||'/'||单位||'/'||换算数 from 商品 where 品名='牛奶'")).toString(),
              QStringLiteral("1L/L*1/L"));
}

// "瓶瓶" would store 瓶 as the large and the second unit: refused in words; a unit and its name ("箱子") go in.
TEST_F(ProductImport, AUnitCellNamingOneUnitTwiceIsRefusedInWords)
{
    const ImportRows rows = workbooks.rowsOf(
        ImportKind::Products, {productRow({{"品名", QStringLiteral("矿泉水")}, {"单位", QStringLiteral("瓶瓶")}}),
                               productRow({{"品名", QStringLiteral("纸巾")}, {"单位", QStringLiteral("箱子箱")}}),
                               productRow({{"品名", QStringLiteral("牛奶")}, {"单位", QStringLiteral("箱子")}})});
    const ImportSummary summary = importProductRows(db.data(), by, rows);
    ASSERT_FALSE(summary.failure.has_value()) << summary.failure->message.toStdString();
    // 瓶瓶 and 箱子箱 are refused, with the repeated unit named once; 箱子 alone counts as one unit.
    EXPECT_EQ(summary.refused,
              (QStringList{QStringLiteral("第2行: 单位[瓶]重复,一个商品的各个单位不能相同,请重新选择!"),
                           QStringLiteral("第3行: 单位[箱]重复,一个商品的各个单位不能相同,请重新选择!")}));
    EXPECT_EQ(summary.inserted, 1);
    EXPECT_EQ(db.value(QStringLiteral("select 柜组||'/'||单位||'/'||换算数 from 商品 where 品名='牛奶'")).toString(),
              QStringLiteral("1箱/箱*1/箱"));
}

TEST_F(ProductImport, AFormulaDateArrivesAsItsDate)
{
    // The first cell is formatted as a date and the second as a date with a time; rowsOf hands row
    // 0 over as date text.
    const ImportRows rows = workbooks.rowsOf(
        ImportKind::Products, {productRow({{"品名", QStringLiteral("公式日期")},
                                           {"单位", QStringLiteral("个")},
                                           {"生产日期", formulaCell(45293.0, QStringLiteral("yyyy-mm-dd"))}}),
                               productRow({{"品名", QStringLiteral("公式时刻")},
                                           {"单位", QStringLiteral("个")},
                                           {"生产日期", formulaCell(45293.75, QStringLiteral("yyyy/m/d h:mm"))}})});
    EXPECT_EQ(rows.rows[0].at(importKind(ImportKind::Products).indexOf(QStringLiteral("生产日期"))),
              QStringLiteral("2024-01-02"));
    const ImportSummary summary = importProductRows(db.data(), by, rows);
    ASSERT_FALSE(summary.failure.has_value());
    EXPECT_EQ(summary.inserted, 2);
    // Both rows store the same date text, so the time fraction .75 is dropped on the way in.
    EXPECT_EQ(db.data()
                  .column(QStringLiteral("select 生产日期 from 商品 where 品名 like '公式%' order by autoid"))
                  .valueOr({})
                  .join(QLatin1Char(',')),
              QStringLiteral("2024-01-02,2024-01-02"));
}

TEST_F(ProductImport, ACategoryIsFoundOrAddedOnceAcrossTransactions)
{
    // more rows than one transaction takes: a category added in the first is found again in the next
    QList<QVariantList> rows;
    // Even rows name 新品类 and odd rows the existing 其他 (B7), 125 of each, spread over more than one
    // transaction.
    for (int i = 0; i < 250; ++i)
        rows << productRow({{"品名", QStringLiteral("批量%1").arg(i)},
                            {"单位", QStringLiteral("瓶")},
                            {"类别", i % 2 ? QStringLiteral("其他") : QStringLiteral("新品类")}});
    const ImportSummary summary = importProductRows(db.data(), by, workbooks.rowsOf(ImportKind::Products, rows));
    ASSERT_FALSE(summary.failure.has_value()) << summary.failure->message.toStdString();
    EXPECT_EQ(summary.inserted, 250);
    EXPECT_EQ(db.count(QStringLiteral("类别"), QStringLiteral("类名='新品类'")), 1);
    const QString added = db.value(QStringLiteral("select 编码 from 类别 where 类名='新品类'")).toString();
    // Codes are the category code, "S" and the autoid, so the like pattern checks that each code
    // agrees with its 类别.
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("类别=? and 编码 like ?"), {added, added + "S%"}), 125);
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("类别='B7' and 编码 like 'B7S%'")), 125);
}

TEST_F(ProductImport, AFailingProductInALaterTransactionKeepsEveryProductBeforeIt)
{
    // the second transaction adds a category for its first product and fails at its thirtieth: the products of
    // both transactions before it stay, with the category they name
    QList<QVariantList> rows;
    // Row i gets autoid 41+i; rows 0 to 199 name 其他, and rows 200 to 249 name 新品类.
    for (int i = 0; i < 250; ++i)
        rows << productRow({{"品名", QStringLiteral("批量%1").arg(i)},
                            {"单位", QStringLiteral("瓶")},
                            {"类别", i < 200 ? QStringLiteral("其他") : QStringLiteral("新品类")}});
    // The trigger hits autoid 270, which is row index 229 and sheet row 231, so rows 0 to 228 are
    // the 229 products kept.
    db.exec(QStringLiteral("create temp trigger injected before insert on 一号仓库 when new.编码 like '%S270' "
                           "begin select raise(abort,'injected'); end"));
    const ImportSummary summary = importProductRows(db.data(), by, workbooks.rowsOf(ImportKind::Products, rows));
    ASSERT_TRUE(summary.failure.has_value());
    EXPECT_TRUE(summary.failure->message.startsWith(QStringLiteral("第231行")))
        << summary.failure->message.toStdString();
    EXPECT_EQ(summary.inserted, 229);
    EXPECT_EQ(db.count(QStringLiteral("商品")), 1 + 229);
    for (const char *table : {"库存", "一号仓库", "二号仓库"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(db.count(QString::fromUtf8(table)), 229);
    }
    // written again with the codes they had: the category after autoid 7, the products after autoid 40
    EXPECT_EQ(db.value(QStringLiteral("select 编码 from 类别 where 类名='新品类'")).toString(), QStringLiteral("8"));
    // Rows 200 to 228 are autoids 241 to 269: 29 products in category 8.
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("类别='8' and autoid between 241 and 269")), 29);
    EXPECT_EQ(product(QStringLiteral("8S241"), QStringLiteral("品名")), QStringLiteral("批量200"));
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("编码 like '%S270'")), 0);
}

TEST_F(ProductImport, TheTidyingMendsEveryStoredValueThatIsNoDateOrNumber)
{
    struct Case {
        const char *date, *shelfLife;
        const char *storedDate, *storedShelfLife;
    };
    // Real dates are kept, among them a leap day in a leap year and the year 99, but not year
    // 0000. 保质期 becomes 365 when it is empty, when it is text such as 十, or when it has 19 digits;
    // "1.5", " 7 ", "-3", "1e3" and the 15-digit value stay as written.
    const Case cases[] = {
        {"2024-02-29", "180", "2024-02-29", "180"},
        {"2023-02-29", "30", "1899-12-30", "30"},
        {"2026-13-01", "1.5", "1899-12-30", "1.5"},
        {"0000-01-01", " 7 ", "1899-12-30", " 7 "},
        {"2026-1-05", "-3", "1899-12-30", "-3"},
        {"2026/01/05", "", "1899-12-30", "365"},
        {"20260105", "1e3", "1899-12-30", "1e3"},
        {"2026-01-05 08:00", "十", "1899-12-30", "365"},
        {"", "9999999999999999999", "1899-12-30", "365"},
        {"0099-12-31", "123456789012345", "0099-12-31", "123456789012345"},
    };
    // Ten products at autoids 101 to 110 are coded T101 to T110. Importing the sheet tidies them
    // too, and id is reset below so the check visits the same codes.
    int id = 100;
    for (const Case &c : cases)
        db.exec(QStringLiteral(
                    "insert into 商品(autoid,编码,条码,品名,单位,保质期,生产日期) values(?,?,'X','旧','个*1',?,?)"),
                {++id, QStringLiteral("T%1").arg(id), QString::fromUtf8(c.shelfLife), QString::fromUtf8(c.date)});
    const ImportSummary summary = importProductRows(db.data(), by, sheet());
    ASSERT_FALSE(summary.failure.has_value()) << summary.failure->message.toStdString();
    id = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(product(QStringLiteral("T%1").arg(++id), QStringLiteral("生产日期||'/'||保质期||'/'||积分")),
                  asJoinedText(QStringLiteral("%1/%2/0.0")
                                   .arg(QString::fromUtf8(c.storedDate), QString::fromUtf8(c.storedShelfLife))));
    }
}

TEST(ProductImportRow, NumbersOutOfTheEditorsRangeAreRefused)
{
    // Each case puts one bad number next to a valid name and unit. Prices and 积分 may not be
    // negative, and 售价 may not pass 100000000 either way. A negative 保质期 is refused as not a
    // number, and one above 99999 as out of range.
    const struct {
        const char *column, *text, *message;
    } cases[] = {
        {"进价", "-1", "[进价]必须是不小于0的数字,请重新输入!"},
        {"售价", "1000000000", "售价超出允许的范围(绝对值不能超过100000000)!"},
        {"批价", "-0.5", "[批价]必须是不小于0的数字,请重新输入!"},
        {"积分", "-3", "[积分]必须是不小于0的数字,请重新输入!"},
        {"保质期", "-30", "[保质期]只能输入数字,请重新输入!"},
        {"保质期", "1000000", "[保质期]超出允许的范围(不能超过99999天)!"},
    };
    const ImportKindInfo &kind = importKind(ImportKind::Products);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        QStringList cells(kind.columns.size());
        cells[kind.indexOf(QStringLiteral("品名"))] = QStringLiteral("可乐");
        cells[kind.indexOf(QStringLiteral("单位"))] = QStringLiteral("瓶");
        cells[kind.indexOf(QString::fromUtf8(c.column))] = QString::fromUtf8(c.text);
        Result<ProductImportRow> row = productImportRow(cells);
        ASSERT_FALSE(row.ok());
        EXPECT_EQ(row.error().message, QString::fromUtf8(c.message));
    }
}
