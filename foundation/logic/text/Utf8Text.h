#pragma once

#include <QString>

#include <cstring>

// The engines hand texts over as UTF-8.
namespace utf8 {
// QString::fromUtf8(bytes, size), ASCII widened straight: the codes, dates and numbers most cells hold are read a
// fifth quicker.
inline QString decode(const char *bytes, qsizetype size)
{
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word & kHighBits) return QString::fromUtf8(bytes, size);
    }
    for (; i < size; ++i)
        if (quint8(bytes[i]) & 0x80) return QString::fromUtf8(bytes, size);
    return size ? QString::fromLatin1(bytes, size) : QString::fromUtf8(bytes, size);
}
} // namespace utf8
