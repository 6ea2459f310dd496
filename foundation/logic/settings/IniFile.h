#pragma once

#include "foundation/logic/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// An INI file the way the desktop programs keep them: GBK text, CR LF line ends, case-insensitive
// section and key names. Every write rereads and rewrites the file, so two programs see each other's keys.
class IniFile {
  public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    QStringList readKeys(const QString &section) const;
    // Writes one value (creating the file and section when missing), keeping comments and every other line
    // as it stands, in one whole write of the file (writeFileAtomically): on failure the file stays as it was.
    // Refuses a file that is not clean GBK (it would lose its text).
    Result<void> writeString(const QString &section, const QString &key, const QString &value);
    // The same for several values of one section, in the one write: all of them are written or none.
    Result<void> writeStrings(const QString &section, const QList<std::pair<QString, QString>> &values);

  private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    QList<Section> load() const;

    QString m_path;
};
