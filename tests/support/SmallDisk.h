#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

// A disk of its own, just larger than a set's database, that a test fills to the last byte: a tmpfs mounted on a
// temporary folder (root only; usable() says whether it could be made). The set's file is copied onto it whole (its
// write-ahead log checkpointed into it first), so a program can open the copy and write until the disk is full. Or
// an empty disk of a size, for the files a program writes in a folder.
class SmallDisk {
  public:
    // `setFile` the SQLite set to copy, with none of its writes still in its -wal (wal_checkpoint(TRUNCATE)).
    explicit SmallDisk(const QString &setFile);
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool usable() const { return m_usable; }
    QString file() const;   // the copy of the set's file on the disk
    QString folder() const; // the disk's folder, with a "/" at its end

    // Fills what room is left with a file of its own; false when the disk never said it was full.
    bool fill();
    // Fills it but for `room` bytes (whole pages: `room` rounded up); false when it had less.
    bool leaveRoom(qint64 room);
    // Gives the room back.
    void free();

  private:
    bool mount(qint64 bytes);

    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_usable = false;
};

// Fills `disk`, runs `write`, gives the room back, and checks that `file` (in a folder of the disk) is byte for byte
// as it was, or still missing, with nothing of the write left in its folder.
void writeOntoFullDisk(SmallDisk &disk, const QString &file, const std::function<void()> &write);
// Checks that an error says a full disk as every program says it: the full-disk sentence alone before the person, the
// system's own text only in `logged`.
void expectFullDiskWords(const AppError &error);
