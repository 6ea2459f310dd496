// Mouse clicks through the window system, so a modal box or pop-up stands between a press and its release as it
// does for a user.
#define QTEST_QPA_MOUSE_HANDLING
#include "tests/support/UserInput.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// The window a user works in is the active one: it gets the keys, and a click activates it.
void activate(QWidget *top)
{
    if (QApplication::activeWindow() == top) return;
    top->activateWindow();
    QCoreApplication::processEvents();
}

// The widget the keys go to: the focus of the active window, or of the one shown window that holds a focus.
QWidget *keyTarget()
{
    if (QWidget *focus = QApplication::focusWidget()) return focus;
    QWidget *only = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->focusWidget()) continue;
        if (only) return nullptr;
        only = w;
    }
    if (!only) return nullptr;
    activate(only);
    return only->focusWidget();
}
} // namespace

namespace {
void clickAt(QWidget *control, const QPoint &local)
{
    ASSERT_NE(control, nullptr);
    QWidget *top = control->window();
    if (!top->isVisible()) top->show();
    ASSERT_NE(top->windowHandle(), nullptr);
    activate(top);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, local));
}

// Where a user clicks a button: a check or radio box on its box (its centre may lie right of its text).
QPoint clickPoint(QAbstractButton *button)
{
    const bool check = qobject_cast<QCheckBox *>(button) != nullptr;
    if (!check && !qobject_cast<QRadioButton *>(button)) return button->rect().center();
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()
        ->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button)
        .center();
}
} // namespace

void userClick(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    clickAt(control, control->rect().center());
}

void clickGridRows(DataGrid *grid, const QList<int> &rows)
{
    ASSERT_NE(grid, nullptr);
    QTableView *view = grid->view();
    QWidget *top = view->window();
    if (!top->isVisible()) top->show();
    activate(top);
    for (int i = 0; i < rows.size(); ++i) {
        const QModelIndex cell = view->model()->index(rows[i], 0);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          view->visualRect(cell).center());
    }
}

void clickButton(QWidget &window, const QString &name)
{
    auto *b = window.findChild<QAbstractButton *>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    if (!b->window()->isVisible()) b->window()->show();
    ASSERT_TRUE(b->isVisible()) << name.toStdString() << " is hidden";
    ASSERT_TRUE(b->isEnabled()) << name.toStdString() << " is disabled";
    clickAt(b, clickPoint(b));
}

void clickButton(QWidget &window, const char *name)
{
    clickButton(window, QString::fromLatin1(name));
}

void pickMenuItem(QWidget &window, const char *name, QAction *item)
{
    ASSERT_NE(item, nullptr) << "no menu item to pick";
    enum class Look { Waiting, Picked, Over };
    auto state = std::make_shared<Look>(Look::Waiting);
    const auto pick = [state, item] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return false;
        *state = Look::Picked;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        return true;
    };
    // a menu with a loop of its own is picked from inside that loop, after every round of events until it is up
    auto look = std::make_shared<std::function<void()>>();
    *look = [state, look, pick] {
        if (*state == Look::Waiting && !pick()) QTimer::singleShot(0, qApp, *look);
    };
    QTimer::singleShot(0, qApp, *look);
    clickButton(window, name);
    if (*state == Look::Waiting) pick(); // a menu shown without a loop of its own is up now
    const bool picked = *state == Look::Picked;
    *state = Look::Over;
    *look = nullptr;
    ASSERT_TRUE(picked) << name << " opened no menu";
}

void typeIntoFocus(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *focus = keyTarget();
        ASSERT_NE(focus, nullptr) << "no widget has the focus for " << QString(ch).toStdString();
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(focus, Qt::Key_Return);
        else if (ch.unicode() < 0x80)
            QTest::keyClick(focus, char(ch.unicode()));
        else // a Chinese character, as an input method delivers it
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void pressIntoFocus(Qt::Key key)
{
    QWidget *focus = keyTarget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus for the key " << key;
    QTest::keyClick(focus, key);
}

namespace {
QSet<QWidget *> shownTopLevels()
{
    QSet<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    return shown;
}
} // namespace

QString closeWhatOpens(const std::function<void()> &action, const std::function<void(QWidget *)> &whileOpen)
{
    auto seen = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    // looks again after every round of events until the box is up or the action has returned
    auto look = std::make_shared<std::function<void()>>();
    *look = [seen, done, look, whileOpen] {
        if (*done) return;
        QWidget *up = QApplication::activePopupWidget();
        if (!up) up = QApplication::activeModalWidget();
        if (!up) return QTimer::singleShot(0, qApp, *look);
        *seen = QString::fromLatin1(up->metaObject()->className());
        if (whileOpen) whileOpen(up);
        up->close();
        if (auto *dialog = qobject_cast<QDialog *>(up)) dialog->reject();
    };
    const QSet<QWidget *> before = shownTopLevels();
    QTimer::singleShot(0, qApp, *look);
    action();
    *done = true;
    if (seen->isEmpty())
        for (QWidget *w : shownTopLevels())
            if (!before.contains(w)) {
                *seen = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
    *look = nullptr;
    return *seen;
}

namespace {
// Each look of whenOpen still waiting for its dialog.
std::vector<std::shared_ptr<bool>> &waitingLooks()
{
    static std::vector<std::shared_ptr<bool>> looks;
    return looks;
}
} // namespace

void whenOpen(std::function<void(QDialog &)> act)
{
    auto waiting = std::make_shared<bool>(true);
    waitingLooks().push_back(waiting);
    auto look = std::make_shared<std::function<void()>>();
    *look = [waiting, look, act = std::move(act)] {
        if (!*waiting) return void(*look = nullptr);
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) return QTimer::singleShot(0, qApp, *look);
        *waiting = false;
        std::erase(waitingLooks(), waiting);
        *look = nullptr;
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();
    };
    QTimer::singleShot(0, qApp, *look);
}

int endWaitingLooks()
{
    const int count = int(waitingLooks().size());
    for (const std::shared_ptr<bool> &waiting : waitingLooks())
        *waiting = false;
    waitingLooks().clear();
    return count;
}

void clickCell(QTableView *table, int row, int column)
{
    ASSERT_NE(table, nullptr);
    const QModelIndex cell = table->model()->index(row, column);
    ASSERT_TRUE(cell.isValid()) << "no cell " << row << "," << column;
    table->scrollTo(cell);
    clickAt(table->viewport(), table->visualRect(cell).center());
}

void chooseListItem(QComboBox *list, const QString &text)
{
    ASSERT_NE(list, nullptr);
    const int at = list->findText(text);
    ASSERT_GE(at, 0) << list->objectName().toStdString() << " has no " << text.toStdString();
    QWidget *top = list->window();
    if (!top->isVisible()) top->show();
    QCoreApplication::processEvents();
    // on the arrow, where an editable list opens too
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    clickAt(list, list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, list).center());
    QAbstractItemView *items = list->view();
    ASSERT_TRUE(items->isVisible()) << list->objectName().toStdString() << " did not open";
    const QModelIndex item = items->model()->index(at, list->modelColumn(), list->rootModelIndex());
    items->scrollTo(item);
    // the pointer moves over the list first: a release where the opening press was is not a choice
    for (const QPoint &corner : {items->viewport()->rect().topLeft(), items->viewport()->rect().bottomRight()})
        QTest::mouseMove(items->viewport(), corner);
    QTest::mouseMove(items->viewport(), items->visualRect(item).center());
    clickAt(items->viewport(), items->visualRect(item).center());
}
