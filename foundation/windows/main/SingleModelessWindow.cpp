/*
 * Tracks one modeless window per window class through QPointers, which turn null when the window
 * is destroyed. A closed window's entry therefore reads as absent, and the next call builds a
 * fresh one. The open flag is reset from the window's destroyed signal, so the referenced QString
 * must outlive the window.
 */
#include "foundation/windows/main/SingleModelessWindow.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
QHash<QString, QPointer<QWidget>> &openWindows()
{
    static QHash<QString, QPointer<QWidget>> windows;
    return windows;
}
} // namespace

QWidget *singleModelessWindow(const QString &windowClass)
{
    // A missing class and a destroyed window both give nullptr.
    return openWindows().value(windowClass).data();
}

QWidget *showSingleModelessWindow(const QString &windowClass, QString &openFlag, const std::function<QWidget *()> &make)
{
    if (QWidget *open = singleModelessWindow(windowClass)) {
        // showNormal also restores a minimized window before it is raised.
        open->showNormal();
        open->raise();
        open->activateWindow();
        return open;
    }
    QWidget *window = make();
    // Closing deletes the window, which fires destroyed: the flag goes back to "0" and the
    // QPointer becomes null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    openWindows().insert(windowClass, window);
    openFlag = QStringLiteral("1");
    QString *flag = &openFlag;
    QObject::connect(window, &QObject::destroyed, [flag] { *flag = QStringLiteral("0"); });
    window->move(0, 0);
    window->show();
    return window;
}
