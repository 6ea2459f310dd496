#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace backup {

// The processes other than this one that have one of `files` open: by a descriptor (seen in /proc/<pid>/fd of the
// processes this user may look into) or by a lock on it (every holder this process can see, whoever it is; 0 where a
// lock names no process). The kernel lists no lock of a process this one cannot see (of another pid namespace): only
// the first lock in the way may show one, as 0; a set's lock file (SetLock::holdersOf) tells every program of ours.
// A program that has a database open but holds no lock at the moment (the stock sqlite3 tool while idle) shows only
// by its descriptor. This process's own locks are asked through its own descriptor, so they stay.
QList<qint64> processesHolding(const QStringList &files);

// "进程号 12, 34" for the holders named by processesHolding; those that cannot be told (0) as how many they are:
// "进程号 12，另有 3 个进程号不明的程序", "3 个进程号不明的程序".
QString holdersText(const QList<qint64> &pids);

} // namespace backup
