/*
 * Turns the XML parts of an .xlsx package into sheets of QVariant rows. readWorkbook finds the
 * workbook part through the package relationships (falling back to xl/workbook.xml) and reads its
 * sheet list and date1904 flag. It then reads the shared strings and the date kind of each cell
 * format and passes them, bundled in a SheetContext, to sheetRows for each worksheet. Part names
 * are looked up without regard to case through Parts, and relationship targets are made absolute
 * with resolve. A missing or damaged worksheet becomes an error on that sheet alone, while a
 * damaged workbook, strings or styles part fails the whole read.
 */
#include "foundation/logic/workbooks/XlsxReader.h"

#include "foundation/logic/workbooks/NumberFormats.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace xlsx {

namespace {

using number_formats::DateKind;

// The .xlsx grid limits: 1,048,576 rows and 16,384 columns (last column XFD).
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// Cells the rows of one sheet may hold, empty ones included, before the sheet is refused.
constexpr qint64 kMaxGrid = 40'000'000;

// `why` is the XML reader's own text: for the log alone.
AppError damaged(const QString &part, const QString &why = {})
{
    // Every XML failure shows the user the same message; only the part name and the reader's text
    // passed along differ.
    return makeLoggedError(QStringLiteral("文件已损坏或不是有效的Excel文件"), part, why);
}

// Parts by name without regard to case, as package part names are compared.
class Parts {
  public:
    // m_names maps each lower-cased name to the name as stored; when two parts differ only by
    // case, just one of them can be reached.
    explicit Parts(const QHash<QString, QByteArray> &parts) : m_parts(parts)
    {
        for (auto it = parts.begin(); it != parts.end(); ++it)
            m_names.insert(it.key().toLower(), it.key());
    }
    bool has(const QString &name) const { return m_names.contains(name.toLower()); }
    QByteArray get(const QString &name) const { return m_parts.value(m_names.value(name.toLower())); }

  private:
    // A reference, so a Parts must not outlive the hash it was built from; in readWorkbook it
    // lives exactly as long as partMap.
    const QHash<QString, QByteArray> &m_parts;
    QHash<QString, QString> m_names;
};

// A relationship target made absolute against the folder of the part that names it.
QString resolve(const QString &folder, const QString &target)
{
    // A leading "/" starts from the package root. Worked example: folder "xl" with target
    // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml"; "../media/a.xml" gives
    // "media/a.xml"; a ".." above the root is dropped.
    QStringList path =
        target.startsWith(QLatin1Char('/')) ? QStringList() : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &step : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QStringLiteral("..")) {
            if (!path.isEmpty()) path.removeLast();
        } else if (step != QStringLiteral(".")) {
            path << step;
        }
    }
    return path.join(QLatin1Char('/'));
}

QString folderOf(const QString &part)
{
    // "xl/workbook.xml" gives "xl"; a name without a slash lies at the root and gives an empty
    // folder.
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

struct Relationship {
    QString type, target;
};

// The relationships of a part, by id, targets made absolute.
QHash<QString, Relationship> relationshipsOf(const Parts &parts, const QString &part)
{
    const QString folder = folderOf(part);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name, standing for the
    // package itself, gives "_rels/.rels".
    const QString relsName = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
                             part.mid(folder.isEmpty() ? 0 : folder.size() + 1) + QStringLiteral(".rels");
    QHash<QString, Relationship> out;
    QXmlStreamReader xml(parts.get(relsName));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QStringLiteral("Relationship")) continue;
        const QXmlStreamAttributes a = xml.attributes();
        // External targets point outside the package, and resolve would wrongly turn them into
        // part paths.
        if (a.value(QStringLiteral("TargetMode")) == QStringLiteral("External")) continue;
        // With a repeated Id, the later relationship replaces the earlier one.
        out.insert(a.value(QStringLiteral("Id")).toString(),
                   {a.value(QStringLiteral("Type")).toString(),
                    resolve(folder, a.value(QStringLiteral("Target")).toString())});
    }
    return out;
}

QString firstOfType(const QHash<QString, Relationship> &rels, const QString &typeEnd)
{
    // Matches on the end of the Type URI, so the namespace before it does not matter. With several
    // relationships of one type, which one is returned follows QHash order, which is not fixed.
    for (const Relationship &r : rels)
        if (r.type.endsWith(typeEnd)) return r.target;
    return {};
}

// Text as stored: "_x000D_" stands for the character it names.
QString unescaped(const QString &text)
{
    // Avoids the regular expression for the common text that holds no escape.
    if (!text.contains(QStringLiteral("_x"))) return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype at = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        // Each match is replaced by the UTF-16 unit its four hex digits name. For example,
        // "A_x000D_B" becomes "A", a carriage return, then "B".
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

// The text of a string item (<si> or <is>): its <t> elements, runs included, phonetic runs left out.
QString stringItem(QXmlStreamReader &xml)
{
    // Remembers whether the item is <si> or <is>, so the loop stops at the item's own end tag and
    // not at an inner one.
    const QString end = xml.name().toString();
    QString text;
    // The nesting depth of <rPh>; a <t> is taken only at depth 0, so the phonetic reading's <t>
    // never joins the text.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("rPh")) ++phonetic;
        if (xml.isEndElement() && xml.name() == QStringLiteral("rPh")) --phonetic;
        if (xml.isStartElement() && xml.name() == QStringLiteral("t") && phonetic == 0)
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (xml.isEndElement() && xml.name() == end) break;
    }
    return unescaped(text);
}

Result<QStringList> sharedStrings(const QByteArray &bytes, const QString &part)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // Each <si> adds exactly one entry, even an empty one, so the positions match the indices
        // that "s" cells store.
        if (xml.isStartElement() && xml.name() == QStringLiteral("si")) strings << stringItem(xml);
    }
    if (xml.hasError()) return damaged(part, xml.errorString());
    return strings;
}

// The date kind of every cell format (<cellXfs>), by index.
Result<QList<DateKind>> cellFormats(const QByteArray &bytes, const QString &part)
{
    // codes holds the custom formats by id; formatIds holds one id per <xf> inside <cellXfs>, in
    // order, because a cell's "s" attribute is a position in that list.
    QHash<int, QString> codes;
    QList<int> formatIds;
    bool inCellXfs = false;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("numFmt"))
            codes.insert(xml.attributes().value(QStringLiteral("numFmtId")).toInt(),
                         xml.attributes().value(QStringLiteral("formatCode")).toString());
        else if (xml.name() == QStringLiteral("cellXfs"))
            inCellXfs = xml.isStartElement();
        else if (inCellXfs && xml.isStartElement() && xml.name() == QStringLiteral("xf"))
            formatIds << xml.attributes().value(QStringLiteral("numFmtId")).toInt();
    }
    if (xml.hasError()) return damaged(part, xml.errorString());
    QList<DateKind> kinds;
    for (int id : formatIds)
        kinds << (codes.contains(id) ? number_formats::codeKind(codes.value(id)) : number_formats::builtinKind(id));
    return kinds;
}

// "BC12" as column 54 and row 11 (both from 0); false for anything else.
bool cellReference(QStringView ref, int &row, int &column)
{
    qsizetype i = 0;
    int c = 0;
    // Takes at most three ASCII letters (up to XFD). Worked example: "BC12" gives B=2, then
    // 2×26+C(3)=55, so column 54 and row 11.
    for (; i < ref.size() && i < 3 && ref.at(i).isLetter() && ref.at(i).unicode() < 128; ++i)
        c = c * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // Rejects references with no letters, with a row part that is not a whole number (such as
    // "A1x"), rows outside 1..1,048,576, and columns past XFD, such as "XFE" = 16,385.
    if (i == 0 || !ok || r < 1 || r > kMaxRows || c > kMaxColumns) return false;
    row = r - 1;
    column = c - 1;
    return true;
}

QVariant isoDateValue(const QString &text)
{
    // Midnight values drop the time and keep only "yyyy-MM-dd"; others keep seconds. Text that is
    // not ISO 8601 is returned unchanged as text.
    const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid()) return text;
    if (when.time() == QTime(0, 0)) return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

struct SheetContext {
    const QStringList &strings;
    const QList<DateKind> &formats;
    bool date1904 = false;
};

// One <c>: its value as stored (a formula's result is its <v>).
Result<QVariant> cellValue(QXmlStreamReader &xml, const SheetContext &context)
{
    const QXmlStreamAttributes a = xml.attributes();
    const QString type = a.value(QStringLiteral("t")).toString();
    // With no "s" attribute, toInt yields 0, the first cell format.
    const int format = a.value(QStringLiteral("s")).toInt();
    QString stored;
    QVariant inlineText;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QStringLiteral("c")) break;
        if (!xml.isStartElement()) continue;
        if (xml.name() == QStringLiteral("v"))
            stored = xml.readElementText();
        else if (xml.name() == QStringLiteral("is"))
            inlineText = stringItem(xml);
        else
            xml.skipCurrentElement(); // the formula itself: its stored result is <v>
    }
    // An inline string cell without <is> still counts as present, as an empty string.
    if (type == QStringLiteral("inlineStr")) return inlineText.isValid() ? inlineText : QVariant(QString());
    // An empty <v> means an empty cell, except for "str" (a formula's text result), where empty
    // text is a real value.
    if (stored.isEmpty() && type != QStringLiteral("str")) return QVariant();
    if (type == QStringLiteral("s")) {
        bool ok = false;
        const int index = stored.toInt(&ok);
        // A bad index fails the whole sheet, naming the shared strings as the damaged part.
        if (!ok || index < 0 || index >= context.strings.size())
            return damaged(QStringLiteral("sharedStrings"), stored);
        return QVariant(context.strings.at(index));
    }
    if (type == QStringLiteral("str")) return QVariant(unescaped(stored));
    if (type == QStringLiteral("b")) return QVariant(stored.trimmed() == QStringLiteral("1"));
    // Error results become invalid, so sheetRows treats them like empty cells.
    if (type == QStringLiteral("e")) return QVariant();
    if (type == QStringLiteral("d")) return isoDateValue(stored.trimmed());
    bool ok = false;
    const double number = stored.trimmed().toDouble(&ok);
    // Text that is not a number is kept as text, not lost.
    if (!ok) return QVariant(stored);
    // An "s" index past the cell formats read falls back to DateKind::None, showing the number
    // plainly.
    return number_formats::cellValue(number, context.formats.value(format, DateKind::None), context.date1904);
}

Result<QList<QVariantList>> sheetRows(const QByteArray &bytes, const QString &part, const SheetContext &context)
{
    QMap<int, QMap<int, QVariant>> cells;
    // row and column are the last positions seen (-1 before any); width is one past the rightmost
    // stored column.
    int row = -1, column = -1, width = 0;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QStringLiteral("row")) {
            const QStringView r = xml.attributes().value(QStringLiteral("r"));
            // A row without "r" follows the previous one, so the first becomes row 1. Rows must
            // strictly increase: a repeated or backward number fails.
            const int number = r.isEmpty() ? row + 2 : r.toInt();
            if (number <= row || number > kMaxRows) return damaged(part, QStringLiteral("row %1").arg(r));
            row = number - 1;
            column = -1;
        } else if (xml.name() == QStringLiteral("c")) {
            if (row < 0) return damaged(part);
            const QStringView ref = xml.attributes().value(QStringLiteral("r"));
            // A cell without "r" takes the column after the previous cell in this row; column is
            // reset to -1 at each <row>.
            int refRow = row, refColumn = column + 1;
            // A cell's reference must lie in its enclosing row.
            if (!ref.isEmpty() && (!cellReference(ref, refRow, refColumn) || refRow != row))
                return damaged(part, ref.toString());
            // Needed for cells without "r", whose column+1 can reach 16,384, which cellReference
            // never checks for them.
            if (refColumn >= kMaxColumns) return damaged(part, ref.toString());
            column = refColumn;
            Result<QVariant> value = cellValue(xml, context);
            if (!value) return value.error();
            // Empty and error cells are not stored, so they neither widen the grid nor extend its
            // height.
            if (value->isValid()) {
                cells[row].insert(column, *value);
                width = std::max(width, column + 1);
            }
        }
    }
    if (xml.hasError()) return damaged(part, xml.errorString());
    // Height runs to the last row holding a value; rows without values before it stay as empty
    // rows.
    const int height = cells.isEmpty() ? 0 : cells.lastKey() + 1;
    // The grid is filled even where cells are sparse, so it is limited up front; qint64 keeps the
    // product from overflowing int. Example: 100,000 rows × 500 columns = 50,000,000 cells, which
    // is refused.
    if (qint64(height) * width > kMaxGrid) return makeError(QStringLiteral("工作表过大,无法读取"), part);
    // Every row gets width values, invalid where no cell was stored.
    QList<QVariantList> rows(height, QVariantList(width));
    for (auto r = cells.begin(); r != cells.end(); ++r)
        for (auto c = r->begin(); c != r->end(); ++c)
            rows[r.key()][c.key()] = c.value();
    return rows;
}

} // namespace

Result<WorkbookContents> readWorkbook(const QHash<QString, QByteArray> &partMap)
{
    const Parts parts(partMap);
    // The empty name reads the package-level "_rels/.rels".
    QString workbookPart = firstOfType(relationshipsOf(parts, QString()), QStringLiteral("/officeDocument"));
    if (workbookPart.isEmpty()) workbookPart = QStringLiteral("xl/workbook.xml");
    if (!parts.has(workbookPart))
        return makeError(QStringLiteral("不是有效的Excel文件(只支持.xls和.xlsx格式的Excel文件)"));
    const QHash<QString, Relationship> rels = relationshipsOf(parts, workbookPart);

    struct SheetEntry {
        QString name, target;
    };
    QList<SheetEntry> entries;
    bool date1904 = false;
    QXmlStreamReader xml(parts.get(workbookPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QStringLiteral("workbookPr")) {
            const QStringView v = a.value(QStringLiteral("date1904"));
            date1904 = v == QStringLiteral("1") || v == QStringLiteral("true");
        } else if (xml.name() == QStringLiteral("sheet")) {
            QString id;
            // The relationship id is the namespaced "id" attribute (r:id); an attribute named "id"
            // with no namespace is not taken.
            for (const QXmlStreamAttribute &attribute : a)
                if (attribute.name() == QStringLiteral("id") && !attribute.namespaceUri().isEmpty())
                    id = attribute.value().toString();
            const Relationship r = rels.value(id);
            // Sheets whose relationship is missing or is not a worksheet (a chartsheet, for
            // example) are left out entirely.
            if (r.type.endsWith(QStringLiteral("/worksheet")))
                entries << SheetEntry{a.value(QStringLiteral("name")).toString(), r.target};
        }
    }
    if (xml.hasError()) return damaged(workbookPart, xml.errorString());

    QStringList strings;
    // With no strings part, strings stays empty and any "s" cell then fails its sheet as damaged.
    if (const QString part = firstOfType(rels, QStringLiteral("/sharedStrings")); parts.has(part)) {
        Result<QStringList> read = sharedStrings(parts.get(part), part);
        if (!read) return read.error();
        strings = *read;
    }
    QList<DateKind> formats;
    // With no styles part, every number is read under DateKind::None.
    if (const QString part = firstOfType(rels, QStringLiteral("/styles")); parts.has(part)) {
        Result<QList<DateKind>> read = cellFormats(parts.get(part), part);
        if (!read) return read.error();
        formats = *read;
    }
    // Holds references to strings and formats, which outlive every sheetRows call below.
    const SheetContext context{strings, formats, date1904};
    WorkbookContents contents;
    for (const SheetEntry &entry : entries) {
        WorkbookSheet sheet{entry.name, {}, {}, {}};
        if (!parts.has(entry.target)) {
            // A missing sheet part marks only that sheet; the other sheets are still read.
            sheet.error = QStringLiteral("缺少工作表 %1").arg(entry.target);
        } else {
            Result<QList<QVariantList>> rows = sheetRows(parts.get(entry.target), entry.target, context);
            if (rows)
                sheet.rows = std::move(rows).value();
            else
                sheet = unreadSheet(entry.name, rows.error());
        }
        contents.sheets << sheet;
    }
    return contents;
}

} // namespace xlsx
