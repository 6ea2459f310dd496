/*
 * Turns a port setting into a device path and writes bytes to that device. devicePath normalises
 * the setting with portName, then reads the map beside the data-source file, falling back to a
 * conventional Linux path. openDevice checks the file type by path before opening and by
 * descriptor after. writeToDevice opens non-blocking, waits until the device is writable, writes
 * once and closes. Each failure is a Result error, mostly with errno's text for the log.
 */
#include "foundation/logic/devices/DeviceMap.h"

#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/settings/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devices {

QString deviceMapPath()
{
    return QFileInfo(datasource::iniPath()).absolutePath() + QStringLiteral("/devices.ini");
}

QString portName(const QString &setting)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression port(QStringLiteral("^(LPT|COM)[1-4]$"));
    // Blanks anywhere are dropped and letters upper-cased, so " com 1" reads as COM1, while "COM5"
    // or "LPT" give empty.
    const QString name = QString(setting).remove(blanks).toUpper();
    return port.match(name).hasMatch() ? name : QString();
}

Result<QString> devicePath(const QString &setting)
{
    const QString name = portName(setting);
    if (name.isEmpty()) return makeError(QStringLiteral("打印机端口\"%1\"不是可用的端口!").arg(setting));
    const QString section = QStringLiteral("devices");
    const IniFile map(deviceMapPath());
    // The digit after the prefix, less one: COM1 gives /dev/ttyS0 and LPT3 gives /dev/usb/lp2.
    const int index = name.right(1).toInt() - 1;
    const QString fallback = name.startsWith(QLatin1String("COM")) ? QStringLiteral("/dev/ttyS%1").arg(index)
                                                                   : QStringLiteral("/dev/usb/lp%1").arg(index);
    const QString path = map.readString(section, name, fallback);
    if (path.isEmpty()) return makeError(QStringLiteral("端口%1在本机没有设备!").arg(name), map.path());
    return path;
}

namespace {

bool isDevice(mode_t mode)
{
    // Block devices and regular files are not in the list, so a disk or the set's database file is
    // never opened.
    return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

AppError notADevice(const QString &path, mode_t mode)
{
    const QString what = S_ISREG(mode)   ? QStringLiteral("普通文件")
                         : S_ISDIR(mode) ? QStringLiteral("文件夹")
                                         : QStringLiteral("不是端口设备的文件");
    return makeError(QStringLiteral("%1 是%2，不是打印机或串口设备，没有向它写入。").arg(path, what), deviceMapPath(),
                     ErrorKind::Refused);
}

} // namespace

Result<int> openDevice(const QString &path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: closing a descriptor of the set's own database would drop SQLite's locks.
    struct stat before {};
    // A missing path fails here, before any open is tried.
    if (::stat(name.constData(), &before) != 0)
        return makeLoggedError(QStringLiteral("无法打开设备 %1").arg(path), {},
                               QString::fromLocal8Bit(std::strerror(errno)));
    if (!isDevice(before.st_mode)) return notADevice(path, before.st_mode);
    // O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(name.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return makeLoggedError(QStringLiteral("无法打开设备 %1").arg(path), {},
                               QString::fromLocal8Bit(std::strerror(errno)));
    // replaced by a file meanwhile: nothing is written to it
    struct stat opened {};
    // The path may have been swapped between stat and open. When fstat itself fails, the zeroed
    // mode names the file as not a port device.
    if (::fstat(fd, &opened) != 0 || !isDevice(opened.st_mode)) {
        ::close(fd);
        return notADevice(path, opened.st_mode);
    }
    return fd;
}

Result<void> writeToDevice(const QString &path, const QByteArray &bytes, int timeoutMs)
{
    // errno is read when the lambda is called, so each caller sets errno just before.
    const auto failed = [&](const QString &what) {
        return makeLoggedError(QStringLiteral("%1 %2").arg(what, path), {},
                               QString::fromLocal8Bit(std::strerror(errno)));
    };
    // Non-blocking: a FIFO without a reader or a printer that is off must not hang the till.
    const Result<int> device = openDevice(path, O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (!device) return device.error();
    const int fd = *device;
    // One wait for writability before the single write; a device that never becomes writable fails
    // after timeoutMs, 2000 by default.
    pollfd ready{fd, POLLOUT, 0};
    int polled = 0;
    do {
        polled = ::poll(&ready, 1, timeoutMs);
    } while (polled < 0 && errno == EINTR);
    if (polled <= 0 || !(ready.revents & POLLOUT)) {
        // poll sets no errno on a timeout, so ETIMEDOUT is put there to give the log a reason.
        if (polled == 0) errno = ETIMEDOUT;
        Result<void> error = failed(QStringLiteral("设备忙或没有响应"));
        ::close(fd);
        return error;
    }
    ssize_t written = 0;
    do {
        written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    // A short write is a failure logged as EIO, for example 3 of the 5 drawer bytes; no second
    // write completes it.
    if (written != bytes.size()) {
        if (written >= 0) errno = EIO;
        Result<void> error = failed(QStringLiteral("无法写入设备"));
        ::close(fd);
        return error;
    }
    // A failing close is reported as a write failure.
    if (::close(fd) != 0) return failed(QStringLiteral("无法写入设备"));
    return {};
}

} // namespace devices
