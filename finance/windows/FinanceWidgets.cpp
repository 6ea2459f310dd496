/*
 * Helpers shared by the money windows: date boxes set to today, right checks with the refusal
 * text, list previews through report templates under qmfrf/, grid export to Excel, pick-list
 * filling, and opening the base-lists window. printList and printDatedList both stop with an
 * information box on an empty list before building a Report. printList adds the company header
 * itself and makes "list" the master data set, while printDatedList leaves that to
 * prepareDatedList and offers no page set-up.
 */
#include "finance/windows/FinanceWidgets.h"

#include "finance/logic/DatedListReport.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/GridExport.h"
#include "foundation/windows/main/MainEntries.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "foundation/windows/settings/BaseSettingsForm.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportDataSet.h"
#include "printing/windows/ShowReportFile.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSqlQueryModel>

namespace finance {

QDateEdit *dateBox(const char *objectName)
{
    auto *d = new QDateEdit(today());
    d->setObjectName(QString::fromLatin1(objectName));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

bool checkRight(Tdata &data, const QString &right)
{
    // The :: prefix reaches the global three-argument checkRight, so this overload passes on the
    // refusal text instead of calling itself.
    return ::checkRight(data, right, refusalText());
}

void printList(QWidget *parent, Tdata &data, QSqlQueryModel &list, const QString &templateFile, const QString &title)
{
    if (list.rowCount() == 0) {
        prompts().information(promptTitle(), QStringLiteral("当前没有记录可打印！"));
        return;
    }
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    // A failed header shows the error and ends here, so no preview opens with a partial data set.
    if (!header) return showError(header.error());
    Report report;
    report.setTitle(title);
    report.addDataSet(*header);
    report.addDataSet(ReportDataSet::fromModel(QStringLiteral("list"), list));
    // The template iterates over the data set named "list", so this name must match the one given
    // to fromModel above.
    report.setMasterDataSet(QStringLiteral("list"));
    ShowReportFile(report, QStringLiteral("qmfrf/") + templateFile, parent);
}

void exportList(Tdata &data, DataGrid *grid, const QString &defaultName)
{
    if (gridHasRowsToExport(grid)) ExportGridToExcel(data, defaultName, grid);
}

void fillPickList(Tdata &data, QComboBox *box, MoneyList list, bool withAll)
{
    // The blocker silences the box's signals until scope end, so neither the fill nor the appended
    // "全部" triggers change handlers.
    const QSignalBlocker quiet(box);
    // A failed fill shows its error but does not stop, so "全部" is still appended when asked.
    if (Result<void> filled = FillComboByKind(data, list, box); !filled) showError(filled.error());
    if (withAll) box->addItem(QStringLiteral("全部"));
}

bool openBaseLists(QWidget *parent, Tdata &data, int page)
{
    // False means refused and nothing opened; true comes after the modal window closes, whatever
    // was done in it.
    if (!checkRight(data, QStringLiteral("银行账户信息增加"))) return false;
    foundation::BaseSettingsForm lists(data, page, parent);
    lists.exec();
    return true;
}

} // namespace finance

namespace finance {

void printDatedList(QWidget *parent, Tdata &data, QSqlQueryModel &list, const QString &templateFile,
                    const QString &title, const QString &from, const QString &to)
{
    if (list.rowCount() == 0) {
        prompts().information(promptTitle(), QStringLiteral("当前没有资料可以打印!"));
        return;
    }
    Report report;
    if (Result<void> prepared = prepareDatedList(report, data, list, title, from, to); !prepared)
        return showError(prepared.error());
    ShowReportFile(report, QStringLiteral("qmfrf/") + templateFile, parent, PreviewPageSetup::NotOffered);
}

} // namespace finance
