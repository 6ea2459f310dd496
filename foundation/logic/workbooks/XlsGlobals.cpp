#include "foundation/logic/workbooks/BiffRecords.h"
#include "foundation/logic/workbooks/XlsWriter.h"

#include <algorithm>

using biff::appendRecord;
using biff::Body;

namespace {

void appendFonts(QByteArray &out)
{
    // Excel expects at least four fonts (index 4 is never used); all are 10-point SimSun for Chinese text.
    for (int i = 0; i < 5; ++i) {
        Body font;
        font.u16(200).u16(0).u16(0x7FFF).u16(i == 1 ? 700 : 400).u16(0).u8(0).u8(0).u8(0x86).u8(0);
        font.shortString(QStringLiteral("宋体"));
        appendRecord(out, 0x0031, font);
    }
}

// Number formats of our own are numbered from 164, after the built-in ones.
constexpr quint16 kFirstOwnFormat = 164;

void appendCellFormats(QByteArray &out, const QStringList &numberFormats)
{
    for (int i = 0; i < numberFormats.size(); ++i)
        appendRecord(out, biff::kFormat, Body().u16(quint16(kFirstOwnFormat + i)).longString(numberFormats.at(i)));
    // Fifteen style XFs and the default cell XF 15, as every BIFF8 workbook has them, then a cell XF per format.
    for (int i = 0; i < 16 + numberFormats.size(); ++i) {
        const bool cellXf = i >= 15;
        const bool ownFormat = i > 15;
        Body xf;
        xf.u16(0).u16(ownFormat ? quint16(kFirstOwnFormat + i - 16) : 0);
        xf.u16(cellXf ? 0x0001 : 0xFFF5); // locked; style XFs have parent 0xFFF
        xf.u8(0x20).u8(0).u8(0);
        xf.u8(ownFormat ? 0x04 : cellXf || i == 0 ? 0x00 : 0xF4); // 0x04: the number format is the cell's own
        xf.u32(0).u32(0).u16(0x20C0);
        appendRecord(out, biff::kXf, xf);
    }
    appendRecord(out, 0x0293, Body().u16(0x8000).u8(0).u8(0xFF)); // built-in style "Normal" on XF 0
}

void appendBoundSheets(QByteArray &out, const QStringList &names, QList<qsizetype> &offsetFields)
{
    for (const QString &name : names) {
        offsetFields << out.size() + 4;
        appendRecord(out, biff::kBoundSheet, Body().u32(0).u8(0).u8(0).shortString(name));
    }
}

// SST with CONTINUE records: a string's length and flags never split; characters of a string longer than a
// record go on in a CONTINUE that starts with the flags byte again. Every dsst-th string's position goes into EXTSST.
void appendSharedStrings(QByteArray &out, const QStringList &strings, quint32 uses)
{
    const int count = int(strings.size());
    const int perBucket = std::max(8, (count + 127) / 128);
    Body extsst;
    extsst.u16(quint16(perBucket));

    qsizetype recordStart = out.size();
    QByteArray body = Body().u32(uses).u32(quint32(count)).data();
    quint16 type = biff::kSst;
    const auto flush = [&]() {
        appendRecord(out, type, body);
        body.clear();
        type = biff::kContinue;
        recordStart = out.size();
    };
    for (int i = 0; i < count; ++i) {
        const QString &text = strings.at(i);
        const bool wide = Body::needsWideChars(text);
        const int charBytes = wide ? 2 : 1;
        // A string that does not fit the current record starts a new one; a longer one goes on in as many
        // CONTINUE records as it needs.
        const qsizetype emptyBody = type == biff::kSst ? 8 : 0;
        if (body.size() > emptyBody && body.size() + 3 + text.size() * charBytes > biff::kMaxRecordBody) flush();
        if (i % perBucket == 0) {
            const qsizetype offsetInRecord = 4 + body.size();
            extsst.u32(quint32(recordStart + offsetInRecord)).u16(quint16(offsetInRecord)).u16(0);
        }
        body.append(Body().u16(quint16(text.size())).u8(wide ? 1 : 0).data());
        qsizetype done = 0;
        while (done < text.size()) {
            const qsizetype room = (biff::kMaxRecordBody - body.size()) / charBytes;
            if (room == 0) {
                flush();
                body.append(char(wide ? 1 : 0));
                continue;
            }
            const qsizetype n = std::min(room, text.size() - done);
            body.append(Body().chars(text.mid(done, n), wide).data());
            done += n;
        }
    }
    flush();
    appendRecord(out, 0x00FF, extsst);
}

} // namespace

QByteArray xlsGlobals(const QStringList &sheetNames, const QStringList &strings, quint32 stringUses,
                      const QStringList &numberFormats, QList<qsizetype> &offsetFields)
{
    QByteArray out;
    appendRecord(out, biff::kBof, biff::bofBody(biff::kGlobalsSubstream));
    appendRecord(out, 0x00E1, Body().u16(0x04B0)); // INTERFACEHDR
    appendRecord(out, 0x00C1, Body().u16(0));      // MMS
    appendRecord(out, 0x00E2, QByteArray());       // INTERFACEEND
    Body access;                                   // WRITEACCESS, padded with spaces to 112 bytes
    access.longString(QStringLiteral("storeledger"));
    access.bytes(QByteArray(112 - access.data().size(), ' '));
    appendRecord(out, 0x005C, access);
    appendRecord(out, 0x0042, Body().u16(0x04B0)); // CODEPAGE: UTF-16
    appendRecord(out, 0x0161, Body().u16(0));      // DSF
    Body tabIds;                                   // TABID
    for (int i = 0; i < sheetNames.size(); ++i)
        tabIds.u16(quint16(i + 1));
    appendRecord(out, 0x013D, tabIds);
    appendRecord(out, 0x009C, Body().u16(0x000E)); // FNGROUPCOUNT
    appendRecord(out, 0x0019, Body().u16(0));      // WINDOWPROTECT
    appendRecord(out, 0x0012, Body().u16(0));      // PROTECT
    appendRecord(out, 0x0013, Body().u16(0));      // PASSWORD
    appendRecord(out, 0x01AF, Body().u16(0));      // PROT4REV
    appendRecord(out, 0x01BC, Body().u16(0));      // PROT4REVPASS
    appendRecord(out, 0x0040, Body().u16(0));      // BACKUP
    appendRecord(out, 0x008D, Body().u16(0));      // HIDEOBJ
    appendRecord(out, 0x003D, Body().u16(0).u16(0).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(600));
    appendRecord(out, 0x0022, Body().u16(0)); // DATEMODE: 1900
    appendRecord(out, 0x000E, Body().u16(1)); // PRECISION
    appendRecord(out, 0x01B7, Body().u16(0)); // REFRESHALL
    appendRecord(out, 0x00DA, Body().u16(0)); // BOOKBOOL
    appendFonts(out);
    appendCellFormats(out, numberFormats);
    appendRecord(out, 0x0160, Body().u16(1)); // USESELFS
    appendBoundSheets(out, sheetNames, offsetFields);
    appendRecord(out, 0x008C, Body().u16(86).u16(86)); // COUNTRY: China
    appendSharedStrings(out, strings, stringUses);
    appendRecord(out, biff::kEof, QByteArray());
    return out;
}
