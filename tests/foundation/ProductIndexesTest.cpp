#include "foundation/logic/database/Schema.h"
#include "foundation/logic/products/ProductSearch.h"

#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The search as it was written before the substring index: every row tested.
const QString kPlainSearch = QStringLiteral(
    "select 编码,条码,品名,批价,售价,进价,单位 from 商品 where 淘汰否='否' and (条码 like ? escape '\\' or 品名 like ? "
    "escape '\\' or 编码 like ? escape '\\' or 备注=?) order by 条码||''");

// Each row's values with their types: the search reads its rows whole, the plain statement through a query.
template <typename Rows> QStringList rowsOf(Rows query)
{
    QStringList rows;
    while (query.next()) {
        QStringList cells;
        for (int c = 0; c < 7; ++c) {
            const QVariant v = query.value(c);
            cells << QString::fromUtf8(v.metaType().name()) + (v.isNull() ? QStringLiteral("=null") : QString()) +
                         QLatin1Char(':') + v.toString();
        }
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort(); // rows of one 条码 may come in either order
    return rows;
}

QStringList searched(TestDatabase &db, const QString &text)
{
    Result<ReadRows> q = SearchProducts(db.data(), text);
    EXPECT_TRUE(q.ok()) << qPrintable(q.ok() ? QString() : q.error().detail);
    return q ? rowsOf(std::move(q).value()) : QStringList();
}

QStringList plain(TestDatabase &db, const QString &text)
{
    const QString pattern = containsPattern(text.trimmed());
    Result<QSqlQuery> q = db.data().run(kPlainSearch, {pattern, pattern, pattern, text});
    EXPECT_TRUE(q.ok());
    return q ? rowsOf(std::move(q).value()) : QStringList();
}

void addProducts(TestDatabase &db)
{
    db.exec(QStringLiteral("insert into 商品(编码,条码,品名,备注,淘汰否,类别) values"
                           "('B1S1','KSFLC','康师傅绿茶500ml','6901234','否','B1'),"
                           "('B1S2','TYLC','统一绿茶','6901235','否','B1'),"
                           "('B1S3','TYLCX','统一绿茶(箱)','6901236','是','B1'),"
                           "('B2S4','BFB','100%纯果汁','6901237','否','B2'),"
                           "('B2S5','AB_C','下划线_商品','6901238','否','B2'),"
                           "('B2S6','abc','小写abc商品','ABC','否','B2'),"
                           "('B3S7','QQ','喆犇鑫淼','6901239','否','B3'),"
                           "('B3S8','GREEK','Ελληνικά αβγ','6901240','否','B3'),"
                           "('B3S9','\"Q\"','引号\"商品\"','6901241','否',''),"
                           "('B3S10','SP','空 格 商品','6901242','否',''),"
                           "('B4S11','İZMİR','İzmir Straße 绿茶','6901243','否','B4'),"
                           "('B4S12','ＡＢＣ１','全角ＡＢＣ绿茶饮料','6901244','否','B4')"));
}

const char *const kTexts[] = {"",       " ",        "绿",     "绿茶",   "统一绿",     "统一绿茶", "康师傅绿茶500ML",
                              "500ml",  "TYL",      "tyl",    "%",      "_",          "%纯",      "0%纯",
                              "B_C",    "_商品",    "abc",    "ABC",    "AbC",        "6901234",  " 6901",
                              "690123", "B1S",      "b1s1",   "喆犇鑫", "犇",         "ΑΒΓ",      "αβγ",
                              "\"Q\"",  "\"商品\"", "空 格",  " 统一 ", "无此商品",   "\\",       "'",
                              "***",    "a\"b",     "B3S10",  "İzm",    "izm",        "STRASSE",  "straße",
                              "Straß",  "ＡＢＣ",   "ａｂｃ", "abc绿",  "ＡＢＣ绿茶", "茶饮料",   "e 绿茶",
                              "绿茶饮"};

void expectThePlainStatementsRows(TestDatabase &db)
{
    addProducts(db);
    db.exec(QStringLiteral("update 商品 set 批价=12.5,售价=3,进价=0.1,单位='瓶' where 编码 in ('B1S1','B4S12')"));
    for (const char *t : kTexts) {
        const QString text = QString::fromUtf8(t);
        SCOPED_TRACE(t);
        EXPECT_EQ(searched(db, text), plain(db, text));
    }
    EXPECT_EQ(searched(db, QStringLiteral("统一绿茶")).size(), 1); // the retired one is not found
    EXPECT_EQ(searched(db, QStringLiteral("abc")).size(), 1);      // 备注 'ABC' equals only the text itself
}

} // namespace

TEST(ProductSearchIndex, FindsExactlyThePlainStatementsRows)
{
    TestDatabase db;
    expectThePlainStatementsRows(db);
}

// A server database of a UTF-8 ctype (a shop's) counts Chinese and other letters as word characters: its trigram
// indexes then serve those texts, and case folding beyond ASCII takes part in choosing the rows.
TEST(ProductSearchIndex, FindsExactlyThePlainStatementsRowsWhereTheServerIndexesChinese)
{
    SERVER_ONLY();
    TestDatabase db(QStringLiteral("C.UTF-8"));
    expectThePlainStatementsRows(db);
}

TEST(ProductSearchIndex, AServerOfAUtf8CtypeFindsAChineseNameThroughItsTrigramIndex)
{
    SERVER_ONLY();
    // served: the index gives only the rows holding the text; not served ('C': no trigram in Chinese), the whole
    // index is read and every row rechecked
    for (const auto &[ctype, served] : {std::pair{"C.UTF-8", true}, std::pair{"C", false}}) {
        SCOPED_TRACE(ctype);
        TestDatabase db{QString::fromUtf8(ctype)};
        addProducts(db);
        const SqlStatement s = productSearchStatement(db.data().dialect(), QStringLiteral("统一绿茶"));
        QString sql = s.sql;
        for (const QVariant &v : s.values)
            sql.replace(sql.indexOf(QLatin1Char('?')), 1,
                        QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                            QLatin1Char('\''));
        QSqlQuery q(db.data().database());
        // a dozen rows: the planner would read them all whatever the indexes
        ASSERT_TRUE(q.exec(QStringLiteral("set enable_seqscan = off")));
        ASSERT_TRUE(q.exec(QStringLiteral("explain (analyze, costs off, timing off, summary off) ") + sql));
        QString plan;
        while (q.next())
            plan += q.value(0).toString() + QLatin1Char('\n');
        static const QRegularExpression nameIndex(
            QStringLiteral(R"(Bitmap Index Scan on "ix_商品_品名_trgm" \(actual rows=(\d+))"));
        const QRegularExpressionMatch scanned = nameIndex.match(plan);
        ASSERT_TRUE(scanned.hasMatch()) << qPrintable(plan);
        // the two products named 统一绿茶…, or all twelve
        EXPECT_EQ(scanned.captured(1).toInt(), served ? 2 : 12) << qPrintable(plan);
        EXPECT_EQ(plan.contains(QStringLiteral("Rows Removed by Index Recheck")), !served) << qPrintable(plan);
    }
}

TEST(ProductSearchIndex, FollowsEveryWriteToProducts)
{
    TestDatabase db;
    addProducts(db);
    db.exec(QStringLiteral("update 商品 set 品名='新名字绿茶' where 编码='B1S1'"));
    db.exec(QStringLiteral("update 商品 set 条码='XYZW' where 编码='B2S4'"));
    db.exec(QStringLiteral("update 商品 set 编码='B9S99' where 编码='B2S5'"));
    db.exec(QStringLiteral("delete from 商品 where 编码='B1S2'"));
    db.exec(QStringLiteral("insert into 商品(编码,条码,品名,淘汰否) values('B9S100','NEW','新来的绿茶','否')"));
    db.exec(QStringLiteral("update 商品 set 淘汰否='否' where 编码='B1S3'"));
    for (const char *t : {"康师傅", "新名字", "绿茶", "统一绿茶", "XYZ", "BFB", "B9S", "B2S5", "新来的", "统一绿"}) {
        const QString text = QString::fromUtf8(t);
        SCOPED_TRACE(t);
        EXPECT_EQ(searched(db, text), plain(db, text));
    }
    EXPECT_EQ(searched(db, QStringLiteral("新名字")).size(), 1);
    EXPECT_EQ(searched(db, QStringLiteral("统一绿茶")).size(), 1); // B1S2 gone, B1S3 active again
}

namespace {

// A set just upgraded at its opening: every product kept, the counts right, the index whole and kept in step by
// one trigger each (a step run again makes nothing twice).
void expectUpgradedInStep(TestDatabase &db)
{
    EXPECT_EQ(db.count(QStringLiteral("商品")), 12);
    EXPECT_EQ(db.value(QStringLiteral("select 数量 from 商品类别计数 where 类别='B2'")).toInt(), 3);
    for (const char *t : {"统一绿茶", "康师傅绿", "TYL", "B3S", "绿茶饮"})
        EXPECT_EQ(searched(db, QString::fromUtf8(t)), plain(db, QString::fromUtf8(t))) << t;
    EXPECT_EQ(searched(db, QStringLiteral("康师傅绿")).size(), 1);
    db.exec(
        QStringLiteral("insert into 商品(编码,条码,品名,淘汰否,类别) values('B2S13','NEW','新来的绿茶','否','B2')"));
    db.exec(QStringLiteral("update 商品 set 品名='康师傅红茶' where 编码='B1S1'"));
    EXPECT_EQ(db.value(QStringLiteral("select 数量 from 商品类别计数 where 类别='B2'")).toInt(), 4);
    for (const char *t : {"新来的", "康师傅绿", "康师傅红"})
        EXPECT_EQ(searched(db, QString::fromUtf8(t)), plain(db, QString::fromUtf8(t))) << t;
    EXPECT_EQ(searched(db, QStringLiteral("新来的")).size(), 1);
}

} // namespace

TEST(ProductSearchIndex, SetMadeBeforeTheIndexGetsItOnOpening)
{
    SQLITE_ONLY();
    // 5: a set that has the names' sort keys but not the index; 6: a set that has the index and the counts
    for (int version : {3, 5, 6}) {
        SCOPED_TRACE(version);
        TestDatabase db;
        addProducts(db);
        // as a set of the earlier version: no substring index, no counts
        if (version < 6)
            for (const char *sql :
                 {"drop trigger 商品_trigram_增", "drop trigger 商品_trigram_删", "drop trigger 商品_trigram_改",
                  "drop table 商品_trigram", "delete from 商品类别计数"})
                db.exec(QString::fromUtf8(sql));
        db.exec(QStringLiteral("pragma user_version=%1").arg(version));
        const QString file = db.file();
        db.data().close();
        ASSERT_TRUE(db.data().open(file).ok());
        EXPECT_EQ(db.value(QStringLiteral("pragma user_version")).toInt(), schema::currentVersion());
        expectUpgradedInStep(db);
    }
}

// The substring index damaged since the set was last open (its entries deleted by FTS5's delete-all, or pages of it
// lost), whatever did it: the next opening finds it by FTS5's own check and makes it again from the rows, and the
// search finds exactly the plain statement's rows.
TEST(ProductSearchIndex, AnIndexDamagedSinceIsMadeAgainFromTheRowsAtTheSetsOpening)
{
    SQLITE_ONLY();
    for (const char *damage : {"insert into 商品_trigram(商品_trigram) values('delete-all')",
                               "delete from 商品_trigram_data where id > 10"}) {
        SCOPED_TRACE(damage);
        TestDatabase db;
        addProducts(db);
        db.exec(QString::fromUtf8(damage));
        const QString file = db.file();
        db.data().close();
        ASSERT_TRUE(db.data().open(file).ok());
        for (const char *text : {"绿茶5", "统一绿", "纯果汁"}) {
            const QString t = QString::fromUtf8(text);
            EXPECT_FALSE(plain(db, t).isEmpty()) << text;
            EXPECT_EQ(searched(db, t), plain(db, t)) << text;
        }
    }
}

TEST(ProductSearchIndex, ServerIndexesKeepNoPendingList)
{
    SERVER_ONLY();
    TestDatabase db{QStringLiteral("C.UTF-8")};
    const QString fastUpdateOff = QStringLiteral(
        "select count(*) from pg_class where relname like 'ix_商品_%_trgm' and 'fastupdate=off' = any(reloptions)");
    EXPECT_EQ(db.value(fastUpdateOff).toInt(), 3);
    // a set of version 6 whose index was made with a pending list: at its opening the index is changed, its
    // pending entries merged
    db.exec(QStringLiteral("alter index ix_商品_品名_trgm reset (fastupdate)"));
    addProducts(db);
    db.exec(QStringLiteral("delete from storeledger_schema"));
    db.exec(db.data().dialect().writeVersion(6));
    db.data().close();
    ASSERT_TRUE(db.data().open(db.source()).ok());
    EXPECT_EQ(db.value(db.data().dialect().readVersion()).toInt(), schema::currentVersion());
    EXPECT_EQ(db.value(fastUpdateOff).toInt(), 3);
    expectUpgradedInStep(db);
}
