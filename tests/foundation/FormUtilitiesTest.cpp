/*
 * Tests form helpers on plain QWidget trees. SetFormEditsState mode 0 disables line edits and
 * greys them. Mode 1 enables and whitens them and clears all but the name-kept boxes. Mode 2
 * enables them without clearing. Read-only boxes keep their own colour. Further tests cover
 * fitBoxToText's width bounds, CloseFormQueries emptying every SqlListModel under a window, the
 * combo fillers, and the WaitBox text. addEdit seeds each box with a known old text so that
 * clearing is visible.
 */
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/WaitBox.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QLineEdit *addEdit(QWidget *form, const QString &name)
{
    // The fixed old text lets a test tell whether a mode cleared the box.
    auto *edit = new QLineEdit(QStringLiteral("旧值"), form);
    edit->setObjectName(name);
    return edit;
}

QStringList items(const QComboBox &combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

} // namespace

TEST(SetFormEditsState, ReadOnlyBoxesKeepTheirLookWhileEditing)
{
    QWidget form;
    QLineEdit *typed = addEdit(&form, QStringLiteral("Edit1"));
    QLineEdit *shown = addEdit(&form, QStringLiteral("Edit2"));
    showAsReadOnly(shown);
    // showAsReadOnly gives Base the Window colour; that colour is recorded to check it survives
    // both editing modes.
    const QColor readOnly = shown->palette().color(QPalette::Window);
    EXPECT_EQ(shown->palette().color(QPalette::Base), readOnly);
    // Both editing modes must paint editable boxes white but leave the read-only box's colour and
    // read-only flag alone.
    for (int mode : {1, 2}) {
        SetFormEditsState(&form, mode);
        EXPECT_EQ(typed->palette().color(QPalette::Base), QColor(Qt::white)) << mode;
        EXPECT_EQ(shown->palette().color(QPalette::Base), readOnly) << mode;
        EXPECT_TRUE(shown->isReadOnly());
    }
}

TEST(FitBoxToText, WidensToTheTextOrTheGivenCharacters)
{
    QLineEdit box;
    fitBoxToText(&box, 10);
    // Width for ten characters on an empty box, checked against the advance of ten CJK characters.
    const int tenCharacters = box.minimumWidth();
    EXPECT_GE(tenCharacters, box.fontMetrics().horizontalAdvance(QString(10, QChar(0x4E2D))));
    box.setText(QString(30, QChar(0x4E2D)));
    fitBoxToText(&box, 10);
    // With 30 characters the text, not the given 10, sets the width, and some margin is added
    // beyond the text's advance.
    EXPECT_GT(box.minimumWidth(), box.fontMetrics().horizontalAdvance(box.text()));
    box.setText(QString(200, QChar(0x4E2D)));
    fitBoxToText(&box, 10);
    // 200 characters would exceed 640, so the width is capped there.
    EXPECT_EQ(box.minimumWidth(), 640) << "a long text scrolls rather than widen the window past the screen";
}

TEST(SetFormEditsState, NameRuleKeepsCodesWhenANewRecordStarts)
{
    QWidget form;
    auto *panel = new QWidget(&form); // boxes on a panel belong to the window too
    QLineEdit *keepsByPrefix = addEdit(panel, QStringLiteral("NoCedit2"));
    QLineEdit *cleared = addEdit(&form, QStringLiteral("BEdit2"));
    // BEdit1 is kept while BEdit2 is cleared, so the keep rule is not a bare prefix match on their
    // shared start.
    QLineEdit *keepsByName = addEdit(&form, QStringLiteral("BEdit1"));
    // The spin box shows that other widget types are left alone: it keeps value 5 and stays
    // enabled in mode 0.
    auto *spin = new QSpinBox(&form);
    spin->setValue(5);

    SetFormEditsState(&form, 1);
    EXPECT_EQ(keepsByPrefix->text(), QStringLiteral("旧值"));
    EXPECT_EQ(keepsByName->text(), QStringLiteral("旧值"));
    EXPECT_TRUE(cleared->text().isEmpty());
    EXPECT_EQ(spin->value(), 5);
    for (QLineEdit *e : {keepsByPrefix, cleared, keepsByName}) {
        EXPECT_TRUE(e->isEnabled());
        EXPECT_EQ(e->palette().color(QPalette::Base), QColor(Qt::white));
    }

    SetFormEditsState(&form, 0);
    for (QLineEdit *e : {keepsByPrefix, cleared, keepsByName}) {
        EXPECT_FALSE(e->isEnabled());
        EXPECT_EQ(e->palette().color(QPalette::Base), QColor(0xDD, 0xDD, 0xDD));
    }
    EXPECT_TRUE(spin->isEnabled());

    keepsByPrefix->setText(QStringLiteral("新值"));
    cleared->setText(QStringLiteral("新值"));
    // Mode 2 re-enables boxes disabled by mode 0 and keeps the text typed since.
    SetFormEditsState(&form, 2);
    EXPECT_EQ(cleared->text(), QStringLiteral("新值"));
    EXPECT_TRUE(cleared->isEnabled());
}

TEST(CloseFormQueries, ClearsEveryListTheWindowOwns)
{
    TestDatabase db;
    db.addOperator(QStringLiteral("001"), QStringLiteral("张"));
    QWidget form;
    auto *direct = new SqlListModel(&form);
    // Parented under a child widget, so CloseFormQueries must search the whole tree, not only
    // direct children.
    auto *nested = new SqlListModel(new QWidget(&form));
    for (SqlListModel *m : {direct, nested})
        ASSERT_TRUE(m->load(db.data(), QStringLiteral("select 工号 from 权限密码")).ok());
    // Ensures there are rows for the clearing to remove.
    ASSERT_GT(direct->rowCount(), 0);
    CloseFormQueries(&form);
    EXPECT_EQ(direct->rowCount(), 0);
    EXPECT_EQ(nested->rowCount(), 0);
}

TEST(ComboFillers, SitesHandlersAndLocations)
{
    TestDatabase db;
    QComboBox combo;
    combo.addItem(QStringLiteral("已有"));
    // FillSiteCombo appends after the item already present rather than replacing it.
    ASSERT_TRUE(FillSiteCombo(db.data(), &combo).ok());
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("已有"), QStringLiteral("所有站点")}));

    QComboBox empty;
    ASSERT_TRUE(FillSiteCombo(db.data(), &empty).ok());
    EXPECT_EQ(items(empty), QStringList{QStringLiteral("所有站点")});

    db.exec(QStringLiteral("insert into 经手人(经手人) values ('张三'), ('阿强'), (''), ('王五')"));
    // This call replaces the combo's earlier items. The result drops the empty name and comes back
    // in an order other than insertion.
    ASSERT_TRUE(FillComboByKind(db.data(), MoneyList::Handlers, &combo).ok());
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("阿强"), QStringLiteral("王五"), QStringLiteral("张三")}))
        << "the empty handler is skipped, the rest listed";
    db.exec(QStringLiteral("delete from 经手人 where 经手人=''"));
    // Filling again after deleting the empty row gives the same three, so repeated fills do not
    // accumulate items.
    ASSERT_TRUE(FillComboByKind(db.data(), MoneyList::Handlers, &combo).ok());
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("阿强"), QStringLiteral("王五"), QStringLiteral("张三")}));

    db.exec(QStringLiteral("insert into 货位(货位名称) values ('二号库'), ('一号库')"));
    // AddComboItemsByKind appends after the three handlers, hence mid(3).
    ASSERT_TRUE(AddComboItemsByKind(db.data(), AddedList::Locations, &combo).ok());
    EXPECT_EQ(items(combo).mid(3), (QStringList{QStringLiteral("二号库"), QStringLiteral("一号库")}));

    const int before = combo.count();
    // An unknown kind value fails and leaves the combo's items untouched.
    EXPECT_FALSE(FillComboByKind(db.data(), MoneyList(9), &combo).ok());
    EXPECT_EQ(combo.count(), before);
}

TEST(WaitBox, ShowsTheWaitText)
{
    foundation::WaitBox box;
    // After popUp the box must be visible and frameless.
    box.popUp();
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    auto *text = box.findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("正在处理数据 请稍后......"));
}
