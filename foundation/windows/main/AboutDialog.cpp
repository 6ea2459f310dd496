/*
 * Shows the about box with fixed product text and the application version, falling back to 1.0
 * when none is set. A press records the cursor's offset from the frame's corner. Moves with the
 * left button held then drag the window by that offset. A release that followed no move closes the
 * dialog with result 1, as the 关闭 button does.
 */
#include "foundation/windows/main/AboutDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace foundation {

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frm_About"));
    setWindowTitle(QStringLiteral("关于本软件"));
    // The dialog is not deleted on close, so it can be exec'd from the stack or shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("1.0")
                                                                             : QCoreApplication::applicationVersion();
    auto *title = new QLabel(QStringLiteral("<h2>storeledger 进销存管理系统</h2>"));
    title->setObjectName(QStringLiteral("ProductName"));
    auto *versionLabel = new QLabel(QStringLiteral("版本：") + version);
    versionLabel->setObjectName(QStringLiteral("Version"));
    auto *notes = new QLabel(QStringLiteral("适用于小型商贸公司和门店的采购、销售、库存与资金管理。\n"
                                            "后台管理 storeledger、前台收银 tillfront、数据备份 safekeep。\n"
                                            "使用前请定期备份账套数据。"));
    notes->setObjectName(QStringLiteral("Comments"));
    auto *ok = new QPushButton(QStringLiteral("关闭[&C]"));
    ok->setObjectName(QStringLiteral("OKButton"));
    // Default and auto-default, so Enter closes the dialog through this button.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(versionLabel);
    layout->addWidget(notes);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void AboutDialog::mousePressEvent(QMouseEvent *event)
{
    // The offset keeps the grab point under the cursor; e.g. a press at (500,300) on a frame whose
    // corner is at (400,200) keeps (100,100).
    m_pressedAt = event->globalPosition().toPoint() - frameGeometry().topLeft();
    m_dragged = false;
}

void AboutDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without the left button held count neither as a drag nor as a move.
    if (!(event->buttons() & Qt::LeftButton)) return;
    m_dragged = true;
    move(event->globalPosition().toPoint() - m_pressedAt);
}

void AboutDialog::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_dragged) done(1); // a click on the surface closes; a drag only moves
}

} // namespace foundation
