/*
 * Runs four failures, each on a fresh TestDatabase with a fixed clock, an operator holding the
 * supplier and location rights, and one product. They are a supplier insert that a temporary
 * trigger aborts, a location insert after 库存 has been renamed away, a rights check after 权限密码 has
 * been renamed away, and an atomic write beneath a plain file. For each, errorText must give
 * non-empty words without Latin letters, apart from a path shown on purpose. engineReason must
 * still carry the engine's or the system's reason.
 */
#include "masterdata/logic/PartyRecords.h"
#include "masterdata/logic/PartyTables.h"

#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/AtomicFile.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace masterdata;

namespace {

// The box texts of a party row: code, name, and the first choice or nothing for the rest.
QStringList partyBoxes(const PartyTable &t, const QString &code, const QString &name)
{
    // Index 0 holds the code and nameField the name. Every other field takes its first choice, or
    // stays empty when it has none, so there is one text per field.
    QStringList texts;
    for (int i = 0; i < t.fields.size(); ++i)
        texts << (i == 0                             ? code
                  : i == t.nameField                 ? name
                  : t.fields.at(i).choices.isEmpty() ? QString()
                                                     : t.fields.at(i).choices.first());
    return texts;
}

// What a case hands back: the error to check and any text that errorText may show as it stands.
struct Failure {
    AppError error;
    QString shownOnPurpose; // a name or a path the words show, Latin letters and all
};

} // namespace

TEST(EngineText, FailuresAreShownInOurWordsAndTheEnginesReasonIsLogged)
{
    const struct {
        const char *name;
        const char *loggedReason; // a piece of what the engine or the system said
        std::function<Failure(TestDatabase &, const OperatorContext &)> fail;
    } cases[] = {
        {"a party save a trigger refuses", "injected",
         [](TestDatabase &db, const OperatorContext &by) {
             db.exec(QStringLiteral("create temp trigger fail_insert before insert on 供应商 begin "
                                    "select raise(abort,'injected'); end"));
             const PartyTable &t = supplierTable();
             Result<void> saved = insertPartyRecord(
                 db.data(), by, t, *checkedPartyValues(t, partyBoxes(t, QStringLiteral("S1"), QStringLiteral("乙"))));
             EXPECT_FALSE(saved.ok());
             // The conditional reads error() only when the save did not succeed, since
             // EXPECT_FALSE does not end the case.
             return Failure{saved ? AppError{} : saved.error(), {}};
         }},
        {"a location whose stock table cannot be filled", "库存",
         [](TestDatabase &db, const OperatorContext &by) {
             // the new table's rows come from 库存
             db.exec(QStringLiteral("alter table 库存 rename to 库存旧"));
             Result<void> saved =
                 insertPartyRecord(db.data(), by, locationTable(),
                                   {QStringLiteral("01"), QStringLiteral("二号仓库"), QStringLiteral("仓库"), {}, {}});
             EXPECT_FALSE(saved.ok());
             return Failure{saved ? AppError{} : saved.error(), {}};
         }},
        {"operator rights that cannot be read", "权限密码",
         [](TestDatabase &db, const OperatorContext &by) {
             db.exec(QStringLiteral("alter table 权限密码 rename to 权限密码旧"));
             Result<void> allowed = requireRight(db.data(), by, QStringLiteral("供应商信息管理"));
             EXPECT_FALSE(allowed.ok());
             return Failure{allowed ? AppError{} : allowed.error(), {}};
         }},
        {"a file written into a folder that is not one", "directory",
         [](TestDatabase &db, const OperatorContext &) {
             const QString notAFolder = db.folder() + QStringLiteral("plain");
             // An empty regular file at this path means saved.txt below it cannot be created.
             QFile plain(notAFolder);
             EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
             plain.close();
             const QString file = notAFolder + QStringLiteral("/saved.txt");
             Result<void> written = writeFileAtomically(file, QByteArrayLiteral("x"));
             EXPECT_FALSE(written.ok());
             // The path contains Latin letters, so it is handed back to be removed from the shown
             // text before the letter check.
             return Failure{written ? AppError{} : written.error(), file};
         }},
    };
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase db;
        FixedClock clock{QDateTime(QDate(2025, 3, 8), QTime(9, 0))};
        const OperatorContext by = db.actor({QStringLiteral("供应商信息管理"), QStringLiteral("仓库货位增加")});
        db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
        const Failure failure = c.fail(db, by);
        QString shown = errorText(failure.error);
        // Removing the path first lets the Latin-letter check look only at the wording around it.
        if (!failure.shownOnPurpose.isEmpty()) shown.remove(failure.shownOnPurpose);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_FALSE(shown.contains(latin)) << shown.toStdString();
        // Case is ignored so the reason matches however the engine or the system capitalises it.
        EXPECT_TRUE(engineReason(failure.error).contains(QString::fromUtf8(c.loggedReason), Qt::CaseInsensitive))
            << engineReason(failure.error).toStdString();
    }
}
