/*
 * Builds a frameless, application-modal panel with a centred label, tinted with the palette's
 * tooltip colours. popUp() centres it on the primary screen and paints it at once. enableCancel()
 * grows the same panel in place with an endless bar, a row counter and a cancel button; the button
 * disables itself when clicked and emits cancelRequested. setRowsRead only has effect after
 * enableCancel(). runWithWaitBox keeps a non-modal box on the stack for the length of one
 * synchronous step.
 */
#include "foundation/windows/dialogs/WaitBox.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace foundation {

WaitBox::WaitBox(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_popup"));
    setWindowModality(Qt::ApplicationModal);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    // Copies the tooltip roles into the panel's window roles, so its colours follow the current
    // palette instead of being fixed.
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    panel->setPalette(colours);
    m_text = new QLabel(QStringLiteral("正在处理数据 请稍后......"), panel);
    m_text->setObjectName(QStringLiteral("Label1"));
    m_text->setAlignment(Qt::AlignCenter);
    auto *inner = new QVBoxLayout(panel);
    inner->addWidget(m_text);
    auto *outer = new QVBoxLayout(this);
    // With zero margins the boxed panel fills the whole window.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    resize(320, 80);
}

void WaitBox::setText(const QString &text)
{
    m_text->setText(text);
}

void WaitBox::popUp()
{
    if (const QScreen *screen = QApplication::primaryScreen()) {
        // For a frameless 320×80 box on a 1920×1040 available area, the centre (959,519) puts the
        // top-left at (800,480).
        QRect area = frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
    show();
    raise();
    // repaint() paints synchronously. The event pass that follows runs pending show and layout
    // work without delivering clicks or keys, so the box is visible before the caller blocks.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitBox::enableCancel()
{
    // A second call adds nothing.
    if (m_cancel) return;
    // Depends on the panel's object name and the QVBoxLayout set up in the constructor.
    auto *panel = findChild<QFrame *>(QStringLiteral("Panel1"));
    auto *inner = static_cast<QVBoxLayout *>(panel->layout());
    m_bar = new QProgressBar(panel);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 0); // busy: the number of rows is not known before the end
    m_bar->setTextVisible(false);
    m_rows = new QLabel(QStringLiteral("已读取 0 行"), panel);
    m_rows->setObjectName(QStringLiteral("Label2"));
    m_rows->setAlignment(Qt::AlignCenter);
    m_cancel = new QPushButton(QStringLiteral("取消"), panel);
    m_cancel->setObjectName(QStringLiteral("BitBtn1"));
    inner->addWidget(m_bar);
    inner->addWidget(m_rows);
    inner->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Disabling first means repeated clicks emit only once; the box itself stays until its
        // owner deletes it.
        m_cancel->setEnabled(false);
        emit cancelRequested();
    });
    // Taller to make room for the three added widgets.
    resize(320, 150);
}

void WaitBox::setRowsRead(qint64 rows)
{
    // Does nothing until enableCancel() has created the label.
    if (m_rows) m_rows->setText(QStringLiteral("已读取 %1 行").arg(rows));
}

} // namespace foundation

void runWithWaitBox(QWidget *owner, const std::function<void()> &step)
{
    // Lives on the stack, so it is destroyed when step returns or throws.
    foundation::WaitBox wait(owner);
    // Replaces the constructor's application modality before the box is shown.
    wait.setWindowModality(Qt::NonModal);
    wait.popUp();
    step();
}
