#include "backup/logic/FileHolders.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace backup {
namespace {

struct FileId {
    dev_t device;
    ino_t inode;
};

bool isOneOf(const struct stat &info, const std::vector<FileId> &ids)
{
    for (const FileId &id : ids)
        if (info.st_dev == id.device && info.st_ino == id.inode) return true;
    return false;
}

// Whether one of the descriptors of process `pid` is one of `ids`.
bool hasOpen(const QByteArray &pid, const std::vector<FileId> &ids)
{
    const QByteArray folder = "/proc/" + pid + "/fd/";
    DIR *fds = ::opendir(folder.constData());
    if (!fds) return false; // gone, or another user's
    bool found = false;
    while (const dirent *entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.') continue;
        struct stat info;
        // stat follows the descriptor's link to the file itself, whatever its name now
        if (::stat((folder + entry->d_name).constData(), &info) == 0 && isOneOf(info, ids)) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

// A descriptor this process already has of the file `id`, or -1: asking through it keeps this process's own record
// locks, which closing any other descriptor of the file would drop.
int ownDescriptorOf(const FileId &id)
{
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds) return -1;
    const int listing = ::dirfd(fds);
    int found = -1;
    while (const dirent *entry = ::readdir(fds)) {
        bool numeric = false;
        const int fd = QByteArray(entry->d_name).toInt(&numeric);
        struct stat info;
        if (!numeric || fd == listing || ::fstat(fd, &info) != 0) continue;
        if (info.st_dev == id.device && info.st_ino == id.inode) {
            found = fd;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

// The process holding a record lock on `file` (`id`): nothing when none, 0 when the lock names no process.
std::optional<qint64> lockHolder(const QString &file, const FileId &id)
{
    const int own = ownDescriptorOf(id);
    const int fd =
        own >= 0 ? own : ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    // An open-file-description lock conflicts with every record lock, this process's own too; asked, not taken.
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    if (own < 0) ::close(fd);
    if (!locked) return std::nullopt;
    return probe.l_pid > 0 ? qint64(probe.l_pid) : 0;
}

// Every process holding a lock on one of `ids`, from the kernel's list of all locks (/proc/locks, readable by every
// user): an open-file-description lock as 0. The probe above sees only the first lock in the way; this sees all of
// them but those of processes this one cannot see, which the kernel leaves out of the list.
QList<qint64> lockHolders(const std::vector<FileId> &ids)
{
    QList<qint64> holders;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return holders;
    // "1: POSIX  ADVISORY  WRITE 1234 fe:00:10953789 0 EOF"; a waiting lock has "->" after its number
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        for (qsizetype i = 1; i < fields.size(); ++i) {
            const QList<QByteArray> file = fields.at(i).split(':');
            if (file.size() != 3) continue;
            bool ok = true, okMinor = true, okInode = true;
            const unsigned major = file.at(0).toUInt(&ok, 16), minor = file.at(1).toUInt(&okMinor, 16);
            const qulonglong inode = file.at(2).toULongLong(&okInode);
            if (!ok || !okMinor || !okInode) continue;
            for (const FileId &id : ids) {
                if (::major(id.device) != major || ::minor(id.device) != minor || id.inode != inode) continue;
                const qint64 pid = fields.at(i - 1).toLongLong();
                const qint64 holder = pid > 0 ? pid : 0;
                if (!holders.contains(holder)) holders << holder;
            }
            break;
        }
    }
    return holders;
}

} // namespace

QList<qint64> processesHolding(const QStringList &files)
{
    const qint64 self = ::getpid();
    QList<qint64> holders;
    std::vector<FileId> ids;
    for (const QString &file : files) {
        struct stat info;
        if (::stat(QFile::encodeName(file).constData(), &info) != 0) continue;
        ids.push_back({info.st_dev, info.st_ino});
        const std::optional<qint64> holder = lockHolder(file, ids.back());
        if (holder && *holder != self && !holders.contains(*holder)) holders << *holder;
    }
    if (ids.empty()) return holders;
    for (const qint64 holder : lockHolders(ids))
        if (holder != self && !holders.contains(holder)) holders << holder;
    DIR *proc = ::opendir("/proc");
    if (!proc) return holders;
    while (const dirent *entry = ::readdir(proc)) {
        bool numeric = false;
        const qint64 pid = QByteArray(entry->d_name).toLongLong(&numeric);
        if (!numeric || pid == self || holders.contains(pid)) continue;
        if (hasOpen(QByteArray(entry->d_name), ids)) holders << pid;
    }
    ::closedir(proc);
    return holders;
}

QString holdersText(const QList<qint64> &pids)
{
    QStringList named;
    for (const qint64 pid : pids)
        if (pid > 0) named << QString::number(pid);
    // however many there are, those that cannot be told take one line
    const qsizetype unknown = pids.count(0);
    const QString unnamed = QStringLiteral("%1 个进程号不明的程序").arg(unknown);
    if (named.isEmpty()) return unnamed;
    const QString text = QStringLiteral("进程号 %1").arg(named.join(QStringLiteral(", ")));
    return unknown == 0 ? text : text + QStringLiteral("，另有 ") + unnamed;
}

} // namespace backup
