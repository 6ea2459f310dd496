/*
 * Exercises the party-record logic against a TestDatabase. It covers box validation with
 * checkedPartyValues, the insert-or-update choice of plannedPartySave, the insert, update and
 * delete functions with the 日志 rows they write, and search statements. It also covers customer
 * deletion with its 客户售价 rows, sort and print statements, and the rendered customer list. The
 * helper boxes builds the text of every field box in table order, so kTables can drive the four
 * tables through the same steps. Each case builds a fresh Fixture, so no rows or 日志 entries carry
 * over between cases.
 */
#include "masterdata/logic/PartyRecords.h"
#include "masterdata/logic/CustomerRecords.h"
#include "masterdata/logic/PartyPrint.h"
#include "masterdata/logic/PartyTables.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportRenderer.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

// Box texts in field order: code, name, then the given column values.
QStringList boxes(const PartyTable &t, const QString &code, const QString &name,
                  const QHash<QString, QString> &more = {})
{
    // Walks t.fields in order so the list lines up index for index with the boxes the logic
    // expects. Field 0 takes the code and t.nameField takes the name. A field with choices and no
    // given value takes its first choice, so choice fields are never left empty; any other field
    // stays empty. Example: for fields code, name, a choice field with choices {批价, 售价} and one
    // plain column, boxes(t, "K1", "甲") gives {"K1", "甲", "批价", ""}.
    QStringList texts;
    for (int i = 0; i < t.fields.size(); ++i) {
        const QString column = t.fields.at(i).column;
        if (i == 0)
            texts << code;
        else if (i == t.nameField)
            texts << name;
        else if (more.contains(column))
            texts << more.value(column);
        else if (!t.fields.at(i).choices.isEmpty())
            texts << t.fields.at(i).choices.first();
        else
            texts << QString();
    }
    return texts;
}

// Counts every 日志 row; the tests compare it with a running total after each write.
int logRows(TestDatabase &db)
{
    return db.count(QStringLiteral("日志"));
}

// One row of kTables; table is an accessor function returning the table description, so each case
// reaches its table the same way.
struct TableCase {
    const char *name;
    const PartyTable &(*table)();
    const char *editedColumn;     // a column the update changes
    const char *refusingDocument; // a statement that makes the row undeletable (code, name bound), or null
    bool logs;                    // whether saves and deletes write 日志 rows
};

// locations and salesmen have no refusingDocument, so the refusal step is skipped for them;
// locations have logs false, so every 日志 count for them stays 0.
const TableCase kTables[] = {
    {"customers", customerTable, "联系人", "insert into 销售主(单号,客户编码,客户名称) values('X1',?,?)", true},
    {"suppliers", supplierTable, "联系人", "insert into 进货主(单号,供应商,公司名) values('J1',?,?)", true},
    {"locations", locationTable, "管理人员", nullptr, false},
    {"salesmen", salesmanTable, "手机", nullptr, true},
};

struct Fixture {
    TestDatabase db;
    Fixture()
    {
        // The operator's right list includes 客户资料打印, which startPartyPrint checks below; P1 is the
        // product code the 客户售价 inserts use.
        db.addOperator(QStringLiteral("001"), QStringLiteral("张三"),
                       {QStringLiteral("客户资料打印"), QStringLiteral("客户资料查询"),
                        QStringLiteral("供应商信息管理"), QStringLiteral("仓库货位增加")});
        db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
    }
    // Operator passed to every write; its number matches the operator added above, and the print
    // test changes it to 999 to lose the right.
    OperatorContext by{QStringLiteral("001"), QStringLiteral("张三")};
};

} // namespace

TEST(PartyRecords, InsertUpdateRefuseAndDeletePerTable)
{
    for (const TableCase &c : kTables) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const PartyTable &t = c.table();
        const QString edited = QString::fromUtf8(c.editedColumn);

        // Refused: a required box empty.
        Result<QStringList> empty = checkedPartyValues(t, boxes(t, QStringLiteral(" "), QStringLiteral("甲")));
        // A code of a single blank counts as empty, so trimming happens before the required check
        // and the table's requiredMessage comes back.
        ASSERT_FALSE(empty.ok());
        EXPECT_EQ(empty.error().message, t.requiredMessage);

        // Insert, trimmed.
        Result<QStringList> values = checkedPartyValues(t, boxes(t, QStringLiteral(" K1 "), QStringLiteral("甲 ")));
        // The boxes hold " K1 " and "甲 "; the count below looks for exactly K1 and 甲, so the saved
        // values must be trimmed.
        ASSERT_TRUE(values.ok());
        // Insert is planned because no K1 row exists yet in this fresh database.
        ASSERT_EQ(*plannedPartySave(f.db.data(), t, *values), PartySave::Insert);
        ASSERT_TRUE(insertPartyRecord(f.db.data(), f.by, t, *values).ok());
        EXPECT_EQ(f.db.count(t.table,
                             t.codeColumn() + QStringLiteral("='K1' and ") + t.nameColumn() + QStringLiteral("='甲'")),
                  1);
        EXPECT_EQ(logRows(f.db), c.logs ? 1 : 0);

        // The same code again is an update (asked by the window), changing the other columns.
        const QStringList changed = *checkedPartyValues(
            t, boxes(t, QStringLiteral("K1"), QStringLiteral("甲"), {{edited, QStringLiteral("新值")}}));
        // Same code K1 now exists, so the plan switches to Update and the row count stays 1.
        ASSERT_EQ(*plannedPartySave(f.db.data(), t, changed), PartySave::Update);
        ASSERT_TRUE(updatePartyRecord(f.db.data(), f.by, t, changed).ok());
        EXPECT_EQ(f.db.value(QStringLiteral("select %1 from %2 where %3='K1'").arg(edited, t.table, t.codeColumn()))
                      .toString(),
                  QStringLiteral("新值"));
        EXPECT_EQ(f.db.count(t.table), 1);
        // For logging tables the update adds a second 日志 row.
        EXPECT_EQ(logRows(f.db), c.logs ? 2 : 0);

        // Undeletable while a document names it: nothing deleted, nothing logged.
        if (c.refusingDocument) {
            // Code and name are bound in that order to the two placeholders of refusingDocument.
            f.db.exec(QString::fromUtf8(c.refusingDocument), {QStringLiteral("K1"), QStringLiteral("甲")});
            Result<void> refused = deletePartyRecord(f.db.data(), f.by, t, QStringLiteral("K1"), QStringLiteral("甲"));
            ASSERT_FALSE(refused.ok());
            EXPECT_FALSE(refused.error().message.isEmpty());
            EXPECT_EQ(f.db.count(t.table), 1);
            // Still 2: a refused delete writes no 日志 row.
            EXPECT_EQ(logRows(f.db), 2);
            // Both document tables are emptied whichever one the case filled, so the delete below
            // is no longer blocked.
            f.db.exec(QStringLiteral("delete from 销售主"));
            f.db.exec(QStringLiteral("delete from 进货主"));
        }
        ASSERT_TRUE(deletePartyRecord(f.db.data(), f.by, t, QStringLiteral("K1"), QStringLiteral("甲")).ok());
        EXPECT_EQ(f.db.count(t.table), 0);
        // The successful delete writes the third 日志 row for logging tables.
        EXPECT_EQ(logRows(f.db), c.logs ? 3 : 0);
    }
}

TEST(PartyRecords, SearchTermsMatchQuotesAndPercentLiterally)
{
    for (const TableCase &c : kTables) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const PartyTable &t = c.table();
        const QString column = QString::fromUtf8(c.editedColumn);
        // Index of the edited column among the boxes; only that box carries the search text.
        const int field = t.fieldColumns().indexOf(column);
        // A1 and A3 differ only by the quote, A2 and A4 only by % against 百; if the quote or %
        // were read as SQL, the wrong rows would match or the query would fail.
        for (const auto &[code, text] : {std::pair{"A1", "O'Neil 商行"}, std::pair{"A2", "百分%商店"},
                                         std::pair{"A3", "ONeil 商行"}, std::pair{"A4", "百分百商店"}})
            ASSERT_TRUE(insertPartyRecord(f.db.data(), f.by, t,
                                          *checkedPartyValues(t, boxes(t, code, QStringLiteral("名") + code,
                                                                       {{column, QString::fromUtf8(text)}})))
                            .ok());
        const struct {
            const char *text;
            QStringList codes;
        } searches[] = {{"'", {"A1"}}, {"%", {"A2"}}, {"", {"A1", "A2", "A3", "A4"}}, {"_", {}}};
        for (const auto &s : searches) {
            SCOPED_TRACE(s.text);
            // Every other box is an empty string and so adds no filter.
            QStringList texts(t.fields.size());
            texts[field] = QString::fromUtf8(s.text);
            const SqlStatement q = partySearchStatement(t, texts);
            // Ordering by code lets the found list be compared element by element with codes.
            Result<QSqlQuery> rows = f.db.data().run(q.sql + QStringLiteral(" order by ") + t.codeColumn(), q.values);
            ASSERT_TRUE(rows.ok());
            QStringList found;
            while (rows.value().next())
                found << rows.value().value(t.codeColumn()).toString();
            EXPECT_EQ(found, s.codes);
        }
    }
}

TEST(PartyRecords, FailedWriteLeavesNeitherRowNorLog)
{
    Fixture f;
    const PartyTable &t = supplierTable();
    // The temp trigger aborts every insert into 供应商, making the row write fail inside
    // insertPartyRecord.
    f.db.exec(QStringLiteral(
        "create temp trigger fail_insert before insert on 供应商 begin select raise(abort,'injected'); end"));
    Result<void> failed = insertPartyRecord(
        f.db.data(), f.by, t, *checkedPartyValues(t, boxes(t, QStringLiteral("S1"), QStringLiteral("乙"))));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, QStringLiteral("保存失败！"));
    EXPECT_EQ(f.db.count(QStringLiteral("供应商")), 0);
    // No 日志 row may survive the failed insert, so a log write made during the same save must not
    // be kept on failure.
    EXPECT_EQ(logRows(f.db), 0);
}

// record and prices choose what deleteCustomer removes. Each case starts with one customer, one
// 客户售价 row and an empty 日志. logs counts one row per part deleted, so both gives 2. Choosing
// nothing returns the error and leaves everything in place.
TEST(CustomerRecords, DeleteDialogChoices)
{
    const struct {
        const char *name;
        bool record, prices;
        int customersLeft, pricesLeft, logs;
        const char *error;
    } cases[] = {
        {"nothing chosen", false, false, 1, 1, 0, "请选择要删除的项目!"},
        {"record only", true, false, 0, 1, 1, nullptr},
        {"last prices only", false, true, 1, 0, 1, nullptr},
        {"both", true, true, 0, 0, 2, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const PartyTable &t = customerTable();
        ASSERT_TRUE(insertPartyRecord(f.db.data(), f.by, t,
                                      *checkedPartyValues(t, boxes(t, QStringLiteral("C1"), QStringLiteral("丙"))))
                        .ok());
        // Clears the insert's 日志 row so the count reflects only the deletion.
        f.db.exec(QStringLiteral("delete from 日志"));
        f.db.exec(QStringLiteral("insert into 客户售价(商品编码,客户编码,最近售价) values('P1','C1',2.5)"));
        Result<void> done =
            deleteCustomer(f.db.data(), f.by, QStringLiteral("C1"), QStringLiteral("丙"), c.record, c.prices);
        EXPECT_EQ(done.ok(), c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(done.error().message, QString::fromUtf8(c.error));
        }
        EXPECT_EQ(f.db.count(QStringLiteral("客户")), c.customersLeft);
        EXPECT_EQ(f.db.count(QStringLiteral("客户售价")), c.pricesLeft);
        EXPECT_EQ(logRows(f.db), c.logs);
    }
}

TEST(CustomerRecords, SoldToCustomerKeepsRowButPricesCanGo)
{
    Fixture f;
    const PartyTable &t = customerTable();
    ASSERT_TRUE(insertPartyRecord(f.db.data(), f.by, t,
                                  *checkedPartyValues(t, boxes(t, QStringLiteral("C1"), QStringLiteral("丙"))))
                    .ok());
    f.db.exec(QStringLiteral("insert into 销售主(单号,客户编码,客户名称) values('X1','C1','丙')"));
    f.db.exec(QStringLiteral("insert into 客户售价(商品编码,客户编码,最近售价) values('P1','C1',2.5)"));
    // A 销售主 row with the same code and name blocks the delete. With both flags set, the price row
    // also stays (count 1 below), so the check runs before anything is removed.
    Result<void> both = deleteCustomer(f.db.data(), f.by, QStringLiteral("C1"), QStringLiteral("丙"), true, true);
    ASSERT_FALSE(both.ok());
    EXPECT_EQ(both.error().message, QStringLiteral("已经销售过商品给此顾客，资料不能删除！"));
    EXPECT_EQ(f.db.count(QStringLiteral("客户售价")), 1);
    // Sales under the same code but another name do not protect the row.
    f.db.exec(QStringLiteral("update 销售主 set 客户名称='旧名'"));
    EXPECT_TRUE(deleteCustomer(f.db.data(), f.by, QStringLiteral("C1"), QStringLiteral("丙"), true, false).ok());
}

TEST(CustomerRecords, DeleteFindsTheRowByCodeAndReportsSuccessOnlyWhenItWent)
{
    Fixture f;
    // A name stored with a trailing blank: the code still finds the row.
    f.db.exec(QStringLiteral("insert into 客户(编码,公司名) values('C1','丙 ')"));
    ASSERT_TRUE(deleteCustomer(f.db.data(), f.by, QStringLiteral("C1"), QStringLiteral("丙"), true, false).ok());
    EXPECT_EQ(f.db.count(QStringLiteral("客户")), 0);

    // The row another program deleted: no success, nothing logged.
    f.db.exec(QStringLiteral("delete from 日志"));
    // The row is already gone; deleteCustomer must report 删除失败！ rather than success, and log
    // nothing.
    Result<void> gone = deleteCustomer(f.db.data(), f.by, QStringLiteral("C1"), QStringLiteral("丙"), true, false);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().message, QStringLiteral("删除失败！"));
    EXPECT_EQ(logRows(f.db), 0);
}

TEST(CustomerRecords, SortAndPrintStatements)
{
    Fixture f;
    // A column text carrying a second statement after ';' is refused rather than built into the
    // sort SQL.
    EXPECT_FALSE(customerSortStatement(QStringLiteral("公司名;drop table 客户"), false).ok());
    Result<SqlStatement> byDay = customerSortStatement(QStringLiteral("结账日"), true);
    ASSERT_TRUE(byDay.ok());
    EXPECT_TRUE(f.db.data().run(byDay->sql).ok());

    // Printing needs the right and writes a 一般 log row; the rows follow the last search.
    ASSERT_TRUE(startPartyPrint(f.db.data(), f.by, customerPrint()).ok());
    EXPECT_EQ(f.db.value(QStringLiteral("select 性质 from 日志")).toString(), QStringLiteral("一般"));
    // With operator 999, the customer print is refused, while the supplier print still starts for
    // the same operator.
    f.by.number = QStringLiteral("999");
    EXPECT_FALSE(startPartyPrint(f.db.data(), f.by, customerPrint()).ok());
    EXPECT_TRUE(startPartyPrint(f.db.data(), f.by, supplierPrint()).ok());
    // A search with one box text "x"; the print statement is run both without a condition and with
    // this search, with its bound values.
    const SqlStatement search = partySearchCondition(customerTable(), {QStringLiteral("x")});
    for (const SqlStatement &s : {partyPrintStatement(customerPrint(), customerTable(), std::nullopt),
                                  partyPrintStatement(customerPrint(), customerTable(), search)})
        EXPECT_TRUE(f.db.data().run(s.sql, s.values).ok()) << s.sql.toStdString();
}

// The customer list prints a long address and e-mail address whole: the row grows, nothing is cut.
TEST(CustomerRecords, TheListPrintShowsLongAddressesAndMailWhole)
{
    Fixture f;
    // Long values whose whole text must fit in their cells.
    const QString address = QStringLiteral("浙江省杭州市西湖区文三路五百五十三号华星科技大厦十二楼");
    const QString mail = QStringLiteral("purchasing.department@xihu-huaxing-example.com");
    f.db.exec(
        QStringLiteral("insert into 客户(编码,公司名,联系人,电话一,邮件地址) values('K9','华星超市','王','%1','%2')")
            .arg(address, mail));
    // No search condition, so the list holds every customer, K9 included.
    const SqlStatement rows = partyPrintStatement(customerPrint(), customerTable(), std::nullopt);
    Result<ReportDataSet> header = companyHeaderDataSet(f.db.data());
    Result<ReportDataSet> list =
        ReportDataSet::fromStatement(QStringLiteral("list"), f.db.data(), rows.sql, rows.values);
    ASSERT_TRUE(header.ok() && list.ok());
    Report report;
    report.setTitle(customerPrint().title);
    report.addDataSet(*header);
    report.addDataSet(*list);
    // The master name matches the name given to the list data set above.
    report.setMasterDataSet(QStringLiteral("list"));
    // The template is loaded from the source tree, relative to this file, not from the build's
    // program folder.
    ASSERT_TRUE(report
                    .loadFromFile(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() +
                                  QStringLiteral("/../../apps/program/qmfrf/") + customerPrint().templateFile)
                    .ok());
    Result<ReportDocument> document = report.prepare();
    ASSERT_TRUE(document.ok()) << document.error().message.toStdString();
    // Counts text items holding exactly the address or mail; 2 means each appears whole in a
    // single cell.
    int cells = 0;
    for (const ReportItem &item : document->pages.at(0).items) {
        if (item.kind != ReportItem::Kind::Text || (item.text != address && item.text != mail)) continue;
        ++cells;
        // The text wrapped to the cell's width must fit the cell's height, with 0.05 allowed for
        // rounding.
        EXPECT_LE(reportTextHeight(item.text, item.font, item.rect.width(), true), item.rect.height() + 0.05)
            << item.text.toStdString() << " is cut in a cell of " << item.rect.width() << " mm";
    }
    EXPECT_EQ(cells, 2);
    // Saves the rendered first page as a picture named khzl_report.
    keepPicture(renderReportPage(*document, 0, 100), QStringLiteral("khzl_report"));
}
