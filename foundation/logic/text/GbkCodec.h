#pragma once

#include <QByteArray>
#include <QString>

// Files and devices speak GBK (code page 936); the program speaks Unicode.
namespace gbk {
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
// Length in GBK bytes: a Chinese character counts two.
int byteLength(const QString &text);
// The first `bytes` GBK bytes of text, never splitting a double-byte character.
QString leftBytes(const QString &text, int bytes);
bool available();
// Compares two UTF-8 texts as their GBK bytes compare (the order of lists, roughly pinyin): negative, zero or
// positive. Converts through a table made once, without building either text, so a sort stays cheap.
int compareUtf8(const char *left, qsizetype leftLength, const char *right, qsizetype rightLength);
} // namespace gbk
