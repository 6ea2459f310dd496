#pragma once

#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/devices/DeviceMap.h"
#include "foundation/logic/settings/IniFile.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// A data-source file in a temporary folder with a device map beside it. Every port is switched off unless a
// test names its device, so no test reaches a real serial or printer port.
class DeviceMapFixture {
  public:
    DeviceMapFixture()
    {
        datasource::setIniPath(m_dir.filePath(QStringLiteral("odbc.ini")));
        for (const char *port : {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"})
            map(QString::fromLatin1(port), QString());
    }
    ~DeviceMapFixture() { datasource::setIniPath(QString()); }

    void map(const QString &port, const QString &device)
    {
        IniFile file(devices::deviceMapPath());
        ASSERT_TRUE(file.writeString(QStringLiteral("devices"), port, device).ok());
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

  private:
    QTemporaryDir m_dir;
};

// A FIFO with its reader open, standing in for a printer port.
class Fifo {
  public:
    explicit Fifo(const QString &path) : m_path(path)
    {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        m_reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    }
    ~Fifo()
    {
        if (m_reader >= 0) ::close(m_reader);
    }
    QByteArray drain()
    {
        char buffer[64];
        const ssize_t n = ::read(m_reader, buffer, sizeof buffer);
        return n > 0 ? QByteArray(buffer, n) : QByteArray();
    }

  private:
    QString m_path;
    int m_reader = -1;
};

// Writes a text file in GBK exactly as given.
inline void writeGbkFile(const QString &file, const QString &text)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(gbk::encode(text));
}

inline QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
