#pragma once

#include "foundation/windows/lists/ListEditorSpec.h"

#include <QDialog>
#include <QHash>
#include <QList>

class DataGrid;
class QAbstractButton;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;
class SqlListModel;
class Tdata;

// The one list-editor window: a toolbar, entry boxes tied to the list's columns by name, and a read-only list,
// all built from a ListEditorSpec. Each toolbar button calls the hook of its action; choosing a row copies the
// row into the boxes. Windows add what is their own (extra controls, the hooks' work) in a subclass.
class ListEditor : public QDialog {
    Q_OBJECT
  public:
    ListEditor(Tdata &data, const ListEditorSpec &spec, SqlListModel *list, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QAbstractButton *button(ListAction action) const;
    QAbstractButton *button(const QString &objectName) const;
    // The box of a list column; null when the descriptor has none.
    QWidget *box(const QString &column) const { return m_boxes.value(column); }
    QLineEdit *edit(const QString &column) const;
    QComboBox *choice(const QString &column) const;

  protected:
    // The hooks of the toolbar's actions (Close closes the window).
    virtual void newEntry() {}
    virtual void saveEntry() {}
    virtual void deleteEntry() {}
    virtual void searchList() {}
    virtual void sortList() {}
    virtual void printList() {}
    virtual void importData() {}
    virtual void exportList() {}
    virtual void changeEntry() {}
    virtual void refreshList() {}
    virtual void cancelEntry() {}
    // A row was chosen (clicked or made current): by default its columns are copied into the boxes.
    virtual void rowChosen(int row) { fillBoxes(row); }
    // The user changed a box (not the editor filling or emptying it).
    virtual void boxEdited(const QString &column) { Q_UNUSED(column) }

    // Copies the row's columns into the boxes, trimmed; a drop-down list takes the matching choice or none.
    void fillBoxes(int row);
    // Enables and empties the boxes (true) or disables them (false).
    void setBoxesState(bool enabled);
    QString boxText(const QString &column) const;
    QStringList boxTexts() const; // in box order
    QWidget *firstBox() const { return m_order.value(0); }
    // The current row of the list; -1 when none.
    int currentRow() const;
    // A column of the list's current row, trimmed; empty when no row.
    QString currentValue(const QString &column) const;
    // Adds a control at the end of the toolbar.
    void addToToolbar(QWidget *widget);
    // Adds a panel between the entry boxes and the list.
    void addAboveList(QWidget *panel);
    QGridLayout *entryLayout() const { return m_entryLayout; }
    QWidget *entryPanel() const { return m_entryPanel; }

    Tdata &m_data;
    SqlListModel *m_list;

  private:
    QAbstractButton *makeButton(const ListEditorButton &spec);
    void buildEntryPanel(const ListEditorSpec &spec);
    QWidget *makeBox(const ListEditorBox &spec, bool enterMovesOn);
    void run(ListAction action);

    DataGrid *m_grid;
    QVBoxLayout *m_layout;
    QHBoxLayout *m_toolbar;
    QGridLayout *m_entryLayout = nullptr;
    QWidget *m_entryPanel = nullptr;
    QHash<QString, QWidget *> m_boxes; // by list column
    QList<QWidget *> m_order;          // in the descriptor's order
    QHash<ListAction, QAbstractButton *> m_actions;
    bool m_filling = false;
};
