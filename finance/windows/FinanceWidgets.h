#pragma once

#include "foundation/logic/settings/ComboLists.h"
#include "foundation/windows/lists/ToolButtons.h"

#include <QString>

class DataGrid;
class QComboBox;
class QDateEdit;
class QSqlQueryModel;
class QWidget;
class Tdata;

namespace finance {

// Small pieces the money windows share.
// Their tool buttons: captions only, at least 64 wide, the caption as the tip when none is given.
inline constexpr foundation::ToolButtonLook kMoneyToolButton{
    .textOnly = true, .minimumWidth = 64, .captionAsTip = true};
// A date box named objectName, showing "yyyy-mm-dd", set to today.
QDateEdit *dateBox(const char *objectName);
// The refusal box unless the logged-in operator holds the right.
bool checkRight(Tdata &data, const QString &right);
// Previews a loaded list with a template of qmfrf/ under the company header; "当前没有记录可打印！" when empty.
void printList(QWidget *parent, Tdata &data, QSqlQueryModel &list, const QString &templateFile, const QString &title);
// "当前无数据可导出!" when empty, else the grid's Excel export.
void exportList(Tdata &data, DataGrid *grid, const QString &defaultName);
// Fills a pick list from a small list (FillComboByKind) and, when asked, appends "全部".
void fillPickList(Tdata &data, QComboBox *box, MoneyList list, bool withAll);
// Opens the base-lists window on a page after the right "银行账户信息增加".
bool openBaseLists(QWidget *parent, Tdata &data, int page);

} // namespace finance

namespace finance {
// Previews a list with a template of qmfrf/ under the company header, offering getqsrq and getzzrq (the dates
// as "yyyy-mm-dd"), in a preview of zoom, print and close (no page set-up); "当前没有资料可以打印!" when empty.
void printDatedList(QWidget *parent, Tdata &data, QSqlQueryModel &list, const QString &templateFile,
                    const QString &title, const QString &from, const QString &to);
} // namespace finance
