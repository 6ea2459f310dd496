/*
 * Reads and rewrites an INI file kept as GBK text. Every read call reparses the whole file through
 * load(), which keeps sections and their entries in file order, and each lookup takes the first
 * case-insensitive match. Writes work on the raw lines instead. writeStrings rereads the file,
 * refuses one that is not clean GBK, and applies setValue for each pair in turn. It then writes
 * the lines back joined by CR LF in one writeFileAtomically call. Only a matched line is replaced
 * or a new line inserted, so comments, blank lines and other keys survive a write.
 */
#include "foundation/logic/settings/IniFile.h"

#include "foundation/logic/text/AtomicFile.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QList<IniFile::Section> IniFile::load() const
{
    QList<Section> sections;
    QFile file(m_path);
    // A missing or unreadable file reads as no sections, so every read falls back to its default.
    if (!file.open(QIODevice::ReadOnly)) return sections;
    const QString text = gbk::decode(file.readAll());
    // Trimming each LF-split line also drops the CR of a CR LF line end.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A section named twice gives two Section entries; readString searches them in order
            // and readKeys collects the keys of both.
            sections.append(Section{line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 skips lines without "=" and lines with an empty key; entries standing before any
        // section header are dropped.
        if (eq <= 0 || sections.isEmpty()) continue;
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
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
    // An absent key reads as empty text, whose toInt fails and gives the default; so does a value
    // like "1.5".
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

namespace {
QString sectionNameOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool isSectionLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

QString keyOf(const QString &line)
{
    const QString t = line.trimmed();
    // A comment line has no key even when it holds "=", so setting "a" never overwrites ";a=1".
    if (t.startsWith(QLatin1Char(';'))) return {};
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    return eq > 0 ? t.left(eq).trimmed() : QString();
}

// Sets key=value in the lines: the first such key of a matching section is replaced; otherwise the key
// goes after the last entry of the first matching section, or into a new section at the end.
void setValue(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    const QString entry = key + QLatin1Char('=') + value;
    bool inSection = false;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isSectionLine(lines.at(i))) {
            // Stops at the next header once a matching section was entered, so later sections of
            // the same name are never searched.
            if (inSection && insertAt >= 0) break;
            inSection = sectionNameOf(lines.at(i)).compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) insertAt = i + 1;
            continue;
        }
        if (!inSection) continue;
        // The isEmpty test keeps an empty key argument from matching blank or comment lines.
        if (keyOf(lines.at(i)).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(lines.at(i)).isEmpty()) {
            lines[i] = entry;
            return;
        }
        // Following the last non-blank line, comments included, puts a new key after the section's
        // last entry and before any blank lines that separate it from the next section.
        if (!lines.at(i).trimmed().isEmpty()) insertAt = i + 1;
    }
    if (insertAt >= 0) {
        lines.insert(insertAt, entry);
        return;
    }
    // A new section ends with a blank line, as the desktop programs write them.
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
    lines << QLatin1Char('[') + section + QLatin1Char(']') << entry << QString();
}
} // namespace

Result<void> IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return writeStrings(section, {{key, value}});
}

Result<void> IniFile::writeStrings(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    QByteArray old;
    QFile existing(m_path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return makeLoggedError(QStringLiteral("无法读取配置文件 %1").arg(m_path), {}, existing.errorString());
        old = existing.readAll();
        existing.close();
        // Decoding and re-encoding bytes that are not clean GBK would change the text, so the file
        // is refused before anything is touched.
        if (!gbk::isCleanGbk(old))
            return makeError(QStringLiteral("配置文件 %1 不是 GBK 编码，为免丢失其中的文字，不能改写它!").arg(m_path));
    }
    QStringList lines;
    if (!old.isEmpty()) {
        lines = gbk::decode(old).split(QLatin1Char('\n'));
        for (QString &line : lines)
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The file's final line end leaves an empty last element; dropping it keeps each rewrite
        // from adding a blank line, since the join appends one CR LF at the end.
        if (lines.last().isEmpty()) lines.removeLast();
    }
    // Pairs are applied in order, so a key given twice ends with its last value: the first pass
    // inserts it, the second replaces it.
    for (const auto &[key, value] : values)
        setValue(lines, section, key, value);

    // Creates missing parent folders so the first write to a new path can succeed.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return writeFileAtomically(m_path, gbk::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}
