/*
 * Implements the line grid and the delegate that edits its cells. The delegate decides per column
 * whether an editor opens and which kind, checks values as they are committed, and turns commits
 * into the grid's signals. The grid creates each cell's item on first write, keeps column 0
 * numbered, and moves the cursor in the order the columns are shown, skipping hidden ones. Enter
 * is caught by the delegate's event filter while an editor is open and by keyPressEvent otherwise,
 * and both paths end in enterPressed. The unit column commits its digit when the key is released,
 * using m_unitBefore and m_unitRefused, which the delegate reaches as a friend.
 */
#include "foundation/windows/documents/DocumentLineGrid.h"

#include "foundation/logic/text/LineBounds.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

// Editors per column: checked number boxes, a digit for the unit, a calendar for the date. Location cells have no
// editor: the entry window's floating lists fill them.
class LineCellDelegate : public QStyledItemDelegate {
  public:
    // The delegate is parented to the grid, so it is destroyed along with the grid.
    explicit LineCellDelegate(DocumentLineGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = index.column();
        // No editor opens outside editing or in a column that typingAllowed refuses. The index is
        // remembered so that eventFilter knows which cell its editor belongs to.
        if (!m_grid->m_editing || !m_grid->typingAllowed(column)) return nullptr;
        m_index = index;
        if (column == m_grid->m_dateColumn) {
            auto *date = new QDateEdit(parent);
            date->setCalendarPopup(true);
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            return date;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // a quantity, discount or price is never below 0
            static const QRegularExpression number(QStringLiteral("\\d{0,12}(\\.\\d{0,6})?"));
            // A unit is one digit from 1 to 9, so "0" or a second digit cannot be typed.
            static const QRegularExpression unit(QStringLiteral("[1-9]"));
            if (column == DocumentLineGrid::Quantity || column == DocumentLineGrid::Discount ||
                column == DocumentLineGrid::Price)
                line->setValidator(new QRegularExpressionValidator(number, line));
            else if (column == DocumentLineGrid::Unit)
                line->setValidator(new QRegularExpressionValidator(unit, line));
        }
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data().toString();
        if (auto *date = qobject_cast<QDateEdit *>(editor)) {
            const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            // A date that is empty or not in yyyy-MM-dd form opens the calendar on today.
            date->setDate(d.isValid() ? d : QDate::currentDate());
        } else if (auto *line = qobject_cast<QLineEdit *>(editor); line && index.column() == DocumentLineGrid::Unit) {
            line->clear(); // a unit is chosen by its digit
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const int row = index.row();
        if (auto *date = qobject_cast<QDateEdit *>(editor)) {
            model->setData(index, date->date().toString(QStringLiteral("yyyy-MM-dd")));
            return;
        }
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (index.column() == DocumentLineGrid::Unit) {
            // read before storing: storing refreshes the open editor, which empties it
            const QString typed = line ? line->text() : QString();
            if (typed.isEmpty()) return; // nothing typed: the unit stays
            // The previous unit text is saved so that a handler of unitKeyTyped can read it
            // through unitBefore and put it back with refuseUnit.
            m_grid->m_unitBefore = index.data().toString();
            model->setData(index, typed);
            emit m_grid->unitKeyTyped(row, typed.toInt());
            return;
        }
        const QString before = index.data().toString();
        const int column = index.column();
        if (column == DocumentLineGrid::Code) {
            QStyledItemDelegate::setModelData(editor, model, index);
            // left by Tab, a click, a toolbar action or a scan: the line follows its new code at once
            const QString after = index.data().toString().trimmed();
            // Set while committing on Enter, m_enterCommit stops codeLeft from firing, because
            // enterPressed emits codeEntered for that path. A code that is unchanged apart from
            // spaces emits nothing.
            if (!m_enterCommit && after != before.trimmed()) emit m_grid->codeLeft(row, after);
            return;
        }
        const bool amountColumn = column == DocumentLineGrid::Quantity || column == DocumentLineGrid::Discount ||
                                  column == DocumentLineGrid::Price;
        if (amountColumn && line) {
            // out of bounds is refused as typed, never rounded into range (a bar code scanned into the quantity)
            auto number = [&](int c) {
                // The column being edited is read from the editor and the other two from the grid,
                // so the bounds are checked against the values as they would stand after the
                // commit. Text that does not parse reads as 0.
                return (c == column ? line->text() : m_grid->cell(row, c)).trimmed().toDouble();
            };
            const Result<void> bounded =
                checkLineBounds(number(DocumentLineGrid::Quantity), number(DocumentLineGrid::Price),
                                number(DocumentLineGrid::Discount));
            if (!bounded) {
                emit m_grid->valueRefused(bounded.error().message);
                // Returning before the store leaves the model untouched, so the cell shows its
                // previous value.
                return;
            }
        }
        QStyledItemDelegate::setModelData(editor, model, index);
        // amountsEdited fires only when the stored text actually changed.
        if (amountColumn && index.data().toString() != before) emit m_grid->amountsEdited(row);
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                // The index is captured before the commit and close. enterPressed gets its row and
                // column only if the index is still valid afterwards.
                const QPersistentModelIndex index = m_index;
                m_enterCommit = true; // Enter's own handling follows the commit
                emit commitData(editor);
                m_enterCommit = false;
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (index.isValid()) m_grid->enterPressed(index.row(), index.column());
                // Consuming Enter keeps the base delegate from acting on the same key again.
                return true;
            }
        }
        // a second key typed at once after a unit digit: the unit is complete, the key goes on to the quantity
        if (event->type() == QEvent::KeyPress && m_index.column() == DocumentLineGrid::Unit) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const auto *line = qobject_cast<QLineEdit *>(object);
            if (line && !line->text().isEmpty() && !key->text().isEmpty() && key->text().at(0).isPrint()) {
                // If the unit commit moves the cursor on, the copied key is sent to the grid and
                // starts typing in the next cell. If the unit was refused, the cursor stays in the
                // unit column and the key is dropped.
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                m_grid->unitKeyReleased();
                if (m_grid->currentColumn() != DocumentLineGrid::Unit) QCoreApplication::sendEvent(m_grid, &again);
                return true;
            }
        }
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_grid->unitKeyReleased();
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    DocumentLineGrid *m_grid;
    mutable QPersistentModelIndex m_index;
    bool m_enterCommit = false;
};

// Builds 11 columns, with an empty title over the row-number column and the given titles after it.
// Typing, a double click or the edit key start editing, but createEditor still refuses outside
// editing mode. The grid starts as one numbered row.
DocumentLineGrid::DocumentLineGrid(const QStringList &titles, int dateColumn, QWidget *parent)
    : QTableWidget(1, kColumns, parent), m_dateColumn(dateColumn)
{
    setObjectName(QStringLiteral("grid1"));
    QStringList headers{QString()};
    headers << titles;
    setHorizontalHeaderLabels(headers);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new LineCellDelegate(this));
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    const int widths[kColumns] = {25, 119, 37, 45, 97, 82, 92, 105, 208, 77, 118};
    horizontalHeader()->setMinimumSectionSize(20); // the row numbers' column is narrower than the style's least
    for (int c = 0; c < kColumns; ++c)
        setColumnWidth(c, widths[c]);
    setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #FEEDDE; }"));
    setAlternatingRowColors(true);
    clearLines();
}

void DocumentLineGrid::setEditing(bool editing)
{
    m_editing = editing;
}

QString DocumentLineGrid::cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    // A cell that has never been written has no item and reads as empty text.
    return it ? it->text() : QString();
}

// An item's look is set only when the item is created: row numbers are enabled but neither
// selectable nor editable, the quantity is blue, and quantity through amount are right-aligned. An
// existing item only gets its new text.
void DocumentLineGrid::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        if (column == 0) it->setFlags(Qt::ItemIsEnabled);
        if (column == Quantity) it->setForeground(Qt::blue);
        if (column >= Quantity && column <= Amount) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, column, it);
    }
    it->setText(text);
}

void DocumentLineGrid::clearLines()
{
    // Going to zero rows first drops every item, so the single row left starts empty.
    setRowCount(0);
    setRowCount(1);
    renumber();
}

void DocumentLineGrid::appendLine()
{
    setRowCount(rowCount() + 1);
    renumber();
    moveTo(rowCount() - 1, Code);
}

// The number cells become "0.00". The text columns are emptied, except the kept ones, and the date
// column gets m_clearedDate. m_clearedTexts is applied last, so it wins over both. amountsEdited
// then lets listeners recompute the row.
void DocumentLineGrid::clearLine(int row)
{
    if (row < 0 || row >= rowCount()) return;
    for (int c : {Quantity, Discount, Price, Amount})
        setCell(row, c, QStringLiteral("0.00"));
    for (int c : {Code, Unit, Location, Name, Free9, Free10})
        if (!m_keptOnClear.contains(c)) setCell(row, c, c == m_dateColumn ? m_clearedDate : QString());
    for (auto c = m_clearedTexts.cbegin(); c != m_clearedTexts.cend(); ++c)
        setCell(row, c.key(), c.value());
    emit amountsEdited(row);
}

void DocumentLineGrid::renumber()
{
    for (int r = 0; r < rowCount(); ++r)
        setCell(r, 0, QString::number(r + 1));
}

bool DocumentLineGrid::typingAllowed(int column) const
{
    // Refuses hidden columns, the amount, name and row-number columns, read-only columns and
    // location columns. The price is allowed only while m_priceEditable is set.
    if (isColumnHidden(column)) return false;
    if (column == Amount || column == Name || column == 0 || m_readOnly.contains(column) ||
        m_locationColumns.contains(column))
        return false;
    if (column == Price) return m_priceEditable;
    return true;
}

void DocumentLineGrid::moveTo(int row, int column)
{
    // The column is clamped between Code and the last column, so column 0 is never selected:
    // moveTo(r, 0) selects Code.
    setCurrentCell(row, qBound(int(Code), column, columnCount() - 1));
}

void DocumentLineGrid::stepColumn(int by)
{
    const int row = currentLine();
    const QHeaderView *header = horizontalHeader();
    // Starts from the visual position of the current column (Code at the least) and moves by `by`,
    // skipping hidden columns. Reaching column 0 or the edge leaves the selection where it was.
    for (int visual = header->visualIndex(qMax(int(Code), currentColumn())) + by; visual >= 0 && visual < columnCount();
         visual += by) {
        const int next = header->logicalIndex(visual);
        if (next == 0) return; // the row numbers are never selected
        if (!isColumnHidden(next)) return moveTo(row, next);
    }
}

// codeEntered is emitted first. In a row-end column, and in a last-row-end column on the last row,
// Enter appends a row on the last row and otherwise goes to the next row's code. With the default
// row ends, Enter in Price on row 3 of 5 goes to row 4's code.
void DocumentLineGrid::enterPressed(int row, int column)
{
    if (!m_editing) return;
    if (column == Code && !cell(row, Code).trimmed().isEmpty()) emit codeEntered(row, cell(row, Code).trimmed());
    if (m_rowEnds.contains(column) || (m_lastRowEnds.contains(column) && row == rowCount() - 1)) {
        if (row == rowCount() - 1)
            appendLine();
        else
            moveTo(row + 1, Code);
        return;
    }
    // on to the next column shown, in the order the columns are shown; past the last one shown, the next row
    const QHeaderView *header = horizontalHeader();
    for (int visual = header->visualIndex(column) + 1; visual < columnCount(); ++visual) {
        const int next = header->logicalIndex(visual);
        if (!isColumnHidden(next)) return moveTo(row, next);
    }
    if (row == rowCount() - 1)
        appendLine();
    else
        moveTo(row + 1, Code);
}

int DocumentLineGrid::lastShownColumn() const
{
    const QHeaderView *header = horizontalHeader();
    // Scans from the rightmost visual position leftward for the first visible column other than 0,
    // falling back to Code.
    for (int visual = columnCount() - 1; visual > 0; --visual) {
        const int column = header->logicalIndex(visual);
        if (column > 0 && !isColumnHidden(column)) return column;
    }
    return Code;
}

bool DocumentLineGrid::commitOpenCell()
{
    // Commits and closes through the view's own slots. It returns false when nothing is being
    // edited or the current index has no editor widget.
    if (state() != EditingState) return false;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor) return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DocumentLineGrid::unitKeyReleased()
{
    const int row = currentRow();
    if (!m_editing || row < 0 || currentColumn() != Unit) return;
    // The flag is cleared before the commit. A unitKeyTyped handler that calls refuseUnit during
    // the commit sets it again, and only when it stays clear does Enter's move follow.
    m_unitRefused = false;
    if (!commitOpenCell()) return;
    // a refused unit keeps the cursor in the unit cell, to be typed again
    if (!m_unitRefused) enterPressed(row, Unit);
}

void DocumentLineGrid::refuseUnit(int row, const QString &shown)
{
    setCell(row, Unit, shown);
    m_unitRefused = true;
}

void DocumentLineGrid::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeats are ignored, so a held key commits the unit only once, on its real release.
    if (!event->isAutoRepeat()) unitKeyReleased();
    QTableWidget::keyReleaseEvent(event);
}

void DocumentLineGrid::keyPressEvent(QKeyEvent *event)
{
    const int row = currentRow();
    const int column = currentColumn();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with no current row does nothing. Like every key handled in this switch, it never
        // reaches the base class.
        if (row >= 0) enterPressed(row, column);
        return;
    case Qt::Key_Home:
        moveTo(row, Code);
        return;
    case Qt::Key_End:
        // End goes to m_endColumn, or to the last shown column when that one is hidden. It does
        // nothing when m_endColumn is 0.
        if (m_endColumn > 0) moveTo(row, isColumnHidden(m_endColumn) ? lastShownColumn() : m_endColumn);
        return;
    case Qt::Key_Left:
        stepColumn(-1);
        return;
    case Qt::Key_Right:
        stepColumn(1);
        return;
    case Qt::Key_Delete:
        if (m_editing && column == Code) clearLine(row);
        return;
    case Qt::Key_Space:
        // Space in a code cell copies the code from the row above: row 2 gets row 1's code. On row
        // 0, Space falls through to normal handling.
        if (m_editing && column == Code && row > 0) {
            setCell(row, Code, cell(row - 1, Code));
            return;
        }
        break;
    default:
        break;
    }
    if (!m_editing || !typingAllowed(column)) {
        // Keys that carry no text, such as Tab or Page Up, still reach the base class outside the
        // editable cells.
        if (!event->text().isEmpty()) return; // typed keys are dropped outside the editable cells
    }
    QTableWidget::keyPressEvent(event);
}
