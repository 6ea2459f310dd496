// What safekeep shows when a backup or a restore fails: the cause in our words, whatever the engine or the system
// said of it (that goes to the program's log).
#include "backup/logic/BackupChecksum.h"
#include "backup/logic/DatabaseFileCopy.h"
#include "backup/logic/SetCopy.h"
#include "backup/windows/BackupRestoreDialog.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"
#include "tests/support/WalReadLocksHeld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// A folder on a small disk of its own (a tmpfs of `bytes`, root only), so that it can be filled; gone with this.
class SmallDisk {
  public:
    explicit SmallDisk(qint64 bytes)
    {
        const QByteArray size = "size=" + QByteArray::number(bytes);
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, size.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Fills the disk until only `room` bytes are left (in whole pages).
    bool leaveRoom(qint64 room) const
    {
        struct statvfs disk;
        if (::statvfs(QFile::encodeName(path()).constData(), &disk) != 0) return false;
        const qint64 page = qint64(disk.f_frsize);
        const qint64 fill = (qint64(disk.f_bavail) * page - room) / page * page;
        if (fill <= 0) return fill == 0;
        writeFile(path() + QStringLiteral("/.filler"), QByteArray(fill, 'x'));
        return ::statvfs(QFile::encodeName(path()).constData(), &disk) == 0 &&
               qint64(disk.f_bavail) * page <= room + page;
    }

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Four pages from the third on overwritten: a backup damaged inside.
void damagePages(const QString &file)
{
    QByteArray bytes = fileBytes(file);
    constexpr qsizetype kPage = 4096;
    for (qsizetype i = 2 * kPage; i < std::min(bytes.size(), 6 * kPage); ++i)
        bytes[i] = char(0x5A);
    writeFile(file, bytes);
}

void writeChecksum(const QString &file)
{
    ASSERT_TRUE(backup::writeChecksumFile(file, backup::fileChecksum(file).valueOr(QString())).ok());
}

// The text with the paths it names taken out; what is left holds no Latin letter when it is all our words.
QString withoutPaths(QString text, const QStringList &paths)
{
    for (const QString &path : paths) {
        text.remove(QDir::toNativeSeparators(path));
        text.remove(path);
    }
    return text;
}

// One way a backup or a restore fails, set up by `make` on the set in `setFolder` (things that must live while the
// button is clicked kept in `keep`); the text shown must hold `words` and never `never`, which the log holds.
struct Situation {
    QString setFolder;
    QString chosen;
    QStringList shownPaths; // paths the text may name
    std::vector<std::shared_ptr<void>> keep = {};
};

struct FailureCase {
    const char *name;
    backup::BackupRestoreDialog::Mode mode;
    std::function<std::optional<Situation>(const QString &place)> make; // none: cannot be made here
    QString words;
    QString never; // the engine's own text, for the log
};

QStringList loggedMessages;
void keepLoggedMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages << message;
}

} // namespace

// Each failure of 备份 and 还原 clicked in the window is said by its cause in our words alone: another program's lock
// in the busy sentence, a full disk in the full-disk sentence (never blaming a sound backup), a file that is no
// database and a damaged backup as such. The whole text shown holds no Latin letter besides the paths it names.
TEST(SafekeepWindow, EachFailureIsSaidByItsCauseInOurWordsAlone)
{
    using Mode = backup::BackupRestoreDialog::Mode;
    const QString busy = QStringLiteral("数据库正忙，请稍后再试!");
    const QString fullDisk = QStringLiteral("磁盘空间已满");
    const FailureCase cases[] = {
        {"备份 while a till has the set open and another program holds its WAL read locks", Mode::Backup,
         [](const QString &place) -> std::optional<Situation> {
             auto set = std::make_shared<SetFolder>();
             auto till = std::make_shared<Tdata>();
             if (!till->open(set->database()).ok()) return std::nullopt;
             auto locks = std::make_shared<WalReadLocksHeld>(set->database() + QStringLiteral("-shm"));
             if (!locks->held()) return std::nullopt;
             return Situation{set->folder, place + QStringLiteral("/备份.db"), {place}, {set, till, locks}};
         },
         busy, QStringLiteral("locking protocol")},
        {"备份 while another program holds the set exclusively", Mode::Backup,
         [](const QString &place) -> std::optional<Situation> {
             auto set = std::make_shared<SetFolder>();
             auto tool = std::make_shared<ChildProgram>(place + QStringLiteral("/bin"), QStringLiteral("sqlite3"),
                                                        QStringList{QStringLiteral("open"), set->database()});
             if (!tool->waitUntilReady() ||
                 tool->run("pragma locking_mode=exclusive; begin exclusive; select count(*) from 经手人;") != "ok")
                 return std::nullopt;
             return Situation{set->folder, place + QStringLiteral("/备份.db"), {place}, {set, tool}};
         },
         busy, QStringLiteral("database is locked")},
        {"备份 onto a full disk", Mode::Backup,
         [](const QString &) -> std::optional<Situation> {
             auto set = std::make_shared<SetFolder>();
             auto disk = std::make_shared<SmallDisk>(64 * 1024);
             if (!disk->mounted()) return std::nullopt;
             return Situation{set->folder, disk->path() + QStringLiteral("/备份.db"), {disk->path()}, {set, disk}};
         },
         fullDisk, QStringLiteral("database or disk is full")},
        {"备份 into a read-only folder", Mode::Backup,
         [](const QString &) -> std::optional<Situation> {
             auto set = std::make_shared<SetFolder>();
             auto folder = std::make_shared<ReadOnlyFolder>();
             if (!folder->usable() || !folder->seal()) return std::nullopt;
             return Situation{
                 set->folder, folder->path() + QStringLiteral("/备份.db"), {folder->path()}, {set, folder}};
         },
         QStringLiteral("无法在文件夹"), QString::fromLocal8Bit(std::strerror(::geteuid() == 0 ? EROFS : EACCES))},
        {"还原 from random bytes", Mode::Restore,
         [](const QString &place) -> std::optional<Situation> {
             auto set = std::make_shared<SetFolder>();
             const QString file = place + QStringLiteral("/随机.db");
             QByteArray bytes(64 * 1024, Qt::Uninitialized);
             QRandomGenerator generator(79);
             for (char &byte : bytes)
                 byte = char(generator.bounded(256));
             writeFile(file, bytes);
             writeChecksum(file);
             return Situation{set->folder, file, {file}, {set}};
         },
         QStringLiteral("不是数据库文件"), QStringLiteral("not a database")},
        {"还原 from a damaged backup", Mode::Restore,
         [](const QString &place) -> std::optional<Situation> {
             auto set = std::make_shared<SetFolder>();
             BackupFile saved;
             const QString file = place + QStringLiteral("/损坏的.db");
             writeFile(file, fileBytes(saved.file));
             damagePages(file);
             writeChecksum(file);
             return Situation{set->folder, file, {file}, {set}};
         },
         backup::damagedBackupWords(), QStringLiteral("malformed")},
        {"还原 where the set's folder has room for the backup but not for opening it", Mode::Restore,
         [](const QString &place) -> std::optional<Situation> {
             BackupFile saved;
             const QString file = place + QStringLiteral("/完好的.db");
             writeFile(file, fileBytes(saved.file));
             writeChecksum(file);
             const qint64 size = QFileInfo(file).size();
             auto disk = std::make_shared<SmallDisk>(4 * size + (1 << 20));
             if (!disk->mounted()) return std::nullopt;
             writeFile(disk->path() + QStringLiteral("/KVLR.db"), fileBytes(file));
             if (!disk->leaveRoom(size + 4096)) return std::nullopt;
             return Situation{disk->path() + QLatin1Char('/'), file, {disk->path(), file}, {disk}};
         },
         fullDisk, QStringLiteral("database or disk is full")},
    };

    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir place;
        const std::optional<Situation> made = c.make(place.path());
        if (!made) {
            std::cerr << "cannot be made here (not root?): " << c.name << '\n';
            continue;
        }
        const bool backingUp = c.mode == Mode::Backup;
        const QByteArray before = fileBytes(made->setFolder + QStringLiteral("KVLR.db"));
        dialogs.answers = {made->chosen};
        backup::BackupRestoreDialog w(c.mode, made->setFolder, {}, noBackOffices);
        w.show();
        clickButton(w, "RzBitBtn2");
        loggedMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLoggedMessage);
        clickButton(w, backingUp ? "BackData" : "bakresort");
        qInstallMessageHandler(previous);
        EXPECT_TRUE(w.isVisible()); // the window stays for another try
        EXPECT_TRUE(loggedMessages.join(QLatin1Char('\n')).contains(c.never))
            << loggedMessages.join(QLatin1Char('\n')).toStdString();
        const QString shown = prompts.last();
        EXPECT_TRUE(shown.startsWith(backingUp ? QStringLiteral("数据备份失败!") : QStringLiteral("数据还原失败!")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.words)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(c.never)) << shown.toStdString();
        EXPECT_FALSE(withoutPaths(shown, made->shownPaths).contains(latin)) << shown.toStdString();
        // never blamed on an unreadable file or a backup the programs cannot open
        for (const QString &blamed : {QStringLiteral("无法读取"), QStringLiteral("不是本程序能打开")})
            EXPECT_FALSE(shown.contains(blamed)) << shown.toStdString();
        if (!backingUp) {
            EXPECT_EQ(fileBytes(made->setFolder + QStringLiteral("KVLR.db")), before);
        }
    }
}
