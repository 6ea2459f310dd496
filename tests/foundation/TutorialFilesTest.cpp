/*
 * Tests the tutorial archive helpers, the click-sound player and the tutorial download window
 * against real files in temporary folders. writeZip builds archives with libarchive and
 * unpackArchive extracts them. tutorialPaths maps a program folder and a Tutorial to the archive
 * file and unpack folder, which tutorialInstalled and tutorialOpenTarget then inspect. The sound
 * tests swap PATH and the program folder. The window test points the program folder at a temporary
 * tree whose settings name a local file URL as the download address. Each test that changes
 * ProgramFolder or PATH puts the earlier value back before it ends.
 */
#include "foundation/logic/desktop/TutorialFiles.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/desktop/SoundPlayer.h"
#include "foundation/logic/desktop/mysound.h"
#include "foundation/logic/desktop/mysoundthread.h"
#include "foundation/logic/settings/IniFile.h"
#include "foundation/windows/main/TutorialDialog.h"
#include "tests/support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QUrl>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

namespace {

// A zip with the given entries (path -> content), written with libarchive.
void writeZip(const QString &file, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    // ASSERT_EQ inside a void helper only returns from this function, so a failed open leaves the
    // calling test running without the archive.
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(file).constData()), ARCHIVE_OK);
    // Each pair becomes one regular-file entry. The size is set before archive_write_header
    // because the header carries it, and the data written after the header must match it.
    for (const auto &[path, content] : entries) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, path.constData());
        archive_entry_set_filetype(e, AE_IFREG);
        // Entries are stored with mode 0755 so the unpack test can show that executable bits do
        // not survive extraction.
        archive_entry_set_perm(e, 0755);
        archive_entry_set_size(e, content.size());
        archive_write_header(a, e);
        archive_write_data(a, content.constData(), size_t(content.size()));
        archive_entry_free(e);
    }
    // Closing finishes the archive, so it has to run before the file is read back.
    archive_write_close(a);
    archive_write_free(a);
}

} // namespace

TEST(TutorialFiles, UnpacksIntoItsFolderWithoutExecutableBits)
{
    QTemporaryDir dir;
    const QString program = dir.path() + QLatin1Char('/');
    // paths.folder is joined to file names with plain +, so it carries its own trailing separator.
    const TutorialPaths paths = tutorialPaths(program, Tutorial::StockIn);
    // Before any unpack, nothing counts as installed.
    EXPECT_FALSE(tutorialInstalled(program, Tutorial::StockIn));
    // Three entries: the page tutorialOpenTarget should return, a nested file that shows
    // subfolders are created, and an .exe entry written with 0755 whose executable bit must be
    // gone after unpacking.
    writeZip(paths.archive, {{"index.html", "<p>入库</p>"}, {"media/step1.mp4", "video"}, {"setup.exe", "MZ"}});
    // unpackArchive returns the names it extracted, so three entries in gives three names out.
    Result<QStringList> files = unpackArchive(paths.archive, paths.folder);
    ASSERT_TRUE(files.ok()) << files.error().detail.toStdString();
    EXPECT_EQ(files->size(), 3);
    EXPECT_TRUE(QFile::exists(paths.folder + QStringLiteral("media/step1.mp4")));
    EXPECT_FALSE(QFileInfo(paths.folder + QStringLiteral("setup.exe")).isExecutable());
    // Installation is per tutorial: unpacking StockIn leaves Overall not installed.
    EXPECT_TRUE(tutorialInstalled(program, Tutorial::StockIn));
    EXPECT_FALSE(tutorialInstalled(program, Tutorial::Overall));
    // When index.html is present the open target is that page. For a tutorial that was never
    // unpacked it falls back to that tutorial's folder itself.
    EXPECT_EQ(tutorialOpenTarget(program, Tutorial::StockIn), paths.folder + QStringLiteral("index.html"));
    EXPECT_EQ(tutorialOpenTarget(program, Tutorial::Overall), tutorialPaths(program, Tutorial::Overall).folder);
}

TEST(TutorialFiles, RefusesPathsOutsideTheTarget)
{
    QTemporaryDir dir;
    const QString program = dir.path() + QLatin1Char('/');
    // Three ways an entry can leave the target: a leading parent step, an absolute path, and a
    // parent step hidden behind a normal folder. Each must fail the whole unpack, and no evil.txt
    // may appear in the program folder beside out/.
    for (const QByteArray &bad :
         {QByteArray("../evil.txt"), QByteArray("/tmp/evil.txt"), QByteArray("a/../../evil.txt")}) {
        SCOPED_TRACE(bad.constData());
        // The same bad.zip is rewritten each round, so each bad path is tried on its own.
        writeZip(program + QStringLiteral("bad.zip"), {{bad, "x"}});
        EXPECT_FALSE(unpackArchive(program + QStringLiteral("bad.zip"), program + QStringLiteral("out/")).ok());
        EXPECT_FALSE(QFile::exists(program + QStringLiteral("evil.txt")));
    }
    // A missing archive is an error too, whatever its extension.
    EXPECT_FALSE(unpackArchive(program + QStringLiteral("missing.rar"), program + QStringLiteral("out/")).ok());
}

TEST(TutorialFiles, AddressesAreSettingsEmptyByDefault)
{
    QTemporaryDir dir;
    const QString program = dir.path() + QLatin1Char('/');
    // With no settings file, the index prefix, the archive prefix and the web-disk address are all
    // empty rather than built-in defaults.
    EXPECT_TRUE(tutorialIndexPrefix(program).isEmpty());
    EXPECT_TRUE(tutorialArchivePrefix(program).isEmpty());
    EXPECT_TRUE(tutorialWebDiskAddress(program, Tutorial::Overall).isEmpty());
    // Writing key xzdz in section currensys of bdchange.ini sets the index prefix. The spaces
    // around the value are gone when it is read back.
    ASSERT_TRUE(IniFile(program + QStringLiteral("bdchange.ini"))
                    .writeString(QStringLiteral("currensys"), QStringLiteral("xzdz"),
                                 QStringLiteral(" http://example.invalid/t/ "))
                    .ok());
    EXPECT_EQ(tutorialIndexPrefix(program), QStringLiteral("http://example.invalid/t/"));
}

TEST(ClickSounds, MissingFileIsSilentlyFine)
{
    QTemporaryDir dir;
    // A sound file that does not exist makes playSoundFile return false rather than raise an
    // error.
    EXPECT_FALSE(playSoundFile(dir.path() + QStringLiteral("/win32/change.wav")));
    const QString before = ProgramFolder();
    // The program folder is shared by the other tests, so it is swapped for an empty temporary
    // folder only between the saved value and the restore below.
    setProgramFolder(dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(mysoundthread::start());
    EXPECT_FALSE(mysound::start());
    setProgramFolder(before);
}

TEST(ClickSounds, PlaysThroughAPlayerOnThePathWithoutWaiting)
{
    QTemporaryDir dir;
    const QString bin = dir.path() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    // A shell script named aplay that exits 0 at once is the only player on PATH. playSoundFile
    // returning true shows it found the script and launched it without waiting on a real sound.
    QFile player(bin + QStringLiteral("/aplay"));
    ASSERT_TRUE(player.open(QIODevice::WriteOnly));
    player.write("#!/bin/sh\nexit 0\n");
    player.close();
    // Owner execute permission is what lets the PATH lookup take the script as a program.
    player.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile sound(dir.path() + QStringLiteral("/click.wav"));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    // The sound file is left empty; the script never reads it.
    sound.close();

    // qputenv changes PATH for the whole process, so the old value is kept and put back at the
    // end.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    EXPECT_EQ(soundPlayerProgram(), bin + QStringLiteral("/aplay"));
    EXPECT_TRUE(playSoundFile(sound.fileName()));
    // With PATH pointing at a folder that does not exist, no player is found and playing fails.
    qputenv("PATH", QFile::encodeName(dir.path() + QStringLiteral("/none")));
    EXPECT_FALSE(playSoundFile(sound.fileName())) << "no player installed";
    qputenv("PATH", path);
}

TEST(TutorialWindow, DownloadsTheAddressThenTheTutorialAndUnpacksIt)
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    const QString program = dir.path() + QStringLiteral("/program/");
    const QString remote = dir.path() + QStringLiteral("/remote/");
    QDir().mkpath(program);
    QDir().mkpath(remote);
    // The remote side is a local folder reached through a file URL, so the whole download path
    // runs without a network.
    const QByteArray remoteUrl = QUrl::fromLocalFile(remote).toString().toUtf8();
    // yswjurl.rar is a zip holding an ini whose currensys/xzdz key points back at the remote
    // folder. Going by the test name, the download fetches this address first and then the
    // tutorial.
    writeZip(remote + QStringLiteral("yswjurl.rar"), {{"yswjurl.ini", "[currensys]\r\nxzdz=" + remoteUrl + "\r\n"}});
    // zt.rar is the only tutorial archive on the remote side. rk.rar, which RzButton2 asks for
    // later, is left out so that download fails.
    writeZip(remote + QStringLiteral("zt.rar"), {{"index.html", "<p>整体</p>"}});
    // The local settings name the same address, so both the program's own setting and the
    // downloaded one lead to the remote folder.
    ASSERT_TRUE(IniFile(program + QStringLiteral("bdchange.ini"))
                    .writeString(QStringLiteral("currensys"), QStringLiteral("xzdz"), QString::fromUtf8(remoteUrl))
                    .ok());
    const QString before = ProgramFolder();
    setProgramFolder(program);
    {
        // The window lives in its own scope so it is destroyed before the program folder is
        // restored.
        foundation::TutorialDialog window;
        // RzButton6 is looked up before the click so the loops below can watch it. It is visible
        // only while a transfer runs.
        auto *stop = window.findChild<QAbstractButton *>(QStringLiteral("RzButton6"));
        window.findChild<QAbstractButton *>(QStringLiteral("RzButton4"))->click();
        EXPECT_FALSE(stop->isHidden()) << "终止下载 shows while the transfer runs";
        // WaitForMoreEvents blocks until something arrives, so the loop drives the transfer
        // without spinning and ends once the button is hidden.
        while (!stop->isHidden())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Any prompt here would mean a failure, and its text is printed to explain it.
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.last().toStdString();
        EXPECT_TRUE(tutorialInstalled(program, Tutorial::Overall));
        // Once Overall is installed, RzButton5 turns enabled and RzButton4 disabled.
        EXPECT_TRUE(window.findChild<QAbstractButton *>(QStringLiteral("RzButton5"))->isEnabled());
        EXPECT_FALSE(window.findChild<QAbstractButton *>(QStringLiteral("RzButton4"))->isEnabled());

        // rk.rar is not there: the failure is told once and the window is ready again
        window.findChild<QAbstractButton *>(QStringLiteral("RzButton2"))->click();
        while (!stop->isHidden())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The failed StockIn download raises exactly one prompt, and afterwards RzButton1 and
        // RzButton2 can be used again.
        EXPECT_EQ(prompts.shown.size(), 1);
        EXPECT_TRUE(window.findChild<QAbstractButton *>(QStringLiteral("RzButton2"))->isEnabled());
        EXPECT_TRUE(window.findChild<QAbstractButton *>(QStringLiteral("RzButton1"))->isEnabled());
        // A failed download removes the archive it had started writing.
        EXPECT_FALSE(QFile::exists(tutorialPaths(program, Tutorial::StockIn).archive)) << "no partial file stays";
    }
    setProgramFolder(before);
}
