/*
 * Draws a strip of footer cells lined up under a QTableView's columns. Cells are kept by column
 * and placed only at paint time from the horizontal header. For that reason the constructor ties
 * every header, scroll bar and viewport change that can shift a column to a repaint. setCell and
 * clearCells only change the stored texts and repaint, and textWidth reports how wide a column
 * must be to show its footer text.
 */
#include "foundation/windows/lists/GridFooter.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

GridFooter::GridFooter(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    QHeaderView *header = view->horizontalHeader();
    // The connections use this footer as their context, so they end when the footer is destroyed.
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->verticalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    // Moving or resizing the viewport changes the left edge and width that cellRect uses, and no
    // header signal reports it. The filter passes every event on.
    view->viewport()->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GridFooter::setCell(int column, const QString &text, Qt::Alignment alignment)
{
    m_cells.insert(column, Cell{text, alignment});
    update();
}

void GridFooter::clearCells()
{
    m_cells.clear();
    update();
}

int GridFooter::textWidth(int column) const
{
    const auto found = m_cells.constFind(column);
    if (found == m_cells.constEnd() || found->text.isEmpty()) return 0;
    // For example, a text 60 pixels wide needs 72: the 8 pixels of inset used in paintEvent plus a
    // 4-pixel gap.
    return fontMetrics().horizontalAdvance(found->text) + 12; // the 4 pixels each side the cell keeps, and a gap
}

QSize GridFooter::sizeHint() const
{
    // With the vertical policy Fixed, only the height counts: one text line plus 4 pixels above
    // and below.
    return {100, fontMetrics().height() + 8};
}

QRect GridFooter::cellRect(int column) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    if (column < 0 || column >= header->count() || header->isSectionHidden(column)) return {};
    // the view and the footer share their left edge in the grid
    const QRect viewport = m_view->viewport()->geometry();
    // For example, with the viewport's left edge at 20 and a 100-pixel section scrolled to
    // viewport position -30, the cell starts at -10. Clipping to the viewport then leaves x 20 to
    // 89.
    const QRect cell(viewport.left() + header->sectionViewportPosition(column), 0, header->sectionSize(column),
                     height());
    return cell.intersected(QRect(viewport.left(), 0, viewport.width(), height()));
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    const QHeaderView *header = m_view->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        const QRect cell = cellRect(c);
        if (cell.isEmpty()) continue;
        painter.setPen(palette().color(QPalette::Mid));
        // The separator sits at each visible cell's right edge, even in cells without text.
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const auto found = m_cells.constFind(c);
        if (found == m_cells.constEnd()) continue;
        painter.setPen(palette().color(QPalette::ButtonText));
        // AlignVCenter is always added, so callers supply only the horizontal alignment.
        painter.drawText(cell.adjusted(4, 0, -4, 0), int(found->alignment | Qt::AlignVCenter), found->text);
    }
}

bool GridFooter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) update();
    return QWidget::eventFilter(watched, event);
}
