#include "foundation/logic/text/GbkCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace gbk {

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid()) return text.toLocal8Bit();
    return encoder.encode(text);
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid()) return QString::fromLocal8Bit(bytes);
    return decoder.decode(bytes);
}

namespace {
// Valid UTF-8 holding at least one three-byte sequence (where UTF-8 keeps Chinese text).
bool looksLikeUtf8Chinese(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return false;
    for (const QChar ch : text)
        if (ch.unicode() >= 0x800) return true;
    return false;
}
} // namespace

bool isCleanGbk(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) return false;
    QStringDecoder decoder("GBK");
    if (!decoder.isValid()) return true;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter)) return false;
    if (encode(text) != bytes) return false;
    return !looksLikeUtf8Chinese(bytes);
}

int byteLength(const QString &text)
{
    return int(encode(text).size());
}

QString leftBytes(const QString &text, int bytes)
{
    QString out;
    int used = 0;
    for (const QChar ch : text) {
        const int len = byteLength(QString(ch));
        if (used + len > bytes) break;
        used += len;
        out += ch;
    }
    return out;
}

bool available()
{
    return QStringEncoder("GBK").isValid();
}

} // namespace gbk
