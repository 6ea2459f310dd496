/*
 * Builds a named tool button from a caption, a tip and a look. An explicit tip wins over
 * caption-as-tip, and a width of zero or less keeps Qt's default width.
 */
#include "foundation/windows/lists/ToolButtons.h"

#include <QToolButton>

namespace foundation {

QToolButton *toolButton(const QString &objectName, const QString &text, const QString &tip, const ToolButtonLook &look,
                        QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(text);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    else if (look.captionAsTip)
        b->setToolTip(text);
    if (look.textOnly) b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (look.minimumWidth > 0) b->setMinimumWidth(look.minimumWidth);
    return b;
}

} // namespace foundation
