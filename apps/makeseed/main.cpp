// makeseed seed <file>                       writes an empty account database with every fixed table
// makeseed demo <program folder> <sql...>    writes ZT001/KVLR.db from the seed plus the demo scripts,
//                                            lists the demo set in myztdb.db and keeps the scripts as
//                                            sourcedata/demo.sql
// makeseed demo-server <program folder> <host> <port> <database> <user>
//                                            fills an empty server database with the demo set (the same
//                                            build as the set editor's 演示账套)
// makeseed gbk <source> <target>             copies a UTF-8 text file as GBK with CR LF line ends
#include "foundation/logic/accountsets/AccountSetRegistry.h"
#include "foundation/logic/accountsets/DemoSet.h"
#include "foundation/logic/accountsets/SeedDatabase.h"
#include "foundation/logic/accountsets/ServerSets.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/GbkCodec.h"
#include "inventory/logic/DemoDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Prints the text to standard error after "makeseed: " and returns 1, so each writer can hand its
// failure straight back as main's exit code.
int fail(const QString &text)
{
    std::fprintf(stderr, "makeseed: %s\n", qPrintable(text));
    return 1;
}

int writeSeed(const QString &file)
{
    Result<void> written = writeSeedDatabase(file);
    // A failure reports the error's message and its detail, joined by a space.
    return written ? 0 : fail(written.error().message + QLatin1Char(' ') + written.error().detail);
}

int writeDemo(const QString &programFolder, const QStringList &scripts)
{
    // The folder keeps a trailing slash, so the relative paths below are appended to it directly.
    const QString folder = QDir(programFolder).absolutePath() + QStringLiteral("/");
    const QString target = folder + QStringLiteral("ZT001/KVLR.db");
    // The demo database is built under "KVLR.db.new" and renamed over KVLR.db only when complete,
    // so a failed build leaves any earlier KVLR.db untouched.
    const QString temp = target + QStringLiteral(".new");
    QDir().mkpath(folder + QStringLiteral("ZT001"));
    // A leftover from an earlier failed run is removed first, because QFile::copy does not
    // overwrite an existing file.
    QFile::remove(temp);
    if (!QFile::copy(folder + QStringLiteral("sourcedata/KVLR.db"), temp))
        return fail(QStringLiteral("no seed database"));
    // Sets the copy to owner read-write and read-only for group and others, whatever permissions
    // the seed file had.
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QByteArray demo;
    for (const QString &script : scripts) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read ") + script);
        // Scripts are joined in argument order, each followed by a newline, so a script without a
        // final line break does not run into the next one.
        demo += f.readAll() + "\n";
    }
    {
        // The joined scripts are kept at the path demoset::scriptFile gives for the folder; a
        // short write counts as a failure.
        QFile kept(demoset::scriptFile(folder));
        if (!kept.open(QIODevice::WriteOnly) || kept.write(demo) != demo.size())
            return fail(QStringLiteral("cannot write ") + kept.fileName());
    }
    {
        // The block closes the Tdata before the rename below moves its file.
        Tdata data;
        if (Result<void> opened = data.open(temp); !opened) return fail(opened.error().detail);
        if (Result<void> built = demoset::build(data, {QString::fromUtf8(demo), inventory::approveDemoDocuments});
            !built)
            return fail(built.error().message + QLatin1Char(' ') + built.error().detail);
        // Delete journal mode leaves the built database as a single file, with no -wal that the
        // rename would leave behind.
        if (Result<QSqlQuery> q = data.run(QStringLiteral("pragma journal_mode=delete")); !q)
            return fail(q.error().detail);
    }
    // Removes the old database together with any -wal and -shm beside it, so stale companions are
    // not paired with the new file.
    for (const QString &suffix : {QStringLiteral(""), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(target + suffix);
    if (!QFile::rename(temp, target)) return fail(QStringLiteral("cannot write ") + target);

    const QString registryFile = folder + QStringLiteral("myztdb.db");
    // Creates myztdb.db in the program folder, opens it through the registry and lists the demo
    // set as 演示账套 of 演示商贸有限公司, leaving the other three fields empty.
    if (Result<void> made = AccountSetRegistry::create(registryFile); !made) return fail(made.error().detail);
    AccountSetRegistry registry(folder);
    if (Result<void> opened = registry.open(); !opened) return fail(opened.error().detail);
    if (Result<void> listed = registry.listDemoSet(
            {QStringLiteral("演示账套"), QStringLiteral("演示商贸有限公司"), QString(), QString(), QString()});
        !listed)
        return fail(listed.error().message + QLatin1Char(' ') + listed.error().detail);
    return 0;
}

// The list holds host, port, database and user in that order (main passes exactly four), and the
// demo script is read from the program folder by demoset::readScript.
int writeServerDemo(const QString &programFolder, const QStringList &server)
{
    bool portOk = false;
    // A port that is not a number, such as "abc", fails here before any script is read or any
    // connection is tried.
    const int port = server.at(1).toInt(&portOk);
    if (!portOk) return fail(QStringLiteral("port must be a number"));
    Result<QString> script = demoset::readScript(programFolder);
    if (!script) return fail(script.error().message + QLatin1Char(' ') + script.error().detail);
    const DataSource target = DataSource::server(server.at(0), port, server.at(2), server.at(3));
    if (Result<void> made = serversets::createSetDatabase(target, {*script, inventory::approveDemoDocuments}); !made)
        return fail(made.error().message + QLatin1Char(' ') + made.error().detail);
    return 0;
}

int writeGbkText(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read ") + source);
    QString text = QString::fromUtf8(in.readAll());
    // CR LF is turned into LF first and then every LF into CR LF, so a file with mixed line ends
    // comes out with CR LF throughout and no doubled CR.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(gbk::encode(text)) < 0)
        return fail(QStringLiteral("cannot write ") + target);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Dispatch is on the second argument: seed and demo need at least one more argument (demo's
    // scripts may be none), demo-server exactly five more, gbk exactly two; anything else prints
    // usage and exits 1.
    if (args.size() >= 3 && args[1] == QLatin1String("seed")) return writeSeed(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("demo")) return writeDemo(args[2], args.mid(3));
    if (args.size() == 7 && args[1] == QLatin1String("demo-server")) return writeServerDemo(args[2], args.mid(3));
    if (args.size() == 4 && args[1] == QLatin1String("gbk")) return writeGbkText(args[2], args[3]);
    return fail(QStringLiteral("usage: makeseed seed <file> | makeseed demo <program folder> <sql...> | "
                               "makeseed demo-server <program folder> <host> <port> <database> <user>"));
}
