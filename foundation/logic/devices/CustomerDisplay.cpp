/*
 * Keeps one serial descriptor for the display in a function-local static. com_init closes any open
 * port, opens the mapped device non-blocking and sets it raw 8N1. com_send polls before each
 * write, and com_rest closes the port and marks it shut. ShowOnCustomerDisplay encodes two frames
 * in GBK and sends both without checking whether they went through; with no port open they go
 * nowhere.
 */
#include "foundation/logic/devices/CustomerDisplay.h"

#include "foundation/logic/devices/DeviceMap.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

int &displayFd()
{
    // -1 means no port is open; every function checks it before using the descriptor.
    static int fd = -1;
    return fd;
}

// Only these six rates are accepted. A baud of 115200, say, fails, and then no port is open, since
// com_init closed the old one first.
bool speedOf(int baud, speed_t &speed)
{
    const struct {
        int baud;
        speed_t speed;
    } rates[] = {{1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400}};
    for (const auto &r : rates)
        if (r.baud == baud) {
            speed = r.speed;
            return true;
        }
    return false;
}

} // namespace

bool com_init(int port, int baud)
{
    com_rest();
    speed_t speed{};
    if (!speedOf(baud, speed)) return false;
    const Result<QString> path = devices::devicePath(QStringLiteral("COM%1").arg(port));
    if (!path) return false;
    const Result<int> opened = devices::openDevice(*path, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (!opened) return false;
    const int fd = *opened;
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        ::close(fd);
        return false;
    }
    // Raw: no output processing, so CR and every other byte reach the display as sent.
    ::cfmakeraw(&settings);
    // CLOCAL and no hardware flow control, so writes proceed without the display driving any modem
    // line.
    settings.c_cflag &= ~tcflag_t(PARENB | CSTOPB | CSIZE | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
        ::tcsetattr(fd, TCSANOW, &settings) != 0) {
        ::close(fd);
        return false;
    }
    displayFd() = fd;
    return true;
}

bool com_send(const char *text, int length)
{
    const int fd = displayFd();
    if (fd < 0 || length < 0) return false;
    int sent = 0;
    while (sent < length) {
        pollfd ready{fd, POLLOUT, 0};
        // The one-second limit is per chunk, so a long text may take longer in all; a timeout
        // returns false with part of the text already sent.
        const int polled = ::poll(&ready, 1, 1000);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0 || !(ready.revents & POLLOUT)) return false;
        const ssize_t n = ::write(fd, text + sent, size_t(length - sent));
        // EAGAIN goes back to poll instead of failing, since the port is non-blocking.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        sent += int(n);
    }
    return true;
}

bool com_rest()
{
    int &fd = displayFd();
    if (fd < 0) return false;
    const bool closed = ::close(fd) == 0;
    fd = -1;
    return closed;
}

bool customerDisplayOpen()
{
    return displayFd() >= 0;
}

void ShowOnCustomerDisplay(const QString &value, const QString &indicator)
{
    const QByteArray first = QByteArray("\x1bQA") + gbk::encode(value) + '\r';
    // Only the exact strings "1" to "4" choose a lamp; "01" or " 1" send frame one again.
    const QByteArray second = indicator == QLatin1String("1") || indicator == QLatin1String("2") ||
                                      indicator == QLatin1String("3") || indicator == QLatin1String("4")
                                  ? QByteArray("\x1bs") + indicator.toLatin1()
                                  : first;
    com_send(first.constData(), int(first.size()));
    com_send(second.constData(), int(second.size()));
}
