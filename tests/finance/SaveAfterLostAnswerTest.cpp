#include "tests/finance/SettlementFixture.h"

#include "finance/logic/BankTransfers.h"
#include "finance/logic/DebtEntry.h"
#include "finance/logic/FinanceActions.h"
#include "finance/logic/Vouchers.h"
#include "finance/windows/DebtEntryForm.h"
#include "finance/windows/DebtRegisterForm.h"
#include "finance/windows/OtherIncomeRegisterForm.h"
#include "finance/windows/VoucherEntryForm.h"

#include "tests/support/LostCommit.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace finance;

namespace {

class SaveAfterLostAnswer : public SettlementFixture {
  public:
    using SettlementFixture::SettlementFixture;

  protected:
    void SetUp() override
    {
        SettlementFixture::SetUp();
        db.exec(QStringLiteral("insert into 其它收入(编号,账户名称) values('01','废品回收')"));
        db.exec(QStringLiteral("insert into 银行账户(科目编码,科目名称) values('01','现金')"));
    }

    // A save that makes its own number, tried with the draft number its entry keeps.
    struct Saver {
        const char *name;
        QString table, numberColumn; // where the record is stored under the draft's number
        TDocumentKind draftKind;
        // saved through `data`: the test's connection, or another program's
        std::function<Result<QString>(Tdata &data, const QString &draft, const QString &amount)> save;
        // what the stored records come to: the party's debt, or an account's balance once every record is approved
        std::function<double()> posted;
        int journalRows; // the cash journal's rows of one posted record
    };

    double owedBy(const SettlementSideInfo &s, const QString &party)
    {
        return db
            .value(QStringLiteral("select coalesce(sum(%1),0) from %2 where %3=?")
                       .arg(c(s.owedColumn), c(s.debtTable), c(s.partyColumn)),
                   {party})
            .toDouble();
    }
    void approveEvery(const FinanceKindInfo &k)
    {
        Result<QStringList> open =
            db.data().column(QStringLiteral("select %1 from %2 where 审核状态=0").arg(c(k.numberColumn), c(k.table)));
        ASSERT_TRUE(open.ok());
        for (const QString &number : *open)
            ASSERT_TRUE(approveFinanceRecord(db.data(), k, by, number).ok()) << number.toStdString();
    }

    Saver debtSaver(const char *name, SettlementSide which, const QString &party)
    {
        const SettlementSideInfo *s = &side(which);
        return {name,
                s->debtTable.toString(),
                QStringLiteral("处理单据"),
                s->entryKind,
                [this, s, party](Tdata &data, const QString &draft, const QString &amount) {
                    DebtEntryInput in;
                    in.occurred = in.second = QDate(2026, 5, 20);
                    in.amount = amount;
                    in.party = party;
                    in.draft = draft;
                    return saveDebtEntry(data, *s, by, in);
                },
                [this, s, party] { return owedBy(*s, party); },
                0};
    }
    Saver voucherSaver(const char *name, FinanceKind kind, int sign)
    {
        const FinanceKindInfo *k = &financeKind(kind);
        return {name,
                k->table.toString(),
                k->numberColumn.toString(),
                k->numberKind,
                [this, k](Tdata &data, const QString &draft, const QString &amount) -> Result<QString> {
                    Result<CheckedVoucher> v = checkVoucher({QDate(2026, 5, 20),
                                                             amount,
                                                             QStringLiteral("废品回收"),
                                                             QStringLiteral("现金"),
                                                             QStringLiteral("A"),
                                                             QStringLiteral("王出纳"),
                                                             {},
                                                             {},
                                                             {}});
                    if (!v) return v.error();
                    return saveNewVoucher(data, *k, by, *v, draft);
                },
                [this, k, sign] {
                    approveEvery(*k);
                    return sign * balance(QStringLiteral("A"));
                },
                1};
    }
    Saver transferSaver()
    {
        const FinanceKindInfo &k = financeKind(FinanceKind::BankTransfer);
        return {"a bank transfer",
                k.table.toString(),
                k.numberColumn.toString(),
                k.numberKind,
                [this](Tdata &data, const QString &draft, const QString &amount) -> Result<QString> {
                    Result<CheckedTransfer> t = checkTransfer({QDate(2026, 5, 20),
                                                               amount,
                                                               QStringLiteral("A"),
                                                               QStringLiteral("B"),
                                                               QStringLiteral("王出纳"),
                                                               {},
                                                               {}});
                    if (!t) return t.error();
                    return saveNewTransfer(data, by, *t, draft);
                },
                [this] {
                    approveEvery(financeKind(FinanceKind::BankTransfer));
                    return balance(QStringLiteral("B"));
                },
                2};
    }

    // A receivable and a payable entered by hand, an other income and an other expense voucher, a bank transfer.
    QList<Saver> everySaver()
    {
        return {debtSaver("a receivable entered by hand", SettlementSide::Receipt, QStringLiteral("城东便利店")),
                debtSaver("a payable entered by hand", SettlementSide::Payment, QStringLiteral("华联批发")),
                voucherSaver("an other income voucher", FinanceKind::OtherIncome, +1),
                voucherSaver("an other expense voucher", FinanceKind::OtherExpense, -1), transferSaver()};
    }

    QLineEdit *box(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Text typed over what a box holds, as a user selects it all and types.
    void typeOver(QWidget &w, const char *name, const QString &text)
    {
        userClick(box(w, name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(text);
    }
    // 保存 clicked while the save fails as `failure` says: the entry stays open, the connection's loss said.
    void saveFailing(QDialog &entry, const SaveFailure &failure, const QString &table)
    {
        {
            FailingSave failing(db, failure, table);
            clickButton(entry, "SBO1BC");
        }
        EXPECT_TRUE(entry.isVisible());
        if (failure.loss) {
            EXPECT_TRUE(saidAsALostAnswer(prompts.last()));
        }
    }

    ScriptedPrompts prompts;
};

using SaveAfterLostAnswerOverEachTransport = OverEachTransport<SaveAfterLostAnswer>;
INSTANTIATE_OVER_EACH_TRANSPORT(SaveAfterLostAnswerOverEachTransport);

} // namespace

// A new receivable, payable, other income, other expense or bank transfer whose save failed (on the server: its
// COMMIT's answer lost with the connection, after the server committed or before it could, over each transport),
// then saved again with the same draft number and another amount: one record is stored, under the draft's number,
// with the retry's amount, and it comes to the party's debt or the account's balance once. A lost answer is said as
// such. A later new record showing the same draft number is stored apart.
TEST_P(SaveAfterLostAnswerOverEachTransport, TheRetryStoresOneRecordThatPostsOnce)
{
    const QList<Saver> savers = everySaver();
    for (const Saver &s : savers) {
        for (const SaveFailure &failure : saveFailures()) {
            SCOPED_TRACE(failure.name);
            SCOPED_TRACE(s.name);
            const QString draft = MakeDocumentNumber(db.data(), s.draftKind).value();
            const int before = db.count(s.table);
            const int changes = db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like '修改%'"));
            const double postedBefore = s.posted();
            {
                FailingSave failing(db, failure, s.table);
                Result<QString> failed = s.save(db.data(), draft, QStringLiteral("44"));
                ASSERT_FALSE(failed.ok());
                if (failure.loss) {
                    EXPECT_EQ(failed.error().kind, ErrorKind::Disconnected);
                    EXPECT_TRUE(saidAsALostAnswer(errorText(failed.error())));
                }
            }
            Result<QString> saved = s.save(db.data(), draft, QStringLiteral("45"));
            ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
            EXPECT_EQ(db.count(s.table), before + 1);
            EXPECT_EQ(db.count(s.table, c(s.numberColumn) + QStringLiteral("=?"), {draft}), 1);
            EXPECT_EQ(db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like '修改%'")),
                      changes + (failure.stored ? 1 : 0));
            EXPECT_DOUBLE_EQ(s.posted() - postedBefore, 45);
            EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("编码=?"), {draft}), s.journalRows);

            Result<QString> apart = s.save(db.data(), draft, QStringLiteral("1"));
            ASSERT_TRUE(apart.ok()) << apart.error().message.toStdString();
            EXPECT_NE(*apart, *saved);
            EXPECT_EQ(db.count(s.table), before + 2);
        }
    }
}

// A new receivable, payable, other income, other expense or bank transfer whose COMMIT never reached the server (the
// connection lost before it), then another program stores its own record under the same draft number: the retry is
// stored as a new record under the next free number, and the other program's record keeps its amount. Both come
// to the debt or balance.
TEST_F(SaveAfterLostAnswer, TheRetryNeverTakesAnotherProgramsRecordOfItsNumber)
{
    SERVER_ONLY();
    const QList<Saver> savers = everySaver();
    Tdata other;
    ASSERT_TRUE(other.open(db.data().source()).ok());
    for (const Saver &s : savers) {
        SCOPED_TRACE(s.name);
        const QString draft = MakeDocumentNumber(db.data(), s.draftKind).value();
        const int before = db.count(s.table);
        const int changes = db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like '修改%'"));
        const double postedBefore = s.posted();
        {
            LostCommit lost(commit_seam::Loss::BeforeCommit);
            Result<QString> failed = s.save(db.data(), draft, QStringLiteral("44"));
            ASSERT_FALSE(failed.ok());
            EXPECT_EQ(failed.error().kind, ErrorKind::Disconnected);
        }
        Result<QString> theirs = s.save(other, draft, QStringLiteral("30"));
        ASSERT_TRUE(theirs.ok()) << theirs.error().message.toStdString();
        ASSERT_EQ(db.count(s.table, c(s.numberColumn) + QStringLiteral("=?"), {draft}), 1);

        Result<QString> saved = s.save(db.data(), draft, QStringLiteral("45"));
        ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
        EXPECT_EQ(db.count(s.table), before + 2);
        EXPECT_EQ(db.count(s.table, c(s.numberColumn) + QStringLiteral("=?"), {draft}), 1);
        EXPECT_EQ(db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like '修改%'")), changes);
        EXPECT_DOUBLE_EQ(s.posted() - postedBefore, 75);
    }
}

// A new receivable, payable, other income, other expense or bank transfer whose COMMIT reached the server but was
// still running there when its answer was lost (as on a slow link or a busy disk): saved again meanwhile, it is said
// undecided and nothing is stored; saved again once the server ended that COMMIT, one record is stored, under the
// draft's number, with the last try's amount, and it comes to the party's debt or the account's balance once.
TEST_F(SaveAfterLostAnswer, ARetryWhileTheFirstCommitStillRunsStoresNothingAndTheRecordIsStoredOnce)
{
    SERVER_ONLY();
    const QList<Saver> savers = everySaver();
    for (const Saver &s : savers) {
        SCOPED_TRACE(s.name);
        const QString draft = MakeDocumentNumber(db.data(), s.draftKind).value();
        const int before = db.count(s.table);
        const double postedBefore = s.posted();
        {
            HeldCommit held(db, db.data());
            Result<QString> failed = s.save(db.data(), draft, QStringLiteral("44"));
            ASSERT_FALSE(failed.ok());
            EXPECT_TRUE(saidAsALostAnswer(errorText(failed.error())));
            Result<QString> undecided = s.save(db.data(), draft, QStringLiteral("45"));
            ASSERT_FALSE(undecided.ok());
            EXPECT_EQ(undecided.error().kind, ErrorKind::Busy);
            EXPECT_TRUE(undecided.error().message.startsWith(QStringLiteral("上次保存的结果还不能确定")))
                << undecided.error().message.toStdString();
            EXPECT_EQ(db.count(s.table), before);
        }
        Result<QString> saved = s.save(db.data(), draft, QStringLiteral("46"));
        ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
        EXPECT_EQ(db.count(s.table), before + 1);
        EXPECT_EQ(db.count(s.table, c(s.numberColumn) + QStringLiteral("=?"), {draft}), 1);
        EXPECT_DOUBLE_EQ(s.posted() - postedBefore, 46);
        EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("编码=?"), {draft}), s.journalRows);
    }
}

// 应收款管理 → 新增: 44 for 城东便利店, 保存 fails (on the server: the answer lost), the entry stays open with its
// boxes; 保存 again stores the one row, and the customer owes 44 more, not 88.
TEST_F(SaveAfterLostAnswer, PressingSaveAgainInTheReceivableEntryStoresOneRow)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    const QString party = QStringLiteral("城东便利店");
    addDebt(s, party, QStringLiteral("XS20260520080000"), QStringLiteral("YS20260520080000"), 2775.10);
    DebtRegisterForm window(db.data(), s);
    for (const SaveFailure &failure : saveFailures()) {
        SCOPED_TRACE(failure.name);
        const int rows = db.count(s.debtTable.toString());
        const int listed = window.grid()->rowCount();
        const double owed = owedBy(s, party);
        whenOpen<DebtEntryForm>([&](DebtEntryForm &entry) {
            box(entry, "Edit4")->setText(party); // as the party picker fills it
            typeOver(entry, "Edit1", QStringLiteral("44\n"));
            saveFailing(entry, failure, s.debtTable.toString());
            clickButton(entry, "SBO1BC");
        });
        clickButton(window, "SpeedButton7");
        EXPECT_EQ(prompts.last(), QStringLiteral("保存成功！"));
        EXPECT_EQ(db.count(s.debtTable.toString()), rows + 1);
        EXPECT_NEAR(owedBy(s, party) - owed, 44, 1e-9);
        EXPECT_EQ(window.grid()->rowCount(), listed + 1);
    }
}

// 其它费用收入管理 → 新增: 66 of 废品回收 into A, 保存 fails (on the server: the answer lost); 保存 again stores the
// one voucher: the register lists one more, its total 66.00 more, not 132.00.
TEST_F(SaveAfterLostAnswer, PressingSaveAgainInTheIncomeEntryStoresOneVoucher)
{
    const FinanceKindInfo &k = financeKind(FinanceKind::OtherIncome);
    OtherIncomeRegisterForm window(db.data());
    DataGrid *list = window.findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    ASSERT_NE(list, nullptr);
    for (const SaveFailure &failure : saveFailures()) {
        SCOPED_TRACE(failure.name);
        const int listed = list->rowCount();
        whenOpen<VoucherEntryForm>([&](VoucherEntryForm &entry) {
            typeOver(entry, "Edit1", QStringLiteral("66"));
            chooseListItem(entry.findChild<QComboBox *>(QStringLiteral("ComboBox1")), QStringLiteral("废品回收"));
            chooseListItem(entry.findChild<QComboBox *>(QStringLiteral("ComboBox2")), QStringLiteral("现金"));
            chooseListItem(entry.findChild<QComboBox *>(QStringLiteral("ComboBox3")), QStringLiteral("王出纳"));
            chooseListItem(entry.findChild<QComboBox *>(QStringLiteral("ComboBox4")), QStringLiteral("A"));
            saveFailing(entry, failure, k.table.toString());
            clickButton(entry, "SBO1BC");
        });
        clickButton(window, "TBO5B");
        EXPECT_EQ(prompts.last(), QStringLiteral("增加成功!"));
        EXPECT_EQ(list->rowCount(), listed + 1);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select sum(金额) from 其它费用收入表")).toDouble(),
                         66.0 * (listed + 1));
    }
}
