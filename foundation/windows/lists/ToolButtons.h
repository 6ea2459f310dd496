#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace foundation {

// How a window's tool button shows beyond its name, caption and tip; the defaults keep Qt's own.
struct ToolButtonLook {
    bool textOnly = false;     // the caption alone, never an icon
    int minimumWidth = 0;      // 0: as wide as the caption
    bool captionAsTip = false; // without a tip the caption is the tip
};

// A tool button named objectName (the name the program and the tests find it by) showing text, with tip.
QToolButton *toolButton(const QString &objectName, const QString &text, const QString &tip = {},
                        const ToolButtonLook &look = {}, QWidget *parent = nullptr);

} // namespace foundation
