/*
 * Tests the message box factories and the Chinese Qt translation. Question boxes get Yes and No,
 * the chosen default, No on Escape, and a warning icon when asked. Titles are kept as given, and
 * boxes are made wide enough to show them. installChineseQtTexts switches translations and locale
 * until the test removes them again.
 */
#include "foundation/windows/dialogs/MessageBoxes.h"
#include "foundation/windows/main/ApplicationStart.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

TEST(MessageBoxes, QuestionsDefaultToYesUnlessTheCallerAsksForNo)
{
    const struct {
        bool defaultNo;
        QMessageBox::StandardButton expected;
    } cases[] = {{false, QMessageBox::Yes}, {true, QMessageBox::No}};
    for (const auto &c : cases) {
        std::unique_ptr<QMessageBox> box(
            makeQuestionBox(nullptr, QStringLiteral("系统提示"), QStringLiteral("是否保存此客户？"), c.defaultNo));
        EXPECT_EQ(box->defaultButton(), box->button(c.expected)) << c.defaultNo;
        // Yes stands first, so Enter and the first button agree
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
    }
}

TEST(MessageBoxes, AWarningQuestionCarriesTheWarningIcon)
{
    std::unique_ptr<QMessageBox> box(makeQuestionBox(nullptr, QStringLiteral("警告"),
                                                     QStringLiteral("现在备份套账:[ 演示账套 ] 数据吗？"), false,
                                                     QMessageBox::Warning));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
}

TEST(MessageBoxes, ShowTheTitleAsGivenAndAreWideEnoughForIt)
{
    const QString titles[] = {QStringLiteral("删除提示"), QStringLiteral("操作提示"),
                              QStringLiteral("慎重:请确认是否要初始化系统的全部资料")};
    for (const QString &title : titles) {
        std::unique_ptr<QMessageBox> box(
            makeMessageBox(nullptr, QMessageBox::Information, title, QStringLiteral("删除成功！")));
        // The box is shown so it is laid out and its width is real.
        box->show();
        EXPECT_EQ(box->windowTitle(), title);
        const int titleWidth = QFontMetrics(box->font()).horizontalAdvance(title);
        // the frame shows the title beside its icon and buttons: the box leaves room for both
        EXPECT_GE(box->width(), titleWidth + 150) << title.toStdString();
        EXPECT_GE(box->width(), 280);
        box->close();
    }
}

TEST(QtTexts, ChineseTranslationIsInstalled)
{
    // The locale is saved here and restored at the end, and the translator is removed and deleted,
    // so later tests see untranslated texts.
    const QLocale before;
    QTranslator *translator = installChineseQtTexts();
    ASSERT_NE(translator, nullptr) << "qtbase_zh_CN is installed with Qt's translations";
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    {
        std::unique_ptr<QMessageBox> box(
            makeQuestionBox(nullptr, QStringLiteral("商品增加"), QStringLiteral("增加商品吗？"), false));
        EXPECT_FALSE(box->button(QMessageBox::Yes)->text().contains(QStringLiteral("Yes")));
    }
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(before);
}
