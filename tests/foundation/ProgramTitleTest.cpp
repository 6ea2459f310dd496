#include "foundation/windows/main/ApplicationStart.h"
#include "foundation/windows/main/HintBalloon.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

// The program's title is what the hint balloons are titled with, and no window title gets it appended: Qt appends
// only a display name, which the title never fixes.
TEST(ProgramTitle, HintsReadItAndWindowTitlesStayAsGiven)
{
    const QString before = QCoreApplication::applicationName();
    setProgramTitle(QStringLiteral("Qorvel进销存"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("数据库备份"));
    window.setToolTip(QStringLiteral("刷新记录"));
    foundation::HintBalloon hint;
    window.installEventFilter(&hint);
    window.show();
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), window.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&window, &event);
    EXPECT_EQ(QToolTip::text(),
              foundation::HintBalloon::balloonText(QStringLiteral("Qorvel进销存"), QStringLiteral("刷新记录")));
    QToolTip::hideText();

    // the display name follows the name: none of its own was fixed
    QCoreApplication::setApplicationName(QStringLiteral("另一个"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("另一个"));
    QCoreApplication::setApplicationName(before);
}
