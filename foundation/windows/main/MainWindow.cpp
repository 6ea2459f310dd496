/*
 * Runs the back-office main window: every click from the navigation pages or the hidden menu bar
 * reaches runEntry, which finds the control's row in the entry table and dispatches on its action
 * to open a registered window, start an external program, lock or leave. Rights are tested before
 * a window opens, and an optional log row is written first. A first show resets the single-window
 * flags and status panels, while lockClicked clears FirstShow so the show after an unlock only
 * restores the lock state. The program ends through programEnded, sent after a confirmed close or
 * after handing over to the till or backup program; m_ending lets the final close pass.
 */
#include "foundation/windows/main/MainWindow.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/MainSession.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/operators/SystemLock.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/settings/StartupPrompts.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/main/ExternalPrograms.h"
#include "foundation/windows/main/MainEntries.h"
#include "foundation/windows/main/MainNavigation.h"
#include "foundation/windows/main/MainWindowFlags.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/LockScreenDialog.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace foundation {

namespace {
const QString kProgramTitle = QStringLiteral("进销存软件");
// The wait between starting the till program and sending programEnded, during which this window
// stays hidden: 7000 ms.
const int kTillHandOverMilliseconds = 7000;
} // namespace

MainWindow::~MainWindow() = default;

MainWindow::MainWindow(Tdata &data, QWidget *parent) : QMainWindow(parent), m_data(data)
{
    setObjectName(QStringLiteral("frm_main"));
    setWindowTitle(QStringLiteral("Qorvel进销存管理系统"));
    m_navigation = new MainNavigation;
    setCentralWidget(m_navigation);
    // Page buttons and hidden menu actions both go through runEntry, so one dispatch serves every
    // entry.
    connect(m_navigation, &MainNavigation::entryTriggered, this, &MainWindow::runEntry);
    connect(m_navigation, &MainNavigation::sectionShown, this, [this](const QString &page) {
        if (page == QStringLiteral("资料")) refreshCounts();
    });
    buildHiddenMenu(this, [this](const QString &control) { runEntry(control); });
    m_sideBar = buildHiddenSideBar(this);

    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    // Panels 1, 3 and 4 stay empty here: prepareOnShow fills in the date and the operator name,
    // and setAccountSetStatus fills panel 4.
    const int widths[] = {80, 80, 55, 100, 230};
    const QString texts[] = {QStringLiteral("  操作日期："), QString(), QStringLiteral("操作员："), QString(),
                             QString()};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(texts[i]);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        status->addWidget(panel);
        m_panels << panel;
    }
    resize(1200, 760);
    // Dates and times are written everywhere as "yyyy-mm-dd" and "hh:mm:ss" (Clock.h), whatever the locale.
    prompts().information(promptTitle(), greetingText(today()));
}

void MainWindow::setAccountSetStatus(const QString &text)
{
    m_panels[4]->setText(text);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only show events caused by the program itself, such as show() after an unlock, run the
    // preparation; a spontaneous one from the window system, for example restoring a minimised
    // window, does not.
    if (!event->spontaneous()) prepareOnShow();
}

void MainWindow::prepareOnShow()
{
    LoginState &login = loginState();
    // Each program show clears the lock, which lets closeEvent accept a close again after an
    // unlock.
    login.LockState = QStringLiteral("OK");
    if (!FirstShow) return; // back from the lock screen
    m_sideBar->setGeometry(-7, 0, 126, height());
    MainWindowFlags &flags = mainWindowFlags();
    // "0" means not open yet; openSingleWindow reads it to choose between opening and raising.
    flags.PurchaseOrderFormOpen = QStringLiteral("0");
    flags.CustomerOrderFormOpen = QStringLiteral("0");
    for (QString &flag : flags.FormOpenFlags)
        flag = QStringLiteral("0");
    login.getcptn = QStringLiteral("本地计算机");
    m_panels[3]->setText(QStringLiteral(" ") + login.UserName);
    m_panels[1]->setText(todayText());
    // The timer of 0 ms defers the defaults window until this show has finished. The checks inside
    // skip it if the window was hidden again in the meantime or the table has no SpeedButton2 row.
    if (opensDefaultsWindowAtStart(TAccountSettings::forOpenSet()))
        QTimer::singleShot(0, this, [this] {
            const MainEntry *entry = findMainEntry(QStringLiteral("SpeedButton2"));
            if (!isVisible() || !entry) return;
            // an operator without the page's right is not met by a refusal at every login: it simply stays shut
            Result<bool> allowed = HasRight(m_data, loginState().UserOrd, entry->right.toString());
            // A failed right query counts as not allowed. runEntry then tests the right again
            // through granted, which passes without a box because it was just found granted.
            if (allowed && *allowed) runEntry(entry->control.toString());
        });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // m_ending is set by the exit, till and backup paths, so the final close passes without
    // questions.
    if (m_ending) return event->accept();
    event->ignore();
    if (loginState().LockState != QStringLiteral("OK"))
        return prompts().warning(promptTitle(), QStringLiteral("系统已经锁定，暂不能关闭系统,请解锁后再关闭系统!"));
    // A declined question leaves the event ignored and the window open.
    if (!prompts().question(kProgramTitle, QStringLiteral("是否退出管理系统？"))) return;
    prompts().information(promptTitle(), QStringLiteral("请您养成良好的数据备份习惯!每天请及时备份您的数据库!"));
    // The program ends either way; a failed exit row is shown, never passed over.
    if (Result<void> logged = writeExitLog(m_data, signedInOperator()); !logged) showError(logged.error());
    m_ending = true;
    event->accept();
    emit programEnded();
}

void MainWindow::runEntry(const QString &control)
{
    // Unknown controls do nothing.
    const MainEntry *entry = findMainEntry(control);
    if (!entry) return;
    switch (entry->action) {
    case EntryAction::OpenWindow:
    case EntryAction::BrowseLookup:
    case EntryAction::BaseSettingsPage:
        return openEntryWindow(*entry);
    case EntryAction::SingleModeless:
        return openSingleWindow(*entry);
    case EntryAction::StartTill:
        return tillClicked();
    case EntryAction::StartBackup:
        return startBackupProgram();
    case EntryAction::LeaveTemporarily:
        return leaveClicked();
    case EntryAction::LockSystem:
        return lockClicked();
    case EntryAction::Calculator:
        return calculatorClicked();
    case EntryAction::TextEditor:
        return textEditorClicked();
    case EntryAction::ShowPopup:
        return stockMenuClicked();
    case EntryAction::RefreshCounts:
        return refreshCounts();
    case EntryAction::SupportContact:
        return supportClicked();
    case EntryAction::MakerWebPage:
        return makerPageClicked();
    case EntryAction::HelpVideo:
        return helpVideoClicked();
    case EntryAction::ExitProgram:
        // Goes through close() so that the lock check, the confirmation and the exit log of
        // closeEvent apply.
        close();
        return;
    }
}

bool MainWindow::granted(const MainEntry &entry)
{
    // An empty right needs no check; otherwise checkRight is given refusalText() as the message
    // for a refusal.
    return entry.right.isEmpty() || checkRight(m_data, entry.right.toString(), refusalText());
}

void MainWindow::openEntryWindow(const MainEntry &entry)
{
    const QString windowClass = entry.windowClass.toString();
    // The registration is checked first, so an unregistered window never shows a refusal box or
    // writes a log row.
    if (!hasRegisteredWindow(windowClass) || !granted(entry)) return; // not built yet: inert
    if (!entry.logBefore.isEmpty()) {
        Result<void> logged =
            writeOperatorLog(m_data, signedInOperator(), entry.logBefore.toString(), entry.logNature.toString());
        if (!logged) return showError(logged.error());
    }
    // BrowseLookup always passes browseOnlyArgument() and ignores its row's argument; other rows
    // pass theirs, e.g. Label50 passes "4" and the manager rows "manager".
    const QString argument =
        entry.action == EntryAction::BrowseLookup ? browseOnlyArgument() : entry.argument.toString();
    openRegisteredWindow(windowClass, this, m_data, argument);
}

void MainWindow::openSingleWindow(const MainEntry &entry)
{
    const QString windowClass = entry.windowClass.toString();
    if (!hasRegisteredWindow(windowClass) || !granted(entry)) return;
    MainWindowFlags &flags = mainWindowFlags();
    // N53 uses the purchase-order flag; any other SingleModeless row, here N58, uses the
    // customer-order flag.
    QString &open = entry.control == u"N53" ? flags.PurchaseOrderFormOpen : flags.CustomerOrderFormOpen;
    // The opener shows the window without waiting; "raise" brings the existing one forward.
    const bool first = open == QStringLiteral("0");
    open = QStringLiteral("1");
    openRegisteredWindow(windowClass, this, m_data, first ? QString() : raiseArgument());
}

void MainWindow::tillClicked()
{
    // A declined question leaves everything as it was.
    if (!prompts().question(QStringLiteral("Vantor.进销存"),
                            QStringLiteral("进入前台销售将会关闭本后台程序，是否进入？")))
        return;
    if (!external_programs::startProgram(ProgramFolder() + QStringLiteral("tillfront")))
        return prompts().warning(promptTitle(),
                                 QStringLiteral("前台销售程序无法启动，请检查程序文件tillfront是否存在!"));
    // Marked as ending before hiding, so a close arriving during the wait is accepted without
    // questions.
    m_ending = true;
    hide();
    QTimer::singleShot(kTillHandOverMilliseconds, this, [this] { emit programEnded(); });
}

void MainWindow::startBackupProgram()
{
    // Label74 and Label75 both come here; unlike the till path, the program ends at once.
    if (!external_programs::startProgram(ProgramFolder() + QStringLiteral("safekeep")))
        return prompts().warning(promptTitle(), QStringLiteral("备份程序无法启动，请检查程序文件safekeep是否存在!"));
    m_ending = true;
    hide();
    emit programEnded();
}

void MainWindow::calculatorClicked()
{
    // The first program found among the candidates; an empty result means none was found.
    const QString calculator = external_programs::findOnPath(external_programs::calculatorPrograms());
    if (calculator.isEmpty())
        return prompts().information(promptTitle(), QStringLiteral("没有找到计算器程序，请先安装计算器!"));
    if (!external_programs::startProgram(calculator, {}))
        prompts().warning(promptTitle(), QStringLiteral("计算器无法启动!"));
}

void MainWindow::textEditorClicked()
{
    const QString editor = external_programs::findOnPath(external_programs::textEditorPrograms());
    if (editor.isEmpty()) return prompts().information(promptTitle(), QStringLiteral("没有找到记事本程序!"));
    if (!external_programs::startProgram(editor, {}))
        prompts().warning(promptTitle(), QStringLiteral("记事本无法启动!"));
}

void MainWindow::helpVideoClicked()
{
    prompts().information(
        promptTitle(),
        QStringLiteral("说明：如果您的电脑没有安装任何播放器，您可以先安装视频播放器,再自行打开文件播放，"
                       "视频文件放在本软件安装目录下面,文件名为myhelp.wmv 文件"));
    if (!external_programs::openUrl(QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("help/myhelp.wmv"))))
        prompts().warning(promptTitle(), QStringLiteral("视频文件无法打开!"));
}

void MainWindow::stockMenuClicked()
{
    // at the label's place in the window plus (260, 69), beside the label rather than over the page
    QWidget *label = m_navigation->findChild<QWidget *>(QStringLiteral("Label42"));
    // The label is the entry button made for Label42, found by its objectName.
    m_navigation->popupMenu()->popup(mapToGlobal(label->mapTo(this, QPoint(0, 0)) + QPoint(260, 69)));
}

void MainWindow::refreshCounts()
{
    // Tables and labels share the order of masterDataCountTables(), so index i pairs them.
    const QStringList tables = masterDataCountTables();
    const QList<QLabel *> labels = m_navigation->countLabels();
    for (int i = 0; i < tables.size(); ++i) {
        Result<qint64> count = CountTableRows(m_data, tables[i]);
        // Stops at the first failing count: if i = 2 fails, labels 0 and 1 show fresh values and
        // the rest keep their old ones.
        if (!count) return showError(count.error());
        labels[i]->setText(QString::number(*count));
    }
}

void MainWindow::supportClicked()
{
    prompts().information(promptTitle(), QStringLiteral("有任何问题请联系客服：电话 0000-88886666"));
    if (!external_programs::openUrl(QUrl(QStringLiteral("https://support.example.com/chat"))))
        prompts().warning(promptTitle(), QStringLiteral("无法打开浏览器!"));
}

void MainWindow::makerPageClicked()
{
    if (!external_programs::openUrl(QUrl(QStringLiteral("https://www.example.com/"))))
        prompts().warning(promptTitle(), QStringLiteral("无法打开浏览器!"));
}

void MainWindow::leaveClicked()
{
    // Only hides and signals; whoever listens on leaveRequested decides how the session comes
    // back.
    hide();
    emit leaveRequested();
}

void MainWindow::lockClicked()
{
    if (!prompts().question(kProgramTitle, QStringLiteral("确定锁定系统吗"))) return;
    // "NO" makes closeEvent refuse to close while locked; the show after the unlock sets "OK"
    // again in prepareOnShow.
    loginState().LockState = QStringLiteral("NO");
    Result<void> locked = lockSystem(m_data, signedInOperator());
    // Cleared so the show after unlocking skips the first-show setup and keeps the single-window
    // flags.
    FirstShow = false;
    auto *lock = new LockScreenDialog(m_data);
    lock->setLockingOperator(loginState().UserOrd, loginState().UserName);
    // The dialog is deleted later rather than at once because this runs inside its own signal;
    // show() then triggers prepareOnShow.
    connect(lock, &LockScreenDialog::unlocked, this, [this, lock] {
        lock->deleteLater();
        show();
    });
    hide();
    // Application-modal: a window opened before locking (a document, a lookup) takes no click or key until the
    // unlock. open() would make it window-modal, which blocks nothing for a dialog without a parent.
    lock->setWindowModality(Qt::ApplicationModal);
    lock->show();
    if (!locked) showError(locked.error()); // the lock holds even when its log row failed
}

} // namespace foundation
