#include "foundation/logic/settings/IniFile.h"

#include "foundation/logic/text/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QList<IniFile::Section> IniFile::load() const
{
    QList<Section> sections;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return sections;
    const QString text = gbk::decode(file.readAll());
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append(Section{line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || sections.isEmpty()) continue;
        sections.last().entries.append(Entry{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return sections;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    for (const Section &s : load()) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0) continue;
        for (const Entry &e : s.entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    }
    return defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

QStringList IniFile::readKeys(const QString &section) const
{
    QStringList keys;
    for (const Section &s : load())
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const Entry &e : s.entries)
                keys << e.key;
    return keys;
}

Result<void> IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QList<Section> sections = load();
    Section *target = nullptr;
    for (Section &s : sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) target = &s;
    if (!target) {
        sections.append(Section{section, {}});
        target = &sections.last();
    }
    bool found = false;
    for (Entry &e : target->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            found = true;
        }
    if (!found) target->entries.append(Entry{key, value});

    QString text;
    for (const Section &s : sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const Entry &e : s.entries)
            text += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(gbk::encode(text)) < 0 || !file.commit())
        return makeError(QStringLiteral("无法写入配置文件 %1").arg(m_path), file.errorString());
    return {};
}
