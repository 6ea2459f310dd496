/*
 * A frameless, application-modal wait box whose panel takes the tooltip colours and shows one
 * centred line. popUp centres it on the primary screen and forces it to appear before the caller
 * blocks.
 */
#include "foundation/windows/popup_frm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

Tfrm_popup::Tfrm_popup(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_popup"));
    setWindowModality(Qt::ApplicationModal);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    // The tooltip base and text colours set the panel apart from ordinary windows while still
    // following the palette.
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    panel->setPalette(colours);
    auto *text = new QLabel(QStringLiteral("正在处理数据 请稍后......"), panel);
    text->setObjectName(QStringLiteral("Label1"));
    text->setAlignment(Qt::AlignCenter);
    auto *inner = new QVBoxLayout(panel);
    inner->addWidget(text);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    resize(320, 80);
}

void Tfrm_popup::popUp()
{
    if (const QScreen *screen = QApplication::primaryScreen()) {
        QRect area = frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
    show();
    raise();
    // repaint paints at once. processEvents lets the window system show the box and skips user
    // input, so nothing can be clicked meanwhile.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
