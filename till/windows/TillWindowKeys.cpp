// The till screen's keys and buttons that act on the whole sale or leave it.
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/devices/CashDrawer.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "till/logic/TillSaleStore.h"
#include "till/windows/HeldBillPicker.h"
#include "till/windows/ShiftHandoverDialog.h"
#include "till/windows/TillSettingsDialog.h"
#include "till/windows/TillWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace till {

namespace {
QPushButton *tillButton(const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(44);
    return button;
}
} // namespace

QWidget *TillWindow::buildButtons()
{
    struct Button {
        const char *caption, *name;
        void (TillWindow::*action)();
        Qt::Key key;
    };
    const Button buttons[] = {
        {"清 屏[F2]", "clearButton", &TillWindow::clearSale, Qt::Key_F2},
        {"废 单[F3]", "voidButton", &TillWindow::voidSale, Qt::Key_F3},
        {"商 品[F4]", "productsButton", &TillWindow::showProductList, Qt::Key_F4},
        {"设 置[F5]", "settingsButton", &TillWindow::openSettings, Qt::Key_F5},
        {"交班[F6]", "handoverButton", &TillWindow::handOverShift, Qt::Key_F6},
        {"收 银[F8]", "settleButton", nullptr, Qt::Key_F8},
        {"取 单[F9]", "takeButton", &TillWindow::takeHeldBill, Qt::Key_F9},
        {"挂 单[F10]", "holdButton", &TillWindow::holdBill, Qt::Key_F10},
        {"上 单[F11]", "previousButton", &TillWindow::showPreviousSale, Qt::Key_F11},
        {"下 单[F12]", "nextButton", &TillWindow::showNextSale, Qt::Key_F12},
        {"开钱箱[-]", "drawerButton", &TillWindow::openDrawer, Qt::Key_unknown},
        {"切换退货状态[/-]", "returnButton", &TillWindow::toggleReturnMode, Qt::Key_unknown},
        {"退出收银", "exitButton", nullptr, Qt::Key_unknown},
    };
    auto *row = new QWidget;
    auto *layout = new QGridLayout(row);
    int i = 0;
    for (const Button &b : buttons) {
        QPushButton *button = tillButton(QString::fromUtf8(b.caption), QString::fromLatin1(b.name));
        layout->addWidget(button, i / 7, i % 7);
        ++i;
        auto run = [this, b] {
            if (!LoginPassed) return;
            if (b.action)
                (this->*b.action)();
            else if (QString::fromLatin1(b.name) == QLatin1String("exitButton"))
                close();
        };
        if (QString::fromLatin1(b.name) == QLatin1String("settleButton")) {
            connect(button, &QPushButton::clicked, this, [this] {
                if (LoginPassed) settleSale(true);
            });
            connect(new QShortcut(QKeySequence(b.key), this), &QShortcut::activated, this, [this] {
                if (LoginPassed) settleSale(false);
            });
            continue;
        }
        connect(button, &QPushButton::clicked, this, run);
        if (b.key != Qt::Key_unknown)
            connect(new QShortcut(QKeySequence(b.key), this), &QShortcut::activated, this, run);
    }
    return row;
}

void TillWindow::voidSale()
{
    if (!prompts().question(QStringLiteral("提示"), QStringLiteral("确实要作废本单据吗？"))) return;
    // a reopened sale, or a new one that a save whose answer was lost stored: nothing stays held unpaid
    if (Result<void> done = till::voidShownSale(m_data, OperatorContext{CashierNo, CashierName}, saleNumber(),
                                                DocumentEditMode == EditMode::Reopened);
        !done)
        return showError(done.error());
    startNewSale();
    afterAction();
}

void TillWindow::takeHeldBill()
{
    if (!NewDocument()) return; // the held sales cannot be read: said, and the sale on screen stays
    afterAction();
    HeldBillPicker held(m_data, OperatorContext{CashierNo, CashierName}, this);
    // held bills that cannot be read are said, and no list of none comes up; F9's new sale stays
    if (!held.loadBills()) return afterAction();
    held.exec();
    if (!held.chosenNumber().isEmpty()) {
        HeldBillNo = held.chosenNumber();
        // one that cannot be read is said, and the new sale stays ready for the next scan
        if (LoadDocument(6)) {
            (void)RefreshDocumentList();
            reopenShownSale();
        }
    }
    afterAction();
}

void TillWindow::showPreviousSale()
{
    showListedSale(2);
}

void TillWindow::showNextSale()
{
    showListedSale(3);
}

void TillWindow::showListedSale(int mode)
{
    // a list not read, or empty when it was, is read again first: another till may have held sales meanwhile
    if (!m_listRead || m_unapproved.isEmpty()) {
        if (Result<void> read = RefreshDocumentList(); !read) return showError(read.error());
        placeAtShownSale();
    }
    if (m_unapproved.isEmpty())
        showNewSale();
    else if (LoadDocument(mode))
        reopenShownSale();
    else // not read: the sale on screen stays as it was, a typed code in its cell, unsettled
        return;
    afterAction();
}

void TillWindow::clearSale()
{
    if (NewDocument()) afterAction();
}

void TillWindow::handOverShift()
{
    ShiftHandoverDialog handover(m_data, OperatorContext{CashierNo, CashierName}, this);
    handover.exec();
    m_entry->setFocus();
    if (handover.handedOver()) close();
}

void TillWindow::openSettings()
{
    TillSettingsDialog settings(m_folder, this);
    if (settings.exec() != QDialog::Accepted) return m_entry->setFocus();
    // The new settings take effect at the next start: the sale in progress is held and the till ends.
    Result<void> held = holdSale();
    if (!held) return;
    close();
}

void TillWindow::openDrawer()
{
    // The till opens the drawer quietly: a missing or busy port never stops a sale.
    (void)OpenCashDrawer(m_folder);
}

void TillWindow::toggleReturnMode()
{
    m_returnMode = !m_returnMode;
    m_returnLabel->setVisible(m_returnMode);
    afterAction();
}

void TillWindow::afterAction()
{
    m_entry->clear();
    m_entry->setFocus();
}

} // namespace till
