#include "foundation/windows/documents/LineLocationList.h"

#include "foundation/windows/documents/DocumentLineGrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollBar>

LineLocationList::LineLocationList(const QString &name, DocumentLineGrid *grid, int column, QWidget *parent)
    : QComboBox(parent), m_grid(grid), m_column(column)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    connect(this, &QComboBox::activated, this, &LineLocationList::picked);
    grid->installEventFilter(this);
    for (QScrollBar *bar : {grid->verticalScrollBar(), grid->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!isHidden()) place();
        });
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!isHidden()) place();
    });
}

void LineLocationList::showOn(int row)
{
    m_row = row;
    if (QLayout *layout = parentWidget()->layout()) layout->activate(); // the grid where it will show
    place();
    show();
    raise();
}

bool LineLocationList::eventFilter(QObject *, QEvent *event)
{
    if (!isHidden() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) place();
    return false;
}

void LineLocationList::place()
{
    const QRect cell = m_grid->visualRect(m_grid->model()->index(m_row, m_column));
    // the cell's top within the grid (the title row included) + the grid's top + the offset; the offset counts
    // for rows of 16 pixels, so a taller row moves the list down by the difference and it hangs below the row
    const QPoint gridTop = m_grid->mapTo(parentWidget(), QPoint(0, 0));
    const QPoint cellTop = m_grid->viewport()->mapTo(m_grid, cell.topLeft());
    const int taller = qMax(0, cell.height() - kDrawnRowHeight);
    move(gridTop.x() + cellTop.x(), gridTop.y() + cellTop.y() + taller + m_rowOffset);
    resize(qMax(cell.width(), 90), sizeHint().height());
}

void LineLocationList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        return;
    case Qt::Key_Left:
        emit stepRequested(-1);
        return;
    case Qt::Key_Right:
        emit stepRequested(1);
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}

void LineLocationList::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // the list's own drop-down and a window change are not leaving it
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    if (!isHidden()) emit left();
}
