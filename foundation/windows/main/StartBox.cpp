/*
 * Builds the frameless splash box with its one centered message and places it in the middle of the
 * primary screen. Its SplashScreen window type also keeps the screen-fit filter from touching it.
 */
#include "foundation/windows/main/StartBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace foundation {

StartBox::StartBox(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frm_showpicture"));
    auto *text = new QLabel(QStringLiteral("系统正在启动，请稍后......"));
    text->setObjectName(QStringLiteral("Label1"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 16pt; color: #1f4e79;"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    setStyleSheet(QStringLiteral("background: #eaf2fb; border: 1px solid #1f4e79;"));
    resize(380, 140);
    // Example: 380×140 gives a rect center of (189, 69); on a 1920×1040 area at the origin the
    // center is (959, 519), so the box moves to (770, 450).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace foundation
