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
// Compares two UTF-8 texts as their GBK bytes compare (the order of lists, roughly pinyin): negative, zero or
// positive. Converts through a table made once, without building either text, so a sort stays cheap.
int compareUtf8(const char *left, qsizetype leftLength, const char *right, qsizetype rightLength);
// A text's GBK bytes as a sort key: their plain byte order is the order compareUtf8 gives, so an ordinary index
// over the key serves the GBK order. Never null (an empty text gives an empty key).
QByteArray sortKey(const QString &text);
} // namespace gbk
