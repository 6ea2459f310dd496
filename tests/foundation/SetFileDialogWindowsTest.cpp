// A file dialog that lists an account-set folder must leave the set's database files to SQLite: on Linux,
// closing any descriptor of a file drops every lock the process holds on it, and another program that then
// closes the set deletes its log under the running program.
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The POSIX locks this process holds on `file`, counted from /proc/locks.
int locksHeldOn(const QString &file)
{
    // The file is matched by inode number, so a missing file counts as holding no locks, and so
    // does an unreadable /proc/locks; the tests' greater-than-zero checks then report either case
    // as a failure.
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return 0;
    int held = 0;
    // "1: POSIX  ADVISORY  READ 4711 08:01:123456 128 128" (a waiting lock has "->" before its kind)
    for (const QByteArray &line : locks.readAll().split('\n')) {
        // simplified() collapses the runs of spaces between columns so each field is one split
        // part, and dropping "->" puts a waiting lock's fields where a held one's are: in the
        // example fields[1] is POSIX, fields[4] the pid 4711 and fields[5] 08:01:123456.
        QList<QByteArray> fields = line.simplified().split(' ');
        fields.removeAll("->");
        // Short lines, such as the empty one after the last newline, and locks of other kinds are
        // skipped.
        if (fields.size() < 6 || fields[1] != "POSIX") continue;
        if (fields[4].toLongLong() != ::getpid()) continue;
        // The inode is the third colon-separated part of fields[5], 123456 in the example;
        // value(2) gives an empty array, read as 0, when there are fewer parts.
        if (fields[5].split(':').value(2).toULongLong() == st.st_ino) ++held;
    }
    return held;
}

QStringList handlersIn(Tdata &data)
{
    // Ordering by rowid returns the names in insertion order, which the last comparison of the
    // first test relies on; a failed query gives an empty list.
    return data.column(QStringLiteral("select 经手人 from 经手人 order by rowid")).valueOr({});
}

// Every file dialog of the programs, as their windows call it, over `folder`.
struct ProgramDialog {
    const char *what;
    std::function<QString(const QString &folder)> open;
};

// Each entry opens its dialog on the set's folder, either as the start directory or as the prefix
// of a suggested file name.
const ProgramDialog kDialogs[] = {
    {"collector import",
     [](const QString &folder) {
         return fileDialogs().getOpenFileName(nullptr, QStringLiteral("选择文件"), folder,
                                              QStringLiteral("文本文件TXT (*.txt)"));
     }},
    {"Excel import",
     [](const QString &folder) {
         return fileDialogs().getOpenFileName(nullptr, QStringLiteral("请选择相应的Excel文件"), folder,
                                              QStringLiteral("Excel(*.xls *.xlsx)"));
     }},
    {"grid export",
     [](const QString &folder) {
         return fileDialogs().getSaveFileName(nullptr, QStringLiteral("导出数据到Excel"),
                                              folder + QStringLiteral("导出"), QStringLiteral("Excel文件 (*.xls)"));
     }},
    {"report save as",
     [](const QString &folder) {
         return fileDialogs().getSaveFileName(nullptr, QStringLiteral("报表另存为"),
                                              folder + QStringLiteral("报表.frf"),
                                              QStringLiteral("报表格式文件 (*.frf)"));
     }},
    {"report PDF",
     [](const QString &folder) {
         return fileDialogs().getSaveFileName(nullptr, QStringLiteral("导出PDF文件"),
                                              folder + QStringLiteral("报表.pdf"), QStringLiteral("PDF 文件 (*.pdf)"));
     }},
    {"backup",
     [](const QString &folder) {
         return fileDialogs().getSaveFileName(nullptr, QStringLiteral("数据库备份"), folder + QStringLiteral("备份.db"),
                                              QStringLiteral("*.db (*.db)"));
     }},
    {"restore",
     [](const QString &folder) {
         return fileDialogs().getOpenFileName(nullptr, QString(), folder, QStringLiteral("*.db (*.db)"));
     }},
    // Qt's own, as the print dialog's "print to file" browses
    {"print to file",
     [](const QString &folder) {
         // Called on QFileDialog itself rather than through fileDialogs(), so this case checks
         // Qt's own dialog under whatever keepFileDialogsOffFileContents() set up.
         return QFileDialog::getSaveFileName(nullptr, QStringLiteral("打印到文件"),
                                             folder + QStringLiteral("print.pdf"));
     }},
};

// Waits until the dialog's file model has taken in every file of the folder, its type included.
void waitUntilListed(QFileDialog &dialog, const QStringList &files)
{
    // A failing ASSERT here returns only from this helper, not from the test, so the caller goes
    // on and presses Escape.
    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    const bool listed = QTest::qWaitFor(
        [&] {
            for (const QString &file : files) {
                const QModelIndex index = model->index(file);
                // A file counts as listed only once the model has an index for it and has filled
                // in its type; qWaitFor keeps the event loop turning so the model's results can
                // arrive, for up to 60 seconds.
                if (!index.isValid() || model->type(index).isEmpty()) return false;
            }
            return true;
        },
        60000);
    EXPECT_TRUE(listed) << "the dialog never listed the set's files";
}

} // namespace

TEST(SetFileDialogWindows, ListingTheSetsFolderKeepsItsLocksAndAnotherProgramsCommit)
{
    keepFileDialogsOffFileContents(); // as every program does at start
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString database = folder + QStringLiteral("KVLR.db");
    ASSERT_TRUE(createSchemaDatabase(database));
    Tdata office;
    ASSERT_TRUE(office.open(database).ok());
    ASSERT_TRUE(office.run(QStringLiteral("insert into 经手人(经手人) values('后台一')")).ok());
    // The -wal and -shm files exist once the office has written its row; the dialog is closed only
    // after it has listed all three, so the listing has reached each of them.
    const QStringList setFiles{database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm")};
    // Checking the locks before any dialog opens means a later zero is due to a dialog, not to a
    // database that never took its locks.
    ASSERT_GT(locksHeldOn(database), 0);
    ASSERT_GT(locksHeldOn(database + QStringLiteral("-shm")), 0);

    for (const ProgramDialog &dialog : kDialogs) {
        SCOPED_TRACE(dialog.what);
        // The handler is set up before the call because the static getter blocks in its own event
        // loop until the handler's Escape closes it; a cancelled dialog returns an empty name.
        whenOpen<QFileDialog>([&](QFileDialog &d) {
            waitUntilListed(d, setFiles);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_TRUE(dialog.open(folder).isEmpty());
        // After each dialog, the locks on both the database and its shared-memory file must still
        // be held.
        EXPECT_GT(locksHeldOn(database), 0);
        EXPECT_GT(locksHeldOn(database + QStringLiteral("-shm")), 0);
    }

    // the till (or the stock sqlite3 tool) commits and ends while the office goes on saving
    const auto otherProgramAdds = [&](const QString &name) {
        // QProcess::execute blocks until the child ends and returns its exit code, so 0 means the
        // outside commit succeeded; it returns a negative value when the program could not start
        // or crashed.
        return QProcess::execute(QStringLiteral(SET_WRITER_CHILD),
                                 {database, QStringLiteral("insert into 经手人(经手人) values('%1')").arg(name)});
    };
    EXPECT_EQ(otherProgramAdds(QStringLiteral("前台一")), 0);
    // The office writes between the two outside commits, so the second outside program finishes
    // and ends while the office still has the set open.
    ASSERT_TRUE(office.run(QStringLiteral("insert into 经手人(经手人) values('后台二')")).ok());
    EXPECT_EQ(otherProgramAdds(QStringLiteral("前台二")), 0);
    // The office must read back exactly one copy of the till's second row.
    EXPECT_EQ(handlersIn(office).count(QStringLiteral("前台二")), 1) << "the office no longer sees the till's commit";
    office.close();

    // A fresh connection, opened after the office closed, must find all four rows in the order
    // their inserts ran.
    Tdata after;
    ASSERT_TRUE(after.open(database).ok());
    EXPECT_EQ(handlersIn(after), (QStringList{QStringLiteral("后台一"), QStringLiteral("前台一"),
                                              QStringLiteral("后台二"), QStringLiteral("前台二")}));
}

TEST(SetFileDialogWindows, TheOpenSetsDatabaseFileCannotBeChosen)
{
    keepFileDialogsOffFileContents();
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(createSchemaDatabase(folder + QStringLiteral("KVLR.db")));
    // std::exchange points the open set at the temporary folder and keeps the previous folder,
    // which is put back as soon as the dialog returns.
    const QString savedFolder = std::exchange(openAccountSet().AccountSetFolder, folder);
    // The prompts shown during the test are collected here, so the refusal message can be read
    // back with last().
    ScriptedPrompts prompts;
    whenOpen<QFileDialog>([](QFileDialog &d) {
        // The name field is found by its object name; typing KVLR.db and pressing Return tries to
        // accept the set's own database even though the filter lists only .txt files.
        auto *name = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("KVLR.db"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = fileDialogs().getOpenFileName(nullptr, QStringLiteral("选择文件"), folder,
                                                         QStringLiteral("文本文件TXT (*.txt)"));
    openAccountSet().AccountSetFolder = savedFolder;
    // An empty result means the dialog refused the database file instead of returning it.
    EXPECT_TRUE(chosen.isEmpty()) << chosen.toStdString();
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("账套正在使用的数据库文件"))) << prompts.last().toStdString();
}
