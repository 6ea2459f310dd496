/*
 * Turns values into BIFF8 record bodies by appending single bytes, low byte first, so the bytes
 * come out the same whatever the host's byte order. Strings pick one-byte or UTF-16LE characters,
 * and appendRecord puts the type and body length in front of a finished body.
 */
#include "foundation/logic/workbooks/BiffRecords.h"

#include <cstring>

namespace biff {

Body &Body::f64(double v)
{
    // The double's bits are copied rather than converted and written low word first, giving the
    // eight little-endian bytes that a NUMBER record holds.
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return u32(quint32(bits & 0xFFFFFFFFu)).u32(quint32(bits >> 32));
}

bool Body::needsWideChars(const QString &text)
{
    for (const QChar ch : text)
        if (ch.unicode() > 0xFF) return true;
    return false;
}

Body &Body::chars(const QString &text, bool wide)
{
    for (const QChar ch : text) {
        if (wide)
            u16(ch.unicode());
        else
            u8(quint8(ch.unicode()));
    }
    return *this;
}

Body &Body::shortString(const QString &text)
{
    // The text is cut to 255 characters so its count fits the single length byte; longString does
    // the same with 32767 and a 16-bit count.
    const QString t = text.left(255);
    const bool wide = needsWideChars(t);
    return u8(quint8(t.size())).u8(wide ? 1 : 0).chars(t, wide);
}

Body &Body::longString(const QString &text)
{
    const QString t = text.left(32767);
    const bool wide = needsWideChars(t);
    return u16(quint16(t.size())).u8(wide ? 1 : 0).chars(t, wide);
}

void appendRecord(QByteArray &stream, quint16 type, const QByteArray &body)
{
    Body header;
    header.u16(type).u16(quint16(body.size()));
    stream.append(header.data());
    stream.append(body);
}

QByteArray bofBody(quint16 substreamType)
{
    // BIFF8, build 0x0DBB of 1996, lowest version that can read the file: BIFF8
    return Body().u16(kBiff8).u16(substreamType).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06).data();
}

} // namespace biff
