#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Little-endian building blocks of BIFF8 records (Excel 97-2003 workbook streams).
namespace biff {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kString = 0x0207;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kDateMode = 0x0022;
// The largest record body; longer data goes on in CONTINUE records.
constexpr int kMaxRecordBody = 8224;
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kGlobalsSubstream = 0x0005;
constexpr quint16 kWorksheetSubstream = 0x0010;

class Body {
  public:
    Body &u8(quint8 v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    Body &u16(quint16 v) { return u8(quint8(v & 0xFF)).u8(quint8(v >> 8)); }
    Body &u32(quint32 v) { return u16(quint16(v & 0xFFFF)).u16(quint16(v >> 16)); }
    Body &f64(double v);
    Body &bytes(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    Body &zeros(int n)
    {
        m_bytes.append(QByteArray(n, '\0'));
        return *this;
    }
    // Characters as one byte each when all are below U+0100, else UTF-16LE; returns the flag (0 or 1).
    static bool needsWideChars(const QString &text);
    Body &chars(const QString &text, bool wide);
    // A string with an 8-bit length (sheet and font names) or a 16-bit length (cells).
    Body &shortString(const QString &text);
    Body &longString(const QString &text);
    const QByteArray &data() const { return m_bytes; }

  private:
    QByteArray m_bytes;
};

void appendRecord(QByteArray &stream, quint16 type, const QByteArray &body);
inline void appendRecord(QByteArray &stream, quint16 type, const Body &body)
{
    appendRecord(stream, type, body.data());
}
// The BOF of a BIFF8 substream (workbook globals or worksheet).
QByteArray bofBody(quint16 substreamType);

} // namespace biff
