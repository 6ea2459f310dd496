#include "foundation/logic/database/SessionName.h"

#include <QCoreApplication>
#include <QStringList>
#include <QSysInfo>

namespace sessionname {

QString thisComputer()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    return id.isEmpty() ? QSysInfo::machineHostName() : QString::fromLatin1(id);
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
