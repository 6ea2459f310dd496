/*
 * Tests that opening the cash drawer reads the port from the till folder's posset.ini, resolves it
 * through the device map and writes the fixed command only to that device. Further tests check
 * that the device map turns port names into default system devices or mapped paths. DrawerFixture
 * gives each test a temporary till folder whose settings file holds one line under [currensys].
 * FIFOs stand in for the devices, so a test can drain exactly what arrived at each.
 */
#include "foundation/logic/devices/CashDrawer.h"
#include "foundation/logic/devices/DeviceMap.h"
#include "tests/till/TillFixture.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct DrawerFixture : DeviceMapFixture {
    QTemporaryDir set;
    QString folder = set.path() + QLatin1Char('/');
    // Rewrites the whole settings file with only `line` under [currensys], so each case starts
    // from that one setting.
    void port(const char *line)
    {
        writeGbkFile(folder + QStringLiteral("posset.ini"),
                     QStringLiteral("[currensys]\r\n") + QString::fromUtf8(line) + QStringLiteral("\r\n"));
    }
};

} // namespace

TEST(CashDrawer, WritesExactlyTheFiveCommandBytesToTheMappedPort)
{
    DrawerFixture f;
    Fifo lpt1(f.path(QStringLiteral("lp0"))), lpt2(f.path(QStringLiteral("lp1"))), com3(f.path(QStringLiteral("tty2")));
    f.map(QStringLiteral("LPT1"), f.path(QStringLiteral("lp0")));
    f.map(QStringLiteral("LPT2"), f.path(QStringLiteral("lp1")));
    f.map(QStringLiteral("COM3"), f.path(QStringLiteral("tty2")));
    const QByteArray command("\x1b\x70\x00\x3c\xff", 5);
    const struct {
        const char *name;
        const char *line;
        Fifo *device;
    } cases[] = {
        {"lower case", "打印机端口=lpt2", &lpt2},
        {"blanks around", "打印机端口= COM3 ", &com3},
        {"missing key reads LPT1", "开钱箱=1", &lpt1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        f.port(c.line);
        ASSERT_TRUE(OpenCashDrawer(f.folder).ok());
        // The expected FIFO is drained first, so the check below sees only bytes that went to
        // another port.
        EXPECT_EQ(c.device->drain(), command);
        EXPECT_EQ(lpt1.drain() + lpt2.drain() + com3.drain(), QByteArray()); // nothing anywhere else
    }
}

TEST(CashDrawer, OpensNothingForAPortOutsideTheMap)
{
    DrawerFixture f;
    Fifo lpt1(f.path(QStringLiteral("lp0")));
    f.map(QStringLiteral("LPT1"), f.path(QStringLiteral("lp0")));
    QDir(f.folder).mkpath(QStringLiteral("x"));
    for (const char *line : {"打印机端口=", "打印机端口=COM9", "打印机端口=../x", "打印机端口=/dev/null"}) {
        SCOPED_TRACE(line);
        f.port(line);
        Result<void> opened = OpenCashDrawer(f.folder);
        EXPECT_FALSE(opened.ok());
        EXPECT_EQ(lpt1.drain(), QByteArray());
    }
}

TEST(CashDrawer, FailsWithoutHangingWhenTheDeviceIsMissingOrNotListening)
{
    DrawerFixture f;
    f.port("打印机端口=LPT1");
    f.map(QStringLiteral("LPT1"), f.path(QStringLiteral("missing")));
    EXPECT_FALSE(OpenCashDrawer(f.folder).ok());
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("missing"))));                // never created
    ::mkfifo(QFile::encodeName(f.path(QStringLiteral("deaf"))).constData(), 0600); // no reader
    f.map(QStringLiteral("LPT1"), f.path(QStringLiteral("deaf")));
    // With a FIFO that has no reader, the open must fail rather than block; otherwise the test
    // would hang here.
    EXPECT_FALSE(OpenCashDrawer(f.folder).ok());
    f.map(QStringLiteral("LPT1"), QString()); // switched off on this machine
    EXPECT_FALSE(OpenCashDrawer(f.folder).ok());
}

TEST(DeviceMap, NamesOnlyTheEightPortsAndDefaultsToTheSystemDevices)
{
    DeviceMapFixture f;
    QFile::remove(devices::deviceMapPath());
    // Names match regardless of case and blanks, and port n defaults to system device n − 1: COM1
    // is /dev/ttyS0 and LPT 4 is /dev/usb/lp3.
    EXPECT_EQ(devices::devicePath(QStringLiteral("com1")).value(), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(devices::devicePath(QStringLiteral(" LPT 4 ")).value(), QStringLiteral("/dev/usb/lp3"));
    f.map(QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(devices::devicePath(QStringLiteral("COM2")).value(), QStringLiteral("/dev/ttyUSB0"));
    // Numbers outside the ports, other names, paths and a trailing colon are all refused.
    for (const char *other : {"", "LPT0", "LPT5", "COM10", "PRN", "/dev/ttyS0", "COM1:"})
        EXPECT_FALSE(devices::devicePath(QString::fromLatin1(other)).ok()) << other;
}
