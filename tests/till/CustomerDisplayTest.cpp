/*
 * Tests the customer display through a pseudo-terminal mapped as COM1. com_init opens a numbered
 * port at a baud rate, ShowOnCustomerDisplay sends an amount with an indicator, com_send writes
 * raw bytes and com_rest closes the port. The fixture's destructor closes the port, so the next
 * test starts with the display closed.
 */
#include "foundation/logic/devices/CustomerDisplay.h"
#include "tests/till/PseudoTerminal.h"
#include "tests/till/TillFixture.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kEsc("\x1b");

struct DisplayFixture : DeviceMapFixture {
    PseudoTerminal pty;
    DisplayFixture() { map(QStringLiteral("COM1"), pty.slavePath()); }
    ~DisplayFixture() { com_rest(); }
};

} // namespace

TEST(CustomerDisplay, SendsTwoFramesPerIndicatorWithTheCarriageReturnUntouched)
{
    DisplayFixture f;
    ASSERT_TRUE(com_init(1, 2400));
    const struct {
        const char *indicator;
        QByteArray secondFrame;
    } cases[] = {
        {"1", kEsc + "s1"}, {"2", kEsc + "s2"},        {"3", kEsc + "s3"},
        {"4", kEsc + "s4"}, {"9", kEsc + "QA12.50\r"}, // no such lamp: frame one again
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.indicator);
        ShowOnCustomerDisplay(QStringLiteral("12.50"), QString::fromLatin1(c.indicator));
        // The slave turns CR into NL unless the display sets raw mode, so reading back a \r shows
        // that the port was made raw.
        const QByteArray expected = kEsc + "QA12.50\r" + c.secondFrame;
        EXPECT_EQ(f.pty.read(int(expected.size())), expected);
    }
}

TEST(CustomerDisplay, AMissingFirstPortLeavesTheSecond)
{
    DisplayFixture f;
    f.map(QStringLiteral("COM1"), f.path(QStringLiteral("no-such-port")));
    f.map(QStringLiteral("COM2"), f.pty.slavePath());
    EXPECT_FALSE(com_init(1, 2400));
    EXPECT_FALSE(customerDisplayOpen());
    ASSERT_TRUE(com_init(2, 2400));
    ShowOnCustomerDisplay(QStringLiteral("0.0"), QStringLiteral("1"));
    // Ten bytes: kEsc, QA, 0.0 and \r make seven, and kEsc with s1 makes three.
    EXPECT_EQ(f.pty.read(10), kEsc + "QA0.0\r" + kEsc + "s1");
}

TEST(CustomerDisplay, RefusesWhatIsNoSerialPortAndSendsNothingWhenClosed)
{
    DisplayFixture f;
    f.map(QStringLiteral("COM3"), f.path(QStringLiteral("odbc.ini"))); // a plain file, no terminal
    EXPECT_FALSE(com_init(3, 2400));
    EXPECT_FALSE(com_init(5, 2400)); // no fifth port
    EXPECT_FALSE(com_init(1, 12345));
    EXPECT_FALSE(com_send("x", 1));
    ASSERT_TRUE(com_init(1, 2400));
    EXPECT_TRUE(com_rest());
    ShowOnCustomerDisplay(QStringLiteral("1.00"), QStringLiteral("1")); // passed over
    ASSERT_TRUE(com_init(1, 2400));
    ASSERT_TRUE(com_send("Z", 1));
    // Anything sent while the port was closed would arrive ahead of Z, so reading exactly Z shows
    // nothing was sent.
    EXPECT_EQ(f.pty.read(1), QByteArray("Z"));
}
