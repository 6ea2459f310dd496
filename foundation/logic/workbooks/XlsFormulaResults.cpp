/*
 * Scans a BIFF8 workbook stream record by record to recover the stored results of formula cells,
 * and to find whether any shared string spans several CONTINUE records. xlsFormulaResults first
 * walks the globals substream and collects BOUNDSHEET offsets, FORMAT codes, XF format ids and the
 * date mode. It turns the formats into a DateFormats, then reads each sheet substream from its
 * offset with sheetFormulaResults. All reading goes through readRecord, which stops at the first
 * truncated header or body, so a damaged stream yields fewer results. xlsHasLongSharedStrings
 * separately walks the SST and its CONTINUE records byte by byte.
 */
#include "foundation/logic/workbooks/BiffRecords.h"
#include "foundation/logic/workbooks/NumberFormats.h"
#include "foundation/logic/workbooks/XlsReader.h"

#include <QList>

#include <cstring>

namespace {

// A record as read from the stream: its type, a copy of its body, and the offset of the record
// after it.
struct Record {
    quint16 type = 0;
    QByteArray body;
    qsizetype next = 0;
};

// Reads the 4-byte little-endian header (type, then body length) and copies the body. It returns
// false when either would pass the end of the stream, and that ends every record loop here. E.g.
// header bytes 09 08 10 00 at offset 0 give type 0x0809, a 16-byte body at 4..19, and next 20.
bool readRecord(const QByteArray &stream, qsizetype at, Record &record)
{
    if (at < 0 || at + 4 > stream.size()) return false;
    const auto *p = reinterpret_cast<const uchar *>(stream.constData() + at);
    record.type = quint16(p[0] | (p[1] << 8));
    const int length = p[2] | (p[3] << 8);
    if (at + 4 + length > stream.size()) return false;
    record.body = stream.mid(at + 4, length);
    record.next = at + 4 + length;
    return true;
}

// The caller keeps both bytes inside `b`, as the size checks before each use here do.
quint16 u16At(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

// A sheet name: 8-bit length, flags, then one byte or two per character.
QString shortStringAt(const QByteArray &b, qsizetype at)
{
    // Bit 0 of the flags selects two bytes per character. The loop stops at `length` characters or
    // at the end of `b`, so a truncated name comes back short.
    const int length = quint8(b[at]);
    const bool wide = quint8(b[at + 1]) & 1;
    QString text;
    for (qsizetype i = at + 2; text.size() < length && i + (wide ? 1 : 0) < b.size(); i += wide ? 2 : 1)
        text += wide ? QChar(u16At(b, i)) : QChar(quint8(b[i]));
    return text;
}

// A string with a 16-bit length and a flags byte (FORMAT records).
QString longStringAt(const QByteArray &b, qsizetype at)
{
    // Needs the 16-bit length and the flags byte; a shorter remainder gives an empty string.
    if (at + 3 > b.size()) return {};
    const int length = u16At(b, at);
    const bool wide = quint8(b[at + 2]) & 1;
    QString text;
    for (qsizetype i = at + 3; text.size() < length && i + (wide ? 1 : 0) < b.size(); i += wide ? 2 : 1)
        text += wide ? QChar(u16At(b, i)) : QChar(quint8(b[i]));
    return text;
}

// What the globals say about numbers shown as dates: the date kind of each cell format (XF) and the 1904 system.
struct DateFormats {
    // One entry per XF record, in record order, so a cell's XF index indexes it directly.
    QList<number_formats::DateKind> xfKinds;
    bool date1904 = false;
    // An XF index past the list is treated as DateKind::None.
    QVariant value(double number, int xf) const
    {
        return number_formats::cellValue(number, xfKinds.value(xf, number_formats::DateKind::None), date1904);
    }
};

// The text of a STRING record, going on into its CONTINUE records (each starting with a flags byte).
QString stringRecordText(const QByteArray &stream, const Record &first)
{
    // Body layout: a 16-bit character count, a flags byte, then the characters.
    if (first.body.size() < 3) return {};
    const int length = u16At(first.body, 0);
    bool wide = quint8(first.body[2]) & 1;
    QString text;
    QByteArray body = first.body.mid(3);
    qsizetype next = first.next;
    for (;;) {
        qsizetype at = 0;
        while (text.size() < length && at + (wide ? 2 : 1) <= body.size()) {
            text += wide ? QChar(u16At(body, at)) : QChar(quint8(body[at]));
            at += wide ? 2 : 1;
        }
        Record more;
        // Stops once `length` characters are read, or when the next record is missing, is no
        // CONTINUE, or has no flags byte; the text then comes back short. Each CONTINUE may switch
        // between one- and two-byte characters, so `wide` is read again.
        if (text.size() >= length || !readRecord(stream, next, more) || more.type != biff::kContinue ||
            more.body.isEmpty())
            break;
        wide = quint8(more.body[0]) & 1;
        body = more.body.mid(1);
        next = more.next;
    }
    return text;
}

// Reads one sheet from its BOF at `offset` to the matching EOF. It keeps only depth-1 records, so
// substreams nested with their own BOF/EOF pair are skipped. Keys are (row, column) as stored in
// the FORMULA record.
QHash<QPair<int, int>, QVariant> sheetFormulaResults(const QByteArray &stream, qsizetype offset,
                                                     const DateFormats &formats)
{
    QHash<QPair<int, int>, QVariant> results;
    Record r;
    int depth = 0;
    QPair<int, int> pendingString(-1, -1);
    for (qsizetype at = offset; readRecord(stream, at, r); at = r.next) {
        if (r.type == biff::kBof) ++depth;
        // Depth is raised before this test, so the sheet's own BOF brings it to 1. If `offset` is
        // not at a BOF, the first EOF ends the read with nothing kept.
        if (r.type == biff::kEof && --depth <= 0) break;
        if (depth != 1) continue;
        if (r.type == biff::kFormula && r.body.size() >= 14) {
            const QPair<int, int> cell(u16At(r.body, 0), u16At(r.body, 2));
            // The 8-byte result field follows row, column and XF index.
            const QByteArray value = r.body.mid(6, 8);
            pendingString = {-1, -1};
            // If the last two bytes are not 0xFFFF, the 8 bytes are the double, read through
            // memcpy and then passed through the cell's date kind. Otherwise byte 0 tells the
            // kind: 0 means the text is pending, 1 is a boolean, and 3 is empty text. Any other
            // kind leaves the cell without a result.
            if (u16At(value, 6) != 0xFFFF) {
                double number = 0;
                std::memcpy(&number, value.constData(), sizeof number);
                results.insert(cell, formats.value(number, u16At(r.body, 4)));
            } else if (value[0] == 0) {
                pendingString = cell; // the text follows in a STRING record
            } else if (value[0] == 1) {
                results.insert(cell, bool(value[2]));
            } else if (value[0] == 3) {
                results.insert(cell, QString());
            }
        } else if (r.type == biff::kString && pendingString.first >= 0) {
            results.insert(pendingString, stringRecordText(stream, r));
            pendingString = {-1, -1};
        }
    }
    return results;
}

} // namespace

Result<QList<XlsSheetFormulas>> xlsFormulaResults(const QByteArray &workbookStream)
{
    const AppError notExcel = makeError(QStringLiteral("不是有效的Excel文件(只支持.xls和.xlsx格式的Excel文件)"));
    Record r;
    // The first record must be a BOF whose version and substream fields mark BIFF8 globals.
    if (!readRecord(workbookStream, 0, r) || r.type != biff::kBof || r.body.size() < 4 ||
        u16At(r.body, 0) != biff::kBiff8 || u16At(r.body, 2) != biff::kGlobalsSubstream)
        return notExcel;
    QList<QPair<QString, qsizetype>> sheetOffsets;
    QHash<int, QString> formatCodes;
    QList<int> xfFormats;
    DateFormats formats;
    for (qsizetype at = r.next; readRecord(workbookStream, at, r); at = r.next) {
        if (r.type == biff::kEof) break;
        // A FILEPASS anywhere in the globals fails the whole read before any sheet is scanned.
        if (r.type == biff::kFilePass)
            return makeError(QStringLiteral("该Excel文件设有密码保护,请先在Excel中取消密码后再导入"));
        if (r.type == biff::kBoundSheet && r.body.size() >= 8)
            sheetOffsets << qMakePair(shortStringAt(r.body, 6),
                                      qsizetype(quint32(u16At(r.body, 0)) | (quint32(u16At(r.body, 2)) << 16)));
        if (r.type == biff::kFormat && r.body.size() >= 5)
            formatCodes.insert(u16At(r.body, 0), longStringAt(r.body, 2));
        if (r.type == biff::kXf && r.body.size() >= 4) xfFormats << u16At(r.body, 2);
        if (r.type == biff::kDateMode && r.body.size() >= 2) formats.date1904 = u16At(r.body, 0) == 1;
    }
    // Resolved after the loop so that every FORMAT code is known. A workbook's own code for an id
    // wins over the built-in meaning.
    for (int id : std::as_const(xfFormats))
        formats.xfKinds << (formatCodes.contains(id) ? number_formats::codeKind(formatCodes.value(id))
                                                     : number_formats::builtinKind(id));
    // a damaged stream may point several sheets at one place: each place is read once
    QHash<qsizetype, QHash<QPair<int, int>, QVariant>> byOffset;
    QList<XlsSheetFormulas> sheets;
    for (const auto &[name, offset] : sheetOffsets) {
        if (!byOffset.contains(offset)) byOffset.insert(offset, sheetFormulaResults(workbookStream, offset, formats));
        sheets << XlsSheetFormulas{name, byOffset.value(offset)};
    }
    return sheets;
}

bool xlsHasLongSharedStrings(const QByteArray &workbookStream)
{
    QList<QByteArray> bodies; // the SST record and its CONTINUE records
    Record r;
    for (qsizetype at = 0; readRecord(workbookStream, at, r); at = r.next) {
        // Collects the SST and the CONTINUE records directly after it; the first other record
        // after them, or the globals EOF, ends the collection.
        if (r.type == biff::kSst || (r.type == biff::kContinue && !bodies.isEmpty()))
            bodies << r.body;
        else if (!bodies.isEmpty() || r.type == biff::kEof)
            break;
    }
    if (bodies.isEmpty() || bodies.first().size() < 8) return false;
    int record = 0;
    qsizetype at = 8;
    // the next byte, going on into the next record; false past the end
    const auto next = [&](quint8 &value) {
        while (at >= bodies.at(record).size()) {
            if (++record >= bodies.size()) return false;
            at = 0;
        }
        value = quint8(bodies.at(record).at(at++));
        return true;
    };
    const auto skip = [&](qint64 bytes) {
        quint8 ignored = 0;
        for (qint64 i = 0; i < bytes; ++i)
            if (!next(ignored)) return false;
        return true;
    };
    quint8 b0 = 0, b1 = 0, flags = 0;
    // Each string is a 16-bit count and flags, then optionally a 16-bit run count (flag 0x08) and
    // a 32-bit byte count (flag 0x04), then the characters. After those come 4 bytes per run and
    // the counted bytes.
    while (next(b0) && next(b1) && next(flags)) {
        const int first = record;
        qint64 remaining = b0 | (b1 << 8);
        quint8 x[4] = {0, 0, 0, 0};
        int runs = 0;
        qint64 extra = 0;
        if ((flags & 0x08) && next(x[0]) && next(x[1])) runs = x[0] | (x[1] << 8);
        if ((flags & 0x04) && next(x[0]) && next(x[1]) && next(x[2]) && next(x[3]))
            extra = qint64(x[0]) | (qint64(x[1]) << 8) | (qint64(x[2]) << 16) | (qint64(x[3]) << 24);
        bool wide = flags & 0x01;
        while (remaining > 0) {
            // Whole characters left in the current record; 0 means the text continues in the next
            // one.
            const qsizetype room = (bodies.at(record).size() - at) / (wide ? 2 : 1);
            if (room == 0) { // the characters go on in the next record, after a flags byte of their own
                if (++record >= bodies.size()) return false;
                at = 0;
                quint8 more = 0;
                if (!next(more)) return false;
                wide = more & 0x01;
                continue;
            }
            const qsizetype take = std::min<qsizetype>(room, remaining);
            at += take * (wide ? 2 : 1);
            remaining -= take;
        }
        // `first` is the record holding the string's header. E.g. a header in the SST with text
        // ending in the second CONTINUE gives 2 - 0 = 2 and returns true; a single boundary gives
        // 1 and the scan goes on.
        if (record - first >= 2) return true;
        // Running out of data here, or anywhere in the loop, ends the scan with false.
        if (!skip(4LL * runs + extra)) return false;
    }
    return false;
}
