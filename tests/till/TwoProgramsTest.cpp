// Two programs on one set acting at the same moment, on both engines: both saves of one draft number succeed
// under different numbers (documents, stocktakes, till sales), and of two approvals of one document exactly one
// posts. Each program stops at its first write behind a lock this test holds, so both have read before either
// writes; the lock is let go once both wait.
#include "tests/support/StockDocumentFixture.h"
#include "tests/support/TestServer.h"

#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/TransactionScope.h"

#include <QProcess>
#include <QThread>

#include <memory>
#include <optional>

namespace {

struct Outcome {
    QString word; // done, refused or failed
    QString text; // the number, or the message
};

class TwoPrograms : public StockDocumentFixture {
  protected:
    void SetUp() override
    {
        StockDocumentFixture::SetUp();
        db.addOperator(QStringLiteral("004"), QStringLiteral("李收银"), {QStringLiteral("POS前台销售")});
    }

    QStringList setArguments()
    {
        const DataSource &s = db.source();
        if (s.isServer())
            return {QStringLiteral("server"), s.host, QString::number(s.port), s.database, s.user, db.folder()};
        return {QStringLiteral("sqlite"), s.file, db.folder()};
    }

    // Every program waits on a lock: the server shows it in pg_stat_activity (SQLite's writers simply queue).
    void waitUntilBothWait(const std::vector<std::unique_ptr<QProcess>> &programs)
    {
        if (!testserver::enabled()) return;
        Tdata watcher;
        ASSERT_TRUE(watcher.open(db.source()).ok());
        for (;;) {
            Result<QVariant> waiting = watcher.scalar(
                QStringLiteral("select count(*) from pg_stat_activity where datname=current_database() and "
                               "wait_event_type='Lock'"));
            ASSERT_TRUE(waiting.ok());
            if (waiting->toInt() >= int(programs.size())) return;
            for (const auto &p : programs)
                if (p->state() == QProcess::NotRunning) return; // it ended early: its outcome says why
            QThread::yieldCurrentThread();
        }
    }

    // Runs both programs' actions against one held set, lets go, and collects what each said.
    std::vector<Outcome> runTogether(const QStringList &first, const QStringList &second)
    {
        std::vector<std::unique_ptr<QProcess>> programs;
        std::vector<Outcome> outcomes;
        // the products the fixture wrote get their sort keys now, as a program's opening would give them
        EXPECT_TRUE(schema::refreshSortKeys(db.data()).ok());
        {
            TransactionScope hold(db.data()); // SQLite: the write lock; the server: the log table below
            if (testserver::enabled()) db.exec(QStringLiteral("lock table 日志 in exclusive mode"));
            for (const QStringList &action : {first, second}) {
                programs.push_back(std::make_unique<QProcess>());
                programs.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                programs.back()->start(QStringLiteral(TWO_PROGRAMS_CHILD), setArguments() + action);
            }
            for (const auto &p : programs) {
                while (!p->canReadLine() && p->waitForReadyRead(-1)) {
                }
                EXPECT_EQ(p->readLine().trimmed(), QByteArray("ready"));
            }
            waitUntilBothWait(programs);
        } // rolled back: both go on
        for (const auto &p : programs) {
            p->waitForFinished(-1);
            const QString said = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            outcomes.push_back({said.section(QLatin1Char(' '), 0, 0), said.section(QLatin1Char(' '), 1)});
        }
        return outcomes;
    }
};

TEST_F(TwoPrograms, SavingOneDraftNumberAtOnceSavesBothUnderDifferentNumbers)
{
    const struct {
        const char *name;
        const char *action;
        const char *headTable;
        const char *draft;
    } cases[] = {
        {"purchase receipts", "save-receipt", "进货主", "J20260305100000"},
        {"stocktaking sheets", "save-stocktake", "盘点主", "PD20260305100000"},
        {"till sales", "save-till", "销售主", "POS20260305100000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList action{QString::fromUtf8(c.action), QString::fromUtf8(c.draft)};
        const std::vector<Outcome> outcomes = runTogether(action, action);
        ASSERT_EQ(outcomes.size(), 2u);
        for (const Outcome &o : outcomes)
            EXPECT_EQ(o.word.toStdString(), "done") << o.text.toStdString();
        EXPECT_NE(outcomes[0].text, outcomes[1].text);
        EXPECT_TRUE(outcomes[0].text == QString::fromUtf8(c.draft) || outcomes[1].text == QString::fromUtf8(c.draft));
        EXPECT_EQ(db.count(QString::fromUtf8(c.headTable)), 2);
    }
}

TEST_F(TwoPrograms, ApprovingOneDocumentAtOncePostsItOnce)
{
    const QString number = saved({line(QStringLiteral("S1"), QStringLiteral("个"), 5, 2)});
    const QStringList action{QStringLiteral("approve-receipt"), number};
    const std::vector<Outcome> outcomes = runTogether(action, action);
    ASSERT_EQ(outcomes.size(), 2u);
    QStringList words{outcomes[0].word, outcomes[1].word};
    words.sort();
    EXPECT_EQ(words, (QStringList{QStringLiteral("done"), QStringLiteral("refused")}))
        << outcomes[0].text.toStdString() << " / " << outcomes[1].text.toStdString();
    EXPECT_DOUBLE_EQ(stockIn(QStringLiteral("一号库"), QStringLiteral("S1")), 5);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("S1")), 5);
    EXPECT_EQ(db.count(QStringLiteral("库存3"), QStringLiteral("编码='S1'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("采购应付款表")), 1);
}

} // namespace
