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
} // namespace gbk
