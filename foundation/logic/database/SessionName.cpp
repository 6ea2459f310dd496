#include "foundation/logic/database/SessionName.h"

#include <QCoreApplication>
#include <QStringList>
#include <QSysInfo>

#include <sys/stat.h>

namespace sessionname {

QString thisComputer()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    const QString computer = id.isEmpty() ? QSysInfo::machineHostName() : QString::fromLatin1(id);
    // a process number means a process only within its pid namespace (a container shares the machine id)
    struct stat pids {};
    if (::stat("/proc/self/ns/pid", &pids) != 0) return computer;
    return computer + QLatin1Char('.') + QString::number(quint64(pids.st_ino), 16);
}

QString of(const QString &program)
{
    // no blank: the driver passes connection options as blank-separated key=value pairs
    return QStringLiteral("%1/%2/%3").arg(program, thisComputer(), QString::number(QCoreApplication::applicationPid()));
}

std::optional<Owner> ownerOf(const QString &applicationName)
{
    const QStringList parts = applicationName.split(QLatin1Char('/'));
    if (parts.size() != 3) return std::nullopt;
    bool numeric = false;
    const qint64 pid = parts.at(2).toLongLong(&numeric);
    if (!numeric || pid <= 0) return std::nullopt;
    return Owner{parts.at(0), parts.at(1), pid};
}

} // namespace sessionname
