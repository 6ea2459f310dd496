#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a toolbar button of a list editor does; Custom buttons are wired by the window itself.
enum class ListAction {
    Close,
    New,
    Save,
    Delete,
    Search,
    Sort,
    Print,
    Import,
    Export,
    Change,
    Refresh,
    Cancel,
    Custom
};

struct ListEditorButton {
    QString objectName;
    QString caption;
    ListAction action;
    QString hint = {};
};

// One entry box, tied to the list column it shows by that column's name.
struct ListEditorBox {
    QString objectName;       // "Edit1", "ComboBox1"
    QString caption;          // the label before it; empty: a hidden box
    QString column;           // the list column a row click copies into it
    QStringList choices = {}; // not empty: a drop-down list of these instead of an edit box
    QString hint = {};
    bool readOnly = false;
    bool enterSaves = false; // Enter in this box acts as 保存
};

// One list editor window: a toolbar, entry boxes tied to list columns, and the list.
struct ListEditorSpec {
    QString objectName; // the window's
    QString caption;
    QString gridName;                // the list's objectName
    QList<ListEditorButton> buttons; // the toolbar, in order
    QList<ListEditorBox> boxes;      // the entry panel, in order
    QString panelName = {};          // the entry panel's objectName
    int boxesPerRow = 3;
    bool entryBeside = false;                    // the entry panel stands framed right of the list, else above it
    QList<ListEditorButton> entryButtons = {};   // buttons under the boxes, inside the entry panel
    bool enterMovesOn = false;                   // Enter in a box moves the focus to the next one
    ListAction doubleClick = ListAction::Custom; // what a double click on a row does (Custom: nothing)
    QStringList hiddenColumns = {};              // list columns kept out of sight
    QString countFooter = {};                    // the list title whose footer counts the rows
};

// A toolbar button with the editor's usual caption for its action (关闭, 新增, 保存, …).
ListEditorButton listButton(ListAction action, const QString &objectName);
