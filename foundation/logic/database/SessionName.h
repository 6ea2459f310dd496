#pragma once

#include <QString>

#include <optional>

// How a program's connection to a server set names itself in the server's session list (application_name):
// "<program>/<computer>/<process number>", so the backup program can tell the sessions of the back offices it ends
// itself from those of every other program, user and computer.
namespace sessionname {

// This computer: its machine id (/etc/machine-id), else its host name, with this process's pid namespace, in which
// alone the process number names the process.
QString thisComputer();
// The name of this process's sessions as `program`.
QString of(const QString &program);

struct Owner {
    QString program;
    QString computer;
    qint64 pid = 0;
};
// Who a session named `applicationName` belongs to; nothing for a name not of this form.
std::optional<Owner> ownerOf(const QString &applicationName);

} // namespace sessionname
