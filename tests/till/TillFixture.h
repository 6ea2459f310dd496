#pragma once

#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/devices/DeviceMap.h"
#include "foundation/logic/settings/IniFile.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
