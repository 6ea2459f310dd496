/*
 * Builds the list-editor dialog from a ListEditorSpec and routes its events. Toolbar and
 * entry-panel buttons go through run to the virtual hooks a subclass overrides. Grid row changes
 * and clicks go to rowChosen, which by default copies the row into the boxes. Boxes are kept
 * twice: by list column in m_boxes for lookups, and in spec order in m_order for walking them.
 * m_filling is raised while the editor itself writes into the boxes, so the change signals this
 * causes never reach boxEdited.
 */
#include "foundation/windows/lists/ListEditor.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ListEditorButton listButton(ListAction action, const QString &objectName)
{
    // The captions are indexed by the ListAction's value, so their order must follow the enum's;
    // Custom, the last, gets an empty caption.
    static const char *const captions[] = {"关闭", "新增", "保存", "删除", "查询", "排序", "打印",
                                           "导入", "导出", "修改", "刷新", "取消", ""};
    return {objectName, QString::fromUtf8(captions[static_cast<int>(action)]), action};
}

ListEditor::ListEditor(Tdata &data, const ListEditorSpec &spec, SqlListModel *list, QWidget *parent)
    : QDialog(parent), m_data(data), m_list(list), m_grid(new DataGrid(this)), m_layout(new QVBoxLayout(this)),
      m_toolbar(new QHBoxLayout)
{
    // The editor takes ownership of the list only when it has no parent, so a list already owned
    // elsewhere is not deleted with the dialog.
    if (!list->parent()) list->setParent(this);
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    for (const ListEditorButton &b : spec.buttons)
        m_toolbar->addWidget(makeButton(b));
    // The stretch stays last because addToToolbar inserts before it, which keeps every button
    // packed to the left.
    m_toolbar->addStretch();
    m_layout->addLayout(m_toolbar);
    m_grid->setObjectName(spec.gridName);
    m_grid->setModel(list);
    // Without boxes m_entryPanel stays null, and both layout branches below skip it.
    if (!spec.boxes.isEmpty()) buildEntryPanel(spec);
    // Beside: the list and the framed panel share one row, the list taking the spare width;
    // otherwise the panel sits above the list, which takes the spare height.
    if (spec.entryBeside) {
        auto *body = new QHBoxLayout;
        body->addWidget(m_grid, 1);
        if (m_entryPanel) body->addWidget(m_entryPanel);
        m_layout->addLayout(body, 1);
    } else {
        if (m_entryPanel) m_layout->addWidget(m_entryPanel);
        m_layout->addWidget(m_grid, 1);
    }
    connect(m_grid, &DataGrid::currentRowChanged, this, [this](int row) {
        // A row of -1, as when nothing is current, is not passed on.
        if (row >= 0) rowChosen(row);
    });
    // A click on the row already current chooses it again (after the boxes were emptied).
    connect(m_grid->view(), &QTableView::clicked, this, [this] {
        if (currentRow() >= 0) rowChosen(currentRow());
    });
    if (!spec.countFooter.isEmpty()) m_grid->setFooter(spec.countFooter, DataGrid::FooterKind::Count);
    // Hidden columns are looked up by name after every reset of the list, so the hiding follows
    // each column to whatever index it has after a reload.
    connect(list, &QAbstractItemModel::modelReset, this, [this, hidden = spec.hiddenColumns] {
        for (const QString &column : hidden)
            m_grid->view()->setColumnHidden(m_list->columnIndex(column), true);
    });
    // Custom is the spec's default and means a double click does nothing.
    if (spec.doubleClick != ListAction::Custom)
        connect(m_grid, &DataGrid::rowDoubleClicked, this, [this, a = spec.doubleClick] { run(a); });
}

QAbstractButton *ListEditor::makeButton(const ListEditorButton &spec)
{
    auto *button = new QToolButton(this);
    button->setObjectName(spec.objectName);
    button->setText(spec.caption);
    button->setToolTip(spec.hint);
    // Custom buttons get no click handler and are not listed under an action; the window wires
    // them itself and finds them by objectName.
    if (spec.action == ListAction::Custom) return button;
    // With two buttons for one action, both run it, but button(action) returns the first one made,
    // the toolbar's before the entry panel's.
    if (!m_actions.contains(spec.action)) m_actions.insert(spec.action, button);
    connect(button, &QToolButton::clicked, this, [this, a = spec.action] { run(a); });
    return button;
}

void ListEditor::buildEntryPanel(const ListEditorSpec &spec)
{
    QWidget *panel = spec.entryBeside ? new QGroupBox(this) : new QWidget(this);
    m_entryPanel = panel;
    panel->setObjectName(spec.panelName);
    m_entryLayout = new QGridLayout(panel);
    if (!spec.entryBeside) m_entryLayout->setContentsMargins(0, 0, 0, 0);
    // cell counts only shown boxes; e.g. with boxesPerRow 3, the fifth shown box (cell 4) goes to
    // grid row 1, with its label in column 2 and the box in column 3.
    int cell = 0;
    for (const ListEditorBox &b : spec.boxes) {
        QWidget *box = makeBox(b, spec.enterMovesOn);
        box->setParent(panel);
        m_boxes.insert(b.column, box);
        m_order << box;
        // A box without a caption takes no cell but stays in m_boxes and m_order, so it is still
        // filled on a row choice and counted in boxTexts.
        if (b.caption.isEmpty()) {
            box->hide();
            continue;
        }
        const int row = cell / spec.boxesPerRow, column = (cell % spec.boxesPerRow) * 2;
        m_entryLayout->addWidget(new QLabel(b.caption, panel), row, column);
        m_entryLayout->addWidget(box, row, column + 1);
        ++cell;
    }
    if (!spec.entryButtons.isEmpty()) {
        auto *buttons = new QHBoxLayout;
        for (const ListEditorButton &b : spec.entryButtons) {
            QAbstractButton *button = makeButton(b);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            buttons->addWidget(button);
        }
        // The button row goes below the last box row and spans every label and box column.
        m_entryLayout->addLayout(buttons, m_entryLayout->rowCount(), 0, 1, 2 * spec.boxesPerRow);
    }
    if (spec.entryBeside) m_entryLayout->setRowStretch(m_entryLayout->rowCount(), 1); // boxes at the top
}

QWidget *ListEditor::makeBox(const ListEditorBox &spec, bool enterMovesOn)
{
    // Boxes are made without a parent; buildEntryPanel gives them the panel.
    QWidget *box;
    if (spec.choices.isEmpty()) {
        auto *edit = new QLineEdit;
        edit->setReadOnly(spec.readOnly);
        connect(edit, &QLineEdit::textChanged, this, [this, c = spec.column] {
            // textChanged also fires for setText and clear, so the guard keeps the editor's own
            // filling from counting as a user edit.
            if (!m_filling) boxEdited(c);
        });
        // enterSaves wins over the spec-wide enterMovesOn for this box.
        if (spec.enterSaves)
            connect(edit, &QLineEdit::returnPressed, this, &ListEditor::saveEntry);
        else if (enterMovesOn)
            connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        box = edit;
    } else {
        auto *combo = new QComboBox;
        combo->addItems(spec.choices);
        // The drop-down starts with no choice shown rather than its first item.
        combo->setCurrentIndex(-1);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, c = spec.column] {
            if (!m_filling) boxEdited(c);
        });
        box = combo;
    }
    box->setObjectName(spec.objectName);
    box->setToolTip(spec.hint);
    return box;
}

void ListEditor::run(ListAction action)
{
    switch (action) {
    case ListAction::Close:
        // Close rejects the dialog; each other action calls its hook, which does nothing unless a
        // subclass overrides it.
        return reject();
    case ListAction::New:
        return newEntry();
    case ListAction::Save:
        return saveEntry();
    case ListAction::Delete:
        return deleteEntry();
    case ListAction::Search:
        return searchList();
    case ListAction::Sort:
        return sortList();
    case ListAction::Print:
        return printList();
    case ListAction::Import:
        return importData();
    case ListAction::Export:
        return exportList();
    case ListAction::Change:
        return changeEntry();
    case ListAction::Refresh:
        return refreshList();
    case ListAction::Cancel:
        return cancelEntry();
    case ListAction::Custom:
        return;
    }
}

QAbstractButton *ListEditor::button(ListAction action) const
{
    return m_actions.value(action);
}

QAbstractButton *ListEditor::button(const QString &objectName) const
{
    // Searches all descendants, so it also finds Custom buttons, which button(action) never
    // returns.
    return findChild<QAbstractButton *>(objectName);
}

QLineEdit *ListEditor::edit(const QString &column) const
{
    return qobject_cast<QLineEdit *>(box(column));
}

QComboBox *ListEditor::choice(const QString &column) const
{
    return qobject_cast<QComboBox *>(box(column));
}

void ListEditor::fillBoxes(int row)
{
    // Rows outside the list are ignored, leaving the boxes as they were.
    if (row < 0 || row >= m_list->rowCount()) return;
    m_filling = true;
    // Walks m_boxes, so every tied box is filled, hidden ones included, in the hash's order.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const QString value = m_list->valueAt(row, it.key()).toString().trimmed();
        if (auto *edit = qobject_cast<QLineEdit *>(it.value())) edit->setText(value);
        // findText gives -1 for a value not among the choices, which leaves the drop-down with no
        // choice.
        if (auto *combo = qobject_cast<QComboBox *>(it.value())) combo->setCurrentIndex(combo->findText(value));
    }
    m_filling = false;
}

void ListEditor::setBoxesState(bool enabled)
{
    m_filling = true;
    for (QWidget *box : std::as_const(m_order)) {
        box->setEnabled(enabled);
        // Disabling keeps what the boxes show; only enabling empties them.
        if (!enabled) continue;
        if (auto *edit = qobject_cast<QLineEdit *>(box)) edit->clear();
        if (auto *combo = qobject_cast<QComboBox *>(box)) combo->setCurrentIndex(-1);
    }
    m_filling = false;
}

QString ListEditor::boxText(const QString &column) const
{
    if (QLineEdit *e = edit(column)) return e->text();
    if (QComboBox *c = choice(column)) return c->currentText();
    // A column without a box gives an empty text.
    return {};
}

QStringList ListEditor::boxTexts() const
{
    QStringList texts;
    for (QWidget *box : m_order) {
        // makeBox makes only edits and drop-downs, so each box, hidden ones included, adds exactly
        // one text.
        if (auto *edit = qobject_cast<QLineEdit *>(box)) texts << edit->text();
        if (auto *combo = qobject_cast<QComboBox *>(box)) texts << combo->currentText();
    }
    return texts;
}

int ListEditor::currentRow() const
{
    return m_grid->currentRow();
}

QString ListEditor::currentValue(const QString &column) const
{
    const int row = currentRow();
    return row < 0 ? QString() : m_list->valueAt(row, column).toString().trimmed();
}

void ListEditor::addToToolbar(QWidget *widget)
{
    // count() - 1 is the stretch added in the constructor; with no buttons that is index 0.
    m_toolbar->insertWidget(m_toolbar->count() - 1, widget); // before the stretch
}

void ListEditor::addAboveList(QWidget *panel)
{
    // The panel is inserted at the list's index in the outer layout, which puts it right above the
    // list when the entry panel sits above it.
    m_layout->insertWidget(m_layout->indexOf(m_grid), panel);
}
