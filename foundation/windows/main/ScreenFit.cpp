/*
 * Fits top-level windows into the free area of their screen: fitOnScreen shrinks the inner size so
 * that it plus the frame fits, then moves the framed rectangle back inside each edge.
 * keepWindowsOnScreen installs an application-wide filter that calls it on each Show event of a
 * plain window.
 */
#include "foundation/windows/main/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {
class ScreenFitFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning false in every branch lets the Show event reach the widget as usual; the
        // filter only adds the fit.
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        // Menus, tool tips and splash windows are left alone, as are maximized or full-screen
        // windows, which already match the screen.
        if (!widget->isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
            widget->isMaximized() || widget->isFullScreen())
            return false;
        fitOnScreen(widget);
        return false;
    }
};
} // namespace

void fitOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // the frame (title bar and borders) counts; the inner size is what a resize sets
    const QRect frame = window->frameGeometry();
    const int extraWidth = frame.width() - window->width();
    const int extraHeight = frame.height() - window->height();
    // Example: area 1920×1040 at the origin, frame adding 16 wide and 39 high, window 2000×1100:
    // width = min(2000, 1904) = 1904 and height = min(1100, 1001) = 1001, so the framed size
    // becomes 1920×1040.
    const int width = qMin(window->width(), area.width() - extraWidth);
    const int height = qMin(window->height(), area.height() - extraHeight);
    if (width != window->width() || height != window->height()) window->resize(width, height);
    QRect placed(frame.topLeft(), QSize(width + extraWidth, height + extraHeight));
    // With that frame at (100, 50), right is 2019 and bottom 1089; moving them to 1919 and 1039
    // puts the top left at (0, 0). The left and top checks run last, so that corner, with the
    // title bar, stays inside if the size still overflows.
    if (placed.right() > area.right()) placed.moveRight(area.right());
    if (placed.bottom() > area.bottom()) placed.moveBottom(area.bottom());
    if (placed.left() < area.left()) placed.moveLeft(area.left());
    if (placed.top() < area.top()) placed.moveTop(area.top());
    if (placed.topLeft() != frame.topLeft()) window->move(placed.topLeft());
}

void keepWindowsOnScreen()
{
    qApp->installEventFilter(new ScreenFitFilter(qApp));
}
