#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// What a main-window entry does once its right (if any) is granted.
enum class EntryAction {
    OpenWindow,       // the registered window, modal
    BrowseLookup,     // the registered lookup, argument browseOnlyArgument(): query run, 审核/修改 hidden
    BaseSettingsPage, // the base-settings window on the page given as argument
    SingleModeless,   // the one modeless order window, tracked by a flag of mainWindowFlags()
    StartTill,
    StartBackup,
    LeaveTemporarily,
    LockSystem,
    Calculator,
    TextEditor,
    ShowPopup,     // the pop-up menu of the 库存 page
    RefreshCounts, // the master-data counts of the 资料 page
    SupportContact,
    MakerWebPage,
    HelpVideo,
    ExitProgram,
};

// Where the control of an entry sits.
enum class EntryPlace { Page, PagePopup, LeftColumn, Header, HiddenMenu };

// One entry of the main window: its control, where it sits, its caption and hint, the right HasRight tests
// (empty: none), the window class it opens through the window registry and the argument handed to it.
struct MainEntry {
    QStringView control; // objectName of the label, button or menu action
    EntryPlace place;
    QStringView group; // section page name, or the caption of the hidden menu
    QStringView caption;
    QStringView hint;
    QStringView right;
    QStringView windowClass;
    QStringView argument;
    EntryAction action = EntryAction::OpenWindow;
    QStringView logBefore = {}; // content of a log row written before the window opens
    QStringView logNature = {};
};

// Every entry, in the order the pages and menus show them.
const QList<MainEntry> &mainEntries();
const MainEntry *findMainEntry(const QString &control);
// The seven section pages, in tab order.
const QStringList &sectionPages();

// Arguments an opener can receive besides an empty one: a browse-only lookup (query run, 审核 and 修改
// hidden), the page of the base-settings window ("0" to "6"), a manager's read-only query of a finance window
// ("manager": its editing buttons hidden, caption ending in 查询), and "raise" for a single modeless window
// already open.
inline QString browseOnlyArgument()
{
    return QStringLiteral("browse");
}
inline QString raiseArgument()
{
    return QStringLiteral("raise");
}
// The refusal box of a missing right.
inline QString refusalText()
{
    return QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员");
}
