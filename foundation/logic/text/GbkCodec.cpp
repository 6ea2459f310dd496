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
