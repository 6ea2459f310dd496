/*
 * Shows an information prompt, then normalises the template path and opens it as a
 * ReportDesignDocument. On success it creates and shows a ReportDesigner bound to the given data
 * sets and functions. If opening fails, it shows the error and returns nullptr.
 */
#include "printing/windows/designer/OpenReportDesigner.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "printing/logic/designer/ReportDesignDocument.h"
#include "printing/windows/designer/ReportDesigner.h"

#include <QDir>

ReportDesigner *openReportDesigner(QWidget *parent, const QString &templatePath, const QList<ReportDataSet> &dataSets,
                                   const ReportFunctions &functions)
{
    prompts().information(
        promptTitle(), QStringLiteral("建议您在设计报表前先备份一份报表文件!\n"
                                      "备份方法:将本软件安装目录-qmfrf文件夹下面扩展名为[.frf]文件 复制一份起来即可!"));
    QString path = templatePath;
    // Backslashes become forward slashes before the relative-path check, so the program folder is
    // prefixed to relative paths written with either slash.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path)) path = ProgramFolder() + path;
    Result<std::unique_ptr<ReportDesignDocument>> opened = ReportDesignDocument::open(path);
    if (!opened) {
        showError(opened.error());
        return nullptr;
    }
    auto *designer = new ReportDesigner(std::move(opened).value(), ReportDesignBinding{dataSets, functions}, parent);
    designer->show();
    return designer;
}
