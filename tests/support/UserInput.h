#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

#include <gtest/gtest.h>

class DataGrid;
class QAction;
class QWidget;

// A click as a user makes it: a mouse press and a release at the centre of `control`, delivered through the
// window system (the control's window is shown first). A modal box that comes up on the press keeps the
// release from the control, and the click never happens.
void userClick(QWidget *control);
// The button `name` of `window` clicked as above; fails when the window has no such button or the user could not
// click it (disabled or hidden).
void clickButton(QWidget &window, const QString &name);
void clickButton(QWidget &window, const char *name);
// The item `item` of the pop-up menu that the button `name` of `window` opens, clicked as a user picks it (the menu
// may run a loop of its own, as a tool button's does); fails when no menu came up.
void pickMenuItem(QWidget &window, const char *name, QAction *item);
// Rows of a list grid clicked as a user picks them: a click on the first, Ctrl+clicks on the others (rows in the
// order the grid shows them).
void clickGridRows(DataGrid *grid, const QList<int> &rows);
// Keys typed into the widget that has the focus, as a keyboard sends them; "\n" is Enter.
void typeIntoFocus(const QString &text);
// One key that types no character (a function key, Esc) pressed into the widget that has the focus.
void pressIntoFocus(Qt::Key key);

// Runs `whileOpen` once the modal box or pop-up that `action` opens is up, then closes it; returns the class
// name of what came up ("" when nothing did).
QString closeWhatOpens(const std::function<void()> &action, const std::function<void(QWidget *)> &whileOpen = {});

// Runs `act` on the next modal dialog that comes up (looked for after every round of events), then rejects it if
// it is still open. A look that found no dialog by the end of its test fails that test.
void whenOpen(std::function<void(QDialog &)> act);
// The same for a dialog of class T; a modal dialog of another class fails the test.
template <typename T> void whenOpen(std::function<void(T &)> act)
{
    whenOpen([act = std::move(act)](QDialog &dialog) {
        T *typed = qobject_cast<T *>(&dialog);
        ASSERT_NE(typed, nullptr) << "another dialog came up: " << dialog.metaObject()->className();
        act(*typed);
    });
}
// Ends the looks of whenOpen that are still waiting; returns how many there were (the test runner's check).
int endWaitingLooks();

class QComboBox;
class QTableView;
// A click on the cell at `row`, `column` of `table` (scrolled into view first), where the user clicks it.
void clickCell(QTableView *table, int row, int column);
// The item `text` of a drop-down list chosen as a user chooses it: a click opens the list, a click on the item
// takes it. Fails when the list has no such item or did not open.
void chooseListItem(QComboBox *list, const QString &text);
