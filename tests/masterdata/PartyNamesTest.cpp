/*
 * Tests the rules that tie a customer or supplier to its name. A delete is refused while debt rows
 * under the name still owe. A rename carries the new name into that party's documents within one
 * transaction. No two parties of one side may share a name, even when two programs save at once.
 * The Parties fixture builds a TestDatabase with one operator and offers helpers that insert raw
 * parties and debt rows and rename through updatePartyRecord. In the race test the second program
 * runs in a std::async thread on its own Tdata connection, while the first holds an open
 * TransactionScope.
 */
#include "masterdata/logic/PartyNames.h"
#include "masterdata/logic/CustomerRecords.h"
#include "masterdata/logic/ExcelImportRun.h"
#include "masterdata/logic/PartyRecords.h"
#include "masterdata/logic/PartyTables.h"

#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "tests/support/RowsText.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace masterdata;

namespace {

// Each instance owns a fresh database, so every loop case starts from empty tables. The operator
// in `by` is registered with the two rights the saves in these tests need.
struct Parties {
    TestDatabase db;
    OperatorContext by{QStringLiteral("001"), QStringLiteral("张三")};
    Parties()
    {
        db.addOperator(by.number, by.name, {QStringLiteral("客户资料查询"), QStringLiteral("供应商信息管理")});
    }

    void party(const PartyTable &t, const QString &code, const QString &name)
    {
        // Writes straight into the table without any name checks. This lets tests set up states a
        // save would refuse, such as a name with a trailing blank or one name on two parties.
        db.exec(QStringLiteral("insert into %1(编码,公司名) values(?,?)").arg(t.table), {code, name});
    }
    // An open row (or a settled one, owed 0) of the side's debt table, for the document.
    void debt(const PartyTable &t, const QString &name, const QString &document, double owed)
    {
        // The side is told by comparing addresses with customerTable(), so `t` must be the
        // reference that function returns, not a copy.
        const bool customers = &t == &customerTable();
        // Picks the side's debt table and its name and amount columns. The document column is what
        // the rename and delete tests use to tell whose bill a debt row belongs to.
        db.exec(QStringLiteral("insert into %1(处理单据,%2,%3) values(?,?,?)")
                    .arg(customers ? QStringLiteral("销售应收款表") : QStringLiteral("采购应付款表"),
                         customers ? QStringLiteral("客户名称") : QStringLiteral("供应商"),
                         customers ? QStringLiteral("欠款") : QStringLiteral("还欠进货款")),
                {document, name, owed});
    }
    Result<void> rename(const PartyTable &t, const QString &code, const QString &name)
    {
        // Goes through the normal save path, so a rename is checked for name clashes and carried
        // to the documents just as a user's save would be.
        return updatePartyRecord(db.data(), by, t, boxes(t, code, name));
    }
    // The boxes of a save: the code, the name and the first choice of each list.
    static QStringList boxes(const PartyTable &t, const QString &code, const QString &name)
    {
        QStringList texts(t.fields.size());
        texts[0] = code;
        texts[t.nameField] = name;
        // Runs after the code and name are set. Any field offering choices gets its first choice,
        // so a list field is never left empty.
        for (int i = 0; i < t.fields.size(); ++i)
            if (!t.fields.at(i).choices.isEmpty()) texts[i] = t.fields.at(i).choices.first();
        return texts;
    }
};

// Which of the three save paths the second program uses to write the contested name.
enum class NameWriter { NewParty, Rename, Import };

// What a second program's save of a name came to: stored, or refused with these words.
struct SecondSave {
    bool landed = false;
    QString words;
};

// A second program on the set gives party K8 (new), K2 (renamed) or a sheet row the name.
SecondSave saveFromSecondProgram(const DataSource &source, const OperatorContext &by, const PartyTable &t,
                                 ImportKind importing, NameWriter writer, const QString &name)
{
    // A separate Tdata opened from the same source gives the second program its own connection and
    // transaction. That is why it has to wait for the first program's lock.
    Tdata data;
    // A failed open comes back as not landed, with the open error's detail as the words, so the
    // caller's comparison shows why.
    if (Result<void> opened = data.open(source); !opened) return {false, opened.error().detail};
    if (writer == NameWriter::Import) {
        const ImportKindInfo &kind = importKind(importing);
        // This is one sheet row with only the key column filled, holding the contested name. The
        // expected import refusal begins with 第2行, matching the 2 passed alongside the row.
        QStringList cells(kind.columns.size());
        cells[kind.indexOf(kind.keySource)] = name;
        const ImportSummary done = importPartyRows(data, by, kind, {kind.displayNames(), {cells}, {2}});
        // Landed means at least one row was inserted. The words are the failure message if there
        // was one; otherwise they are the first refused-row message, or empty when there was none.
        return {done.inserted > 0, done.failure ? done.failure->message : done.refused.value(0)};
    }
    const QStringList values =
        Parties::boxes(t, writer == NameWriter::NewParty ? QStringLiteral("K8") : QStringLiteral("K2"), name);
    Result<void> saved = writer == NameWriter::NewParty ? insertPartyRecord(data, by, t, values)
                                                        : updatePartyRecord(data, by, t, values);
    return {saved.ok(), saved ? QString() : saved.error().message};
}

// Returns once the second program waits for a lock the first one holds, or is done. On the server such a wait
// shows as an advisory lock not granted; SQLite makes a second writer wait at its begin, where it cannot be seen,
// and either way it begins only after the first has committed.
void untilWaitingOrDone(const Tdata &first, const std::future<SecondSave> &second)
{
    if (!first.dialect().isServer()) return;
    const QString waiting =
        QStringLiteral("select count(*) from pg_locks where locktype='advisory' and not granted "
                       "and database=(select oid from pg_database where datname=current_database())");
    // Polls without blocking. The loop ends when the second program is done, for instance if it
    // failed before needing a lock, or when any advisory lock in this database is waiting. A wait
    // by any other session in the same database would also end it.
    while (second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        Result<QVariant> waiters = first.scalar(waiting);
        // An ASSERT inside a void helper only returns from the helper, so the caller still goes on
        // to commit.
        ASSERT_TRUE(waiters.ok()) << waiters.error().detail.toStdString();
        if (waiters->toInt() > 0) return;
        std::this_thread::yield();
    }
}

} // namespace

// The refusal must start with the count of rows still owing and their sum to two decimals. The
// customer rows 1000.1 and 1775 give 2 rows totalling 2775.10. The supplier rows -9 and 0 give 1
// row of -9.00, so a negative amount counts as open and zero does not.
TEST(PartyDelete, RefusedWhileAnOpenDebtRowRemainsWithItsAmountInWords)
{
    const struct {
        const char *name;
        const PartyTable &(*table)();
        const char *party;
        double owed[2]; // two rows; a third, settled row never refuses
        const char *words;
    } cases[] = {
        {"a customer owing",
         customerTable,
         "城东便利店",
         {1000.1, 1775},
         "此客户还有 2 笔未结清的欠款，合计 2775.10 元"},
        {"a supplier's credit", supplierTable, "清泉纸品厂", {-9, 0}, "此供应商还有 1 笔未结清的欠款，合计 -9.00 元"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Parties p;
        const PartyTable &t = c.table();
        const QString name = QString::fromUtf8(c.party);
        p.party(t, QStringLiteral("K1"), name);
        p.debt(t, name, QStringLiteral("D1"), c.owed[0]);
        p.debt(t, name, QStringLiteral("D2"), c.owed[1]);
        p.debt(t, name, QStringLiteral("D3"), 0);

        Result<void> refused = deletePartyRecord(p.db.data(), p.by, t, QStringLiteral("K1"), name);
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.error().message.startsWith(QString::fromUtf8(c.words)))
            << refused.error().message.toStdString();
        EXPECT_EQ(p.db.count(t.table), 1);
        // For customers, the dialog-level deleteCustomer must refuse with exactly the same words
        // as deletePartyRecord.
        if (&t == &customerTable()) {
            Result<void> dialog = deleteCustomer(p.db.data(), p.by, QStringLiteral("K1"), name, true, false);
            ASSERT_FALSE(dialog.ok());
            EXPECT_EQ(dialog.error().message, refused.error().message);
        }

        // settled: the party goes
        p.db.exec(QStringLiteral("update 销售应收款表 set 欠款=0"));
        p.db.exec(QStringLiteral("update 采购应付款表 set 还欠进货款=0"));
        ASSERT_TRUE(deletePartyRecord(p.db.data(), p.by, t, QStringLiteral("K1"), name).ok());
        EXPECT_EQ(p.db.count(t.table), 0);
    }
}

// The fixture gives a customer and a supplier documents of every kind that carries a party name.
// It also adds rows that must not move: the POS sale belonging to another customer, together with
// its debt row, and product P2. P2 carries the same company name as G1's product but a different
// supplier code, G9.
TEST(PartyRename, CarriesTheNameToEveryRowOfThePartyInOneTransaction)
{
    Parties p;
    const PartyTable &customers = customerTable(), &suppliers = supplierTable();
    p.party(customers, QStringLiteral("K1"), QStringLiteral("城东便利店"));
    p.party(customers, QStringLiteral("SCPOS01"), QStringLiteral("商场POS直接客户"));
    p.party(suppliers, QStringLiteral("G1"), QStringLiteral("红星批发"));
    p.db.exec(QStringLiteral("insert into 销售主(单号,客户编码,客户名称) values('X1','K1','城东便利店'),"
                             "('POS1','SCPOS01','商场POS直接客户')"));
    p.db.exec(QStringLiteral("insert into 客户订单主(单号,客户编码,客户名称) values('DD1','K1','城东便利店')"));
    p.debt(customers, QStringLiteral("城东便利店"), QStringLiteral("X1"), 5);
    p.debt(customers, QStringLiteral("城东便利店"), QStringLiteral("ysk1"), 3); // entered by hand
    p.debt(customers, QStringLiteral("城东便利店"), QStringLiteral("POS1"), 0); // a till member of that name
    p.db.exec(QStringLiteral("insert into 销售收款表(收款单编码,客户名称,处理单号) values('SK1','城东便利店','X1')"));
    p.db.exec(QStringLiteral("insert into 其它费用收入表(编码,付款客户) values('IN1','城东便利店')"));
    p.db.exec(QStringLiteral("insert into 进货主(单号,供应商,公司名) values('J1','G1','红星批发')"));
    p.debt(suppliers, QStringLiteral("红星批发"), QStringLiteral("J1"), 9);
    p.db.exec(QStringLiteral("insert into 采购付款表(付款单编码,供应商,处理单据) values('FK1','红星批发','J1')"));
    p.db.exec(QStringLiteral("insert into 商品(编码,品名,供应商,公司名) values('P1','纸巾','G1','红星批发'),"
                             "('P2','毛巾','G9','红星批发')"));

    // A failing step takes the whole rename back.
    p.db.exec(QStringLiteral(
        "create temp trigger fail_carry before update on 销售收款表 begin select raise(abort,'injected'); end"));
    // The trigger aborts the update of 销售收款表. Whatever steps had already run, the party row and
    // all three debt rows still carry the old name, so the whole rename was undone.
    ASSERT_FALSE(p.rename(customers, QStringLiteral("K1"), QStringLiteral("城东超市")).ok());
    EXPECT_EQ(rowsText(p.db, QStringLiteral("select 公司名 from 客户 where 编码='K1'")), QStringLiteral("城东便利店"));
    EXPECT_EQ(p.db.count(QStringLiteral("销售应收款表"), QStringLiteral("客户名称='城东便利店'")), 3);
    // A temp trigger lives on this connection only. Dropping it lets the next rename run through.
    p.db.exec(QStringLiteral("drop trigger fail_carry"));

    ASSERT_TRUE(p.rename(customers, QStringLiteral("K1"), QStringLiteral("城东超市")).ok());
    ASSERT_TRUE(p.rename(suppliers, QStringLiteral("G1"), QStringLiteral("红星商贸")).ok());
    const struct {
        const char *sql, *rows;
    } expected[] = {
        {"select 单号,客户名称 from 销售主 order by 单号", "POS1/商场POS直接客户 X1/城东超市"},
        {"select 客户名称 from 客户订单主", "城东超市"},
        {"select 处理单据,客户名称 from 销售应收款表 order by 处理单据", "POS1/城东便利店 X1/城东超市 ysk1/城东超市"},
        {"select 客户名称 from 销售收款表", "城东超市"},
        {"select 付款客户 from 其它费用收入表", "城东超市"},
        {"select 公司名 from 进货主", "红星商贸"},
        {"select 供应商 from 采购应付款表", "红星商贸"},
        {"select 供应商 from 采购付款表", "红星商贸"},
        {"select 编码,公司名 from 商品 order by 编码", "P1/红星商贸 P2/红星批发"},
    };
    // rowsText joins columns with "/" and rows with a space. The hand-entered ysk1 moves because
    // only one customer carries the old name. POS1's debt row stays because its document is
    // another customer's sale.
    for (const auto &e : expected)
        EXPECT_EQ(rowsText(p.db, QString::fromUtf8(e.sql)), QString::fromUtf8(e.rows)) << e.sql;
}

// Two customers and a supplier share one name, so renaming K1 may move only the rows tied to K1's
// own bill X1. The hand-entered debt and the expense row stay because they could belong to K2, and
// the supplier is untouched.
TEST(PartyRename, ANameTwoPartiesShareMovesOnlyOnTheRenamedPartysDocuments)
{
    Parties p;
    const PartyTable &customers = customerTable();
    p.party(customers, QStringLiteral("K1"), QStringLiteral("华联"));
    p.party(customers, QStringLiteral("K2"), QStringLiteral("华联"));
    p.party(supplierTable(), QStringLiteral("G1"), QStringLiteral("华联"));
    p.db.exec(QStringLiteral("insert into 销售主(单号,客户编码,客户名称) values('X1','K1','华联'),('X2','K2','华联')"));
    p.debt(customers, QStringLiteral("华联"), QStringLiteral("X1"), 5);
    p.debt(customers, QStringLiteral("华联"), QStringLiteral("X2"), 6);
    p.debt(customers, QStringLiteral("华联"), QStringLiteral("ysk1"), 7); // cannot be told apart: stays
    p.db.exec(QStringLiteral("insert into 其它费用支出表(编码,付款客户) values('OU1','华联')"));

    ASSERT_TRUE(p.rename(customers, QStringLiteral("K1"), QStringLiteral("华联东店")).ok());
    EXPECT_EQ(rowsText(p.db, QStringLiteral("select 单号,客户名称 from 销售主 order by 单号")),
              QStringLiteral("X1/华联东店 X2/华联"));
    EXPECT_EQ(rowsText(p.db, QStringLiteral("select 处理单据,客户名称 from 销售应收款表 order by 处理单据")),
              QStringLiteral("X1/华联东店 X2/华联 ysk1/华联"));
    EXPECT_EQ(rowsText(p.db, QStringLiteral("select 付款客户 from 其它费用支出表")), QStringLiteral("华联"));

    // K2 owes what stayed under the shared name
    p.db.exec(QStringLiteral("delete from 销售主 where 单号='X2'"));
    Result<void> refused =
        deletePartyRecord(p.db.data(), p.by, customers, QStringLiteral("K2"), QStringLiteral("华联"));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message.contains(QStringLiteral("2 笔未结清的欠款，合计 13.00 元")))
        << refused.error().message.toStdString();
}

// Five saves are tried in turn per side, against three parties and one party on the other side
// that shares no name with them. The saves build on each other, so the refused ones must come
// before the ones that change the table, which is what keeps `everyone` valid for the refusal
// checks.
TEST(PartyNames, NoTwoPartiesOfASideAreGivenOneName)
{
    const struct {
        const char *name;
        const PartyTable &(*table)();
        const PartyTable &(*otherSide)();
        const char *refusal;
    } sides[] = {
        {"customers", customerTable, supplierTable, "客户名称[乙店]已被编码为 K2 的客户使用，不能重名!"},
        {"suppliers", supplierTable, customerTable, "供应商名称[乙店]已被编码为 K2 的供应商使用，不能重名!"},
    };
    for (const auto &side : sides) {
        SCOPED_TRACE(side.name);
        Parties p;
        const PartyTable &t = side.table();
        p.party(t, QStringLiteral("K1"), QStringLiteral("甲店"));
        p.party(t, QStringLiteral("K2"), QStringLiteral("乙店"));
        p.party(t, QStringLiteral("K3"), QStringLiteral("丙店 ")); // stored with a blank before the saves trimmed
        p.party(side.otherSide(), QStringLiteral("G1"), QStringLiteral("丁店"));
        p.debt(t, QStringLiteral("甲店"), QStringLiteral("ysk1"), 5);
        const QString everyone = QStringLiteral("K1/甲店 K2/乙店 K3/丙店 ");
        const auto parties = [&] {
            return rowsText(p.db, QStringLiteral("select 编码,公司名 from %1 order by 编码").arg(t.table));
        };
        const auto boxes = [&](const QString &code, const QString &name) {
            QStringList texts(t.fields.size());
            texts[0] = code;
            texts[t.nameField] = name;
            // Field 2 gets a fixed text, so every save also writes a column besides the code and
            // name.
            texts[2] = QStringLiteral("改过");
            for (int i = 0; i < t.fields.size(); ++i)
                if (!t.fields.at(i).choices.isEmpty()) texts[i] = t.fields.at(i).choices.first();
            return *checkedPartyValues(t, texts);
        };

        const struct {
            const char *name;
            const char *code, *party;
            bool inserting;
            const char *refusal; // null: saved
        } saves[] = {
            {"a rename onto another party's name", "K1", "乙店", false, side.refusal},
            {"a rename onto a name stored with a blank", "K1", "丙店", false, "已被编码为 K3 的"},
            {"a new party with a taken name", "K9", "乙店", true, side.refusal},
            {"a save that keeps the party's own name", "K2", "乙店", false, nullptr},
            {"a name only the other side carries", "K8", "丁店", true, nullptr},
        };
        for (const auto &s : saves) {
            SCOPED_TRACE(s.name);
            const QStringList values = boxes(QString::fromUtf8(s.code), QString::fromUtf8(s.party));
            // The log count taken before the save lets the test show that a refused save writes no
            // log row.
            const int logs = p.db.count(QStringLiteral("日志"));
            Result<void> saved = s.inserting ? insertPartyRecord(p.db.data(), p.by, t, values)
                                             : updatePartyRecord(p.db.data(), p.by, t, values);
            if (s.refusal) {
                ASSERT_FALSE(saved.ok());
                EXPECT_TRUE(saved.error().message.contains(QString::fromUtf8(s.refusal)))
                    << saved.error().message.toStdString();
                EXPECT_EQ(parties(), everyone);
                EXPECT_EQ(p.db.count(QStringLiteral("日志")), logs);
            } else {
                ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
                EXPECT_EQ(p.db.count(t.table, QStringLiteral("编码=? and 公司名=?"), {values.at(0), values.at(1)}), 1);
            }
        }
        // After all the saves, 乙店 belongs to K2 alone, since the refused new party K9 was never
        // stored.
        EXPECT_EQ(rowsText(p.db, QStringLiteral("select 编码 from %1 where 公司名='乙店'").arg(t.table)),
                  QStringLiteral("K2"));
        const bool customers = &t == &customerTable();
        // The refused renames of K1 must not have carried any name to its debt row.
        EXPECT_EQ(rowsText(p.db, customers ? QStringLiteral("select 客户名称 from 销售应收款表")
                                           : QStringLiteral("select 供应商 from 采购应付款表")),
                  QStringLiteral("甲店"));
    }
}

// Two programs give one name at the same moment: the first has checked it free and stored it as a new party, its
// transaction still open, when the second saves the name as a new party, a rename or an import row. Only the first
// lands; the second is refused in words once the first has committed.
TEST(PartyNames, OfTwoProgramsGivingOneNameAtOnceOnlyOneLands)
{
    const struct {
        const char *name;
        const PartyTable &(*table)();
        const PartyNames &(*names)();
        ImportKind importing;
        const char *refusal;
    } sides[] = {
        {"customers", customerTable, customerNames, ImportKind::Customers,
         "客户名称[同时店二]已被编码为 K9 的客户使用，不能重名!"},
        {"suppliers", supplierTable, supplierNames, ImportKind::Suppliers,
         "供应商名称[同时店二]已被编码为 K9 的供应商使用，不能重名!"},
    };
    const struct {
        const char *name;
        NameWriter writer;
        const char *before; // before the refusal's words
    } writers[] = {
        {"a new party", NameWriter::NewParty, ""},
        {"a rename", NameWriter::Rename, ""},
        {"an import row", NameWriter::Import, "第2行: "},
    };
    for (const auto &side : sides) {
        for (const auto &w : writers) {
            SCOPED_TRACE(std::string(side.name) + ", " + w.name);
            Parties p;
            const PartyTable &t = side.table();
            const QString name = QStringLiteral("同时店二");
            p.party(t, QStringLiteral("K2"), QStringLiteral("乙店"));

            // This is the first program. Its name check and insert run inside one transaction that
            // is still open when the second program starts.
            TransactionScope first(p.db.data());
            // An empty text means the name is free. The check passes here because nothing yet
            // holds the name.
            Result<QString> taken = takenNameRefusal(p.db.data(), side.names(), QStringLiteral("K9"), name);
            ASSERT_TRUE(taken.ok());
            ASSERT_EQ(*taken, QString());
            ASSERT_TRUE(p.db.data()
                            .write(QStringLiteral("insert into %1(编码,公司名) values('K9',?)").arg(t.table), {name})
                            .ok());
            // std::async copies its arguments, so std::cref passes the table itself. p.db.source()
            // lets the second program open its own connection.
            std::future<SecondSave> second = std::async(std::launch::async, saveFromSecondProgram, p.db.source(), p.by,
                                                        std::cref(t), side.importing, w.writer, name);
            // Committing only once the second program is waiting or done makes the two saves
            // overlap. The second then finds K9 holding the name.
            untilWaitingOrDone(p.db.data(), second);
            ASSERT_TRUE(first.commit().ok());

            const SecondSave done = second.get();
            EXPECT_FALSE(done.landed);
            // The refusal names K9, the first program's party. For an import the row prefix comes
            // first.
            EXPECT_EQ(done.words.toStdString(), std::string(w.before) + side.refusal);
            // K2's refused rename leaves its old name, and K9 is the only party with the contested
            // name.
            EXPECT_EQ(
                rowsText(p.db, QStringLiteral("select 编码,公司名 from %1 order by 编码").arg(t.table)).toStdString(),
                "K2/乙店 K9/同时店二");
        }
    }
}
