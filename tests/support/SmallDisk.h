#pragma once

#include <QString>
#include <QTemporaryDir>

// A disk of its own, just larger than a set's database, that a test fills to the last byte: a tmpfs mounted on a
// temporary folder (root only; usable() says whether it could be made). The set's file is copied onto it whole (its
// write-ahead log checkpointed into it first), so a program can open the copy and write until the disk is full.
class SmallDisk {
  public:
    // `setFile` the SQLite set to copy, with none of its writes still in its -wal (wal_checkpoint(TRUNCATE)).
    explicit SmallDisk(const QString &setFile);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool usable() const { return m_usable; }
    QString file() const; // the copy of the set's file on the disk

    // Fills what room is left with a file of its own; false when the disk never said it was full.
    bool fill();
    // Gives the room back.
    void free();

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_usable = false;
};
