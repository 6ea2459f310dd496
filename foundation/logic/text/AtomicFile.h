#pragma once

#include "foundation/logic/Result.h"

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>

#include <functional>
#include <optional>

// The one way the programs write a whole file. The bytes go to a temporary file in the file's folder; only when every
// write, the sync and the size the disk holds were checked by the system's own answers does it take the file's place
// (the folder synced after), so the file is either the old one, untouched, or the new one whole. On any failure the
// temporary file goes and the old file stays as it was. A full disk is said with the full-disk sentence, any other
// failure "文件无法保存: <file>"; the system's own text goes to `logged` for the log alone. A symbolic link is written
// through. The new file gets `permissions` when given (from its making on: a password file is never readable by
// others), otherwise the old file's, otherwise those of any new file.
class AtomicFile : public QIODevice {
  public:
    explicit AtomicFile(QString file, std::optional<QFileDevice::Permissions> permissions = {});
    ~AtomicFile() override; // a write not committed is abandoned
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    const QString &fileName() const { return m_file; }
    // Makes the temporary file, then written through QIODevice::write (unbuffered: each write reaches the system).
    Result<void> start();
    // Puts what was written in the file's place; a write that failed before is said here by its cause.
    Result<void> commit();
    // Abandons the write: the temporary file goes, the file stays as it was. A write the system refused before is
    // said by its cause.
    Result<void> cancel();

    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

  private:
    AppError failure(int error, const QString &what = {});
    void discard();

    QString m_file;
    QString m_target; // the file a symbolic link names, or the file
    QString m_temporary;
    std::optional<QFileDevice::Permissions> m_permissions;
    int m_descriptor = -1;
    qint64 m_written = 0;
    int m_writeError = 0; // the system's error of the first write that failed
};

// Writes all `size` bytes at `data` to the open file `descriptor`, again where the system took a part of them: the
// system's error number when it could not (ENOSPC for a write that took nothing: a regular file without room), else 0.
int writeAllTo(int descriptor, const char *data, qint64 size);

// Writes `file` whole through an AtomicFile: `write` puts the bytes on the device and returns false to abandon the
// write ("文件无法保存" with "写入中断" beneath, unless a write failed: then that failure by its cause).
Result<void> writeFileAtomically(const QString &file, const std::function<bool(QIODevice &)> &write,
                                 std::optional<QFileDevice::Permissions> permissions = {});
Result<void> writeFileAtomically(const QString &file, const QByteArray &bytes,
                                 std::optional<QFileDevice::Permissions> permissions = {});
