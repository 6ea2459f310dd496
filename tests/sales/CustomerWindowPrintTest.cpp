/*
 * Runs each customer order and customer return window through new, fill, save, print and design.
 * The test checks that printing leaves a ReportPreview child and that the designer's title names
 * the window's template. Before the loop, the program folder is pointed at the report files:
 * STORELEDGER_PROGRAM_DIR if it is set, otherwise a program folder beside the test binary's
 * parent. After the loop, the saved folder is put back.
 */
#include "tests/sales/CustomerWindowFixture.h"

#include "sales/windows/CustomerOrderForm.h"
#include "sales/windows/CustomerOrderMenuForm.h"
#include "sales/windows/CustomerReturnForm.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "printing/windows/ReportPreview.h"
#include "printing/windows/designer/ReportDesigner.h"

#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

#include <memory>

using CustomerWindowPrint = CustomerWindowFixture;

// 打印 previews the shown document and N1 "设计打印报表" opens the designer on the window's template.
TEST_F(CustomerWindowPrint, EachWindowPrintsAndDesignsItsTemplate)
{
    const QString savedFolder = ProgramFolder();
    // A trailing slash is appended to whichever folder is chosen.
    setProgramFolder(qEnvironmentVariable("STORELEDGER_PROGRAM_DIR",
                                          QCoreApplication::applicationDirPath() + QStringLiteral("/../program")) +
                     QLatin1Char('/'));
    struct Case {
        const char *name;
        std::function<TDocumentEntryForm *()> make;
        const char *templateName;
    };
    // Both order windows name the same template; the return window names its own.
    const Case cases[] = {
        {"CustomerOrderForm", [this] { return new sales::CustomerOrderForm(db.data(), orders); },
         "khspddgl_report_modi_new_1"},
        {"CustomerOrderMenuForm", [this] { return new sales::CustomerOrderMenuForm(db.data(), orders); },
         "khspddgl_report_modi_new_1"},
        {"CustomerReturnForm", [this] { return new sales::CustomerReturnForm(db.data(), engine); },
         "khthgl_report_modi_new_1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The window is owned here and destroyed at the end of each case, before the next window
        // is made.
        std::unique_ptr<TDocumentEntryForm> window(c.make());
        clickButton(*window, "TBO5B");
        fillDocument(*window, 2);
        clickButton(*window, "SBO1BC");
        // The last prompt is streamed on failure, to show why the save left the window editing.
        ASSERT_FALSE(window->isEditing()) << prompts.last().toStdString();
        clickButton(*window, "TBO16C");
        EXPECT_NE(window->findChild<ReportPreview *>(), nullptr) << prompts.last().toStdString();
        auto *design = window->findChild<QToolButton *>("Label33");
        ASSERT_NE(design, nullptr);
        // N1 is searched for in the menu of the Label33 tool button, not in the window.
        QAction *n1 = design->menu()->findChild<QAction *>("N1");
        ASSERT_NE(n1, nullptr);
        EXPECT_EQ(n1->text(), "设计打印报表");
        n1->trigger();
        auto *designer = window->findChild<ReportDesigner *>();
        ASSERT_NE(designer, nullptr) << prompts.last().toStdString();
        EXPECT_TRUE(designer->windowTitle().contains(c.templateName)) << designer->windowTitle().toStdString();
        // Moves the fixed clock on by one between windows, so each document is made at a later
        // clock value.
        clock.advance(1);
    }
    setProgramFolder(savedFolder);
}
