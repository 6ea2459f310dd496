/*
 * Gives the same balloon hints under the class THintWin. An application-owned event filter turns
 * each tooltip event of a widget that has a tip into a balloon titled with the program's name.
 */
#include "foundation/windows/main/KobaltHint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

THintWin::THintWin(QObject *parent) : QObject(parent) {}

void THintWin::install()
{
    // Only an existing THintWin child counts as installed; without an application nothing is done.
    if (!qApp || qApp->findChild<THintWin *>(QString(), Qt::FindDirectChildrenOnly)) return;
    qApp->installEventFilter(new THintWin(qApp));
}

QString THintWin::balloonText(const QString &title, const QString &hint)
{
    // Title and hint are escaped, so markup in either shows as plain text.
    return QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), hint.toHtmlEscaped());
}

bool THintWin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip) return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->toolTip().isEmpty()) return false;
    const QString title = QApplication::applicationDisplayName().isEmpty() ? QApplication::applicationName()
                                                                           : QApplication::applicationDisplayName();
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), balloonText(title, widget->toolTip()), widget);
    // Returning true keeps Qt from showing its plain tip for the same event.
    return true;
}
