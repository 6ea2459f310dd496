#pragma once

#include <QByteArray>
#include <QString>

// Files and devices speak GBK (code page 936); the program speaks Unicode.
namespace gbk {
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
// False when the bytes are not GBK text: an invalid sequence, a byte that does not come back the same when
// re-encoded, or text that is UTF-8 (a byte-order mark, or multi-byte UTF-8 sequences only).
bool isCleanGbk(const QByteArray &bytes);
// Length in GBK bytes: a Chinese character counts two.
int byteLength(const QString &text);
// The first `bytes` GBK bytes of text, never splitting a double-byte character.
QString leftBytes(const QString &text, int bytes);
bool available();
} // namespace gbk
