// A device map entry may name any path; only a character device, a FIFO or a socket is ever written to.
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/devices/CashDrawer.h"
#include "foundation/logic/devices/CustomerDisplay.h"
#include "tests/support/TestDatabase.h"
#include "tests/till/TillFixture.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(DeviceKinds, APortNamingAFileOrAFolderIsRefusedInWordsAndNothingIsWritten)
{
    DeviceMapFixture f;
    QTemporaryDir set;
    const QString database = set.filePath(QStringLiteral("KVLR.db"));
    ASSERT_TRUE(createSchemaDatabase(database));
    // The database's bytes are kept so each case can show that neither the drawer nor the display
    // wrote into it, not even through the link.
    const QByteArray before = fileBytes(database);
    QFile::link(database, f.path(QStringLiteral("lp-link")));
    QDir(f.path(QString())).mkpath(QStringLiteral("lp-folder"));
    writeGbkFile(set.filePath(QStringLiteral("posset.ini")), QStringLiteral("[currensys]\r\n打印机端口=LPT1\r\n"));
    const struct {
        const char *name;
        QString device;
        const char *words;
    } cases[] = {
        {"the set's database", database, "普通文件"},
        {"a link to it", f.path(QStringLiteral("lp-link")), "普通文件"},
        {"a folder", f.path(QStringLiteral("lp-folder")), "文件夹"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The drawer's LPT1 and the display's COM1 both point at the same path, so one case checks
        // both writers.
        f.map(QStringLiteral("LPT1"), c.device);
        f.map(QStringLiteral("COM1"), c.device);
        const Result<void> drawer = OpenCashDrawer(set.path());
        ASSERT_FALSE(drawer.ok());
        // The refusal names the kind of thing found, and the link gets the same words as the file,
        // so it is judged by its target.
        EXPECT_TRUE(drawer.error().message.contains(QString::fromUtf8(c.words)))
            << drawer.error().message.toStdString();
        EXPECT_FALSE(com_init(1, 2400));
        ShowOnCustomerDisplay(QStringLiteral("12.50"), QStringLiteral("1"));
        EXPECT_EQ(fileBytes(database), before);
    }
    // After all three cases, the database still opens as a set.
    Tdata data;
    EXPECT_TRUE(data.open(database).ok());
}
