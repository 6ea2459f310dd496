#pragma once

#include <QString>

// The shorthand of a text: each GBK double-byte character becomes the initial letter of its pinyin range
// ("M" outside every range), single-byte characters stay as they are. 可乐500ml gives KL500ml.
QString MakeShorthandCode(const QString &text);
