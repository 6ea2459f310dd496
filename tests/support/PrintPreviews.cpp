/*
 * Helpers for print-preview tests: a scoped switch of the program folder, and two texts that name
 * toolbar buttons in the same space-separated form, so a test can compare what a preview shows
 * with what it should show.
 */
#include "tests/support/PrintPreviews.h"

#include "foundation/logic/accountsets/AccountSetState.h"

#include <QAction>
#include <QCoreApplication>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

ShippedProgramFolder::ShippedProgramFolder() : m_saved(ProgramFolder())
{
    // STORELEDGER_PROGRAM_DIR wins when it is set; otherwise the folder is program/ beside the
    // test binary's folder, for example <build>/bin/../program/. The trailing slash is added in
    // both cases.
    setProgramFolder(qEnvironmentVariable("STORELEDGER_PROGRAM_DIR",
                                          QCoreApplication::applicationDirPath() + QStringLiteral("/../program")) +
                     QLatin1Char('/'));
}

ShippedProgramFolder::~ShippedProgramFolder()
{
    setProgramFolder(m_saved);
}

std::string shownPreviewButtons(const QWidget &preview)
{
    QStringList shown;
    // Only visible actions that are not separators and have an object name count; with no toolbar
    // the text is empty.
    if (const auto *bar = preview.findChild<QToolBar *>())
        for (const QAction *action : bar->actions())
            if (action->isVisible() && !action->isSeparator() && !action->objectName().isEmpty())
                shown << action->objectName();
    return shown.join(QLatin1Char(' ')).toStdString();
}

std::string expectedPreviewButtons(PreviewPageSetup pageSetup)
{
    QStringList buttons{QStringLiteral("zoomIn"),    QStringLiteral("zoomOut"),      QStringLiteral("zoomFit"),
                        QStringLiteral("firstPage"), QStringLiteral("previousPage"), QStringLiteral("nextPage"),
                        QStringLiteral("lastPage")};
    if (pageSetup == PreviewPageSetup::Offered) buttons << QStringLiteral("pageSetup");
    buttons << QStringLiteral("print") << QStringLiteral("exportPdf") << QStringLiteral("closePreview");
    return buttons.join(QLatin1Char(' ')).toStdString();
}
