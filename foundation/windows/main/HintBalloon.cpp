/*
 * Replaces plain tooltips application-wide with balloons. A single filter, owned by the
 * application, catches each tooltip event of a widget that has a tip and shows it as a balloon
 * with a bold title.
 */
#include "foundation/windows/main/HintBalloon.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace foundation {

HintBalloon::HintBalloon(QObject *parent) : QObject(parent) {}

void HintBalloon::install()
{
    // A HintBalloon that is already a direct child of the application means it is installed;
    // without an application nothing is done.
    if (!qApp || qApp->findChild<HintBalloon *>(QString(), Qt::FindDirectChildrenOnly)) return;
    qApp->installEventFilter(new HintBalloon(qApp));
}

QString HintBalloon::balloonText(const QString &title, const QString &hint)
{
    return QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), hint.toHtmlEscaped());
}

bool HintBalloon::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip) return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->toolTip().isEmpty()) return false;
    // Without a display name, the title is the application name, which setProgramTitle sets.
    const QString title = QApplication::applicationDisplayName().isEmpty() ? QApplication::applicationName()
                                                                           : QApplication::applicationDisplayName();
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), balloonText(title, widget->toolTip()), widget);
    // Handled here so that Qt does not show the plain tip as well; widgets without a tip fall
    // through to Qt's default.
    return true;
}

} // namespace foundation
