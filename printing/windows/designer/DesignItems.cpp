/*
 * Draws a template's bands and objects on a graphics scene in millimetre coordinates and turns
 * mouse drags into edits. A BandItem paints its caption strip, white area and optional grid dots,
 * and is resized by its lower edge. ObjectItems are children of their band and paint lines,
 * rectangles, memos and field blocks as printed. They move and resize with positions snapped by
 * the DesignSurface. While a drag lasts, only the item's own geometry changes; on release the
 * result goes to the surface through commitBandHeight, commitResize or commitMoves. Handle size,
 * grid step, zoom and current band are read from the surface each time they are needed.
 */
#include "printing/windows/designer/DesignItems.h"

#include "printing/windows/designer/DesignSurface.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

namespace {

constexpr double kTextScale = 100;   // text is drawn in hundredths of a millimetre
constexpr double kTextPadding = 0.5; // mm between a memo's frame and its text, as printed
const QColor kSelection(0, 120, 215);

// The pen is non-cosmetic, so its width is in scene millimetres and grows with zoom like the
// printed line.
QPen linePen(double widthMm)
{
    QPen pen(Qt::black);
    pen.setWidthF(widthMm);
    pen.setCosmetic(false);
    return pen;
}

// frame is a set of FrameLeft, FrameTop, FrameRight and FrameBottom bits, and each set bit draws
// one edge with the current pen. A value of 0 draws nothing.
void drawFrame(QPainter *painter, const QRectF &r, int frame)
{
    if (frame & FrameLeft) painter->drawLine(r.topLeft(), r.bottomLeft());
    if (frame & FrameTop) painter->drawLine(r.topLeft(), r.topRight());
    if (frame & FrameRight) painter->drawLine(r.topRight(), r.bottomRight());
    if (frame & FrameBottom) painter->drawLine(r.bottomLeft(), r.bottomRight());
}

// Text in millimetre coordinates with the font at its printed size.
void drawText(QPainter *painter, const QRectF &r, const ReportObject &o, const QString &text, Qt::Alignment align)
{
    QFont font(o.font.family);
    // Points are converted to millimetres (25.4/72) and then times 100, because pixel sizes are
    // integers. For example, 10 pt gives 352.78, rounded to 353, which is drawn at 3.53 mm. The
    // size is never below 1.
    font.setPixelSize(std::max(1, qRound(o.font.size * 25.4 / 72 * kTextScale)));
    font.setBold(o.font.bold);
    font.setItalic(o.font.italic);
    font.setUnderline(o.font.underline);
    painter->save();
    painter->scale(1 / kTextScale, 1 / kTextScale);
    painter->setFont(font);
    painter->setPen(Qt::black);
    // Padding applies to the left and right only. The clip is the unpadded rectangle, so text
    // cannot spill outside the object.
    const QRectF inner = r.adjusted(kTextPadding, 0, -kTextPadding, 0);
    const QRectF scaledRect(inner.topLeft() * kTextScale, inner.size() * kTextScale);
    painter->setClipRect(QRectF(r.topLeft() * kTextScale, r.size() * kTextScale));
    painter->drawText(scaledRect, int(align) | (o.wordWrap ? Qt::TextWordWrap : 0), text);
    painter->restore();
}

} // namespace

BandItem::BandItem(DesignSurface &surface, int index, const ReportBand &band, double width)
    : m_surface(surface), m_index(index), m_width(width), m_height(band.height)
{
    m_caption = reportdesign::bandCaption(band.kind);
    if (band.kind == ReportBandKind::MasterData && !band.dataset.isEmpty())
        m_caption += QStringLiteral(": ") + band.dataset;
    if (band.kind == ReportBandKind::GroupHeader) m_caption += QStringLiteral(": ") + band.condition;
    setAcceptHoverEvents(true);
    // The z value drops with the index: band 0 sits at -1 and band 2 at -1.02, so each earlier
    // band is drawn above the next.
    setZValue(-1 - index * 0.01); // a band's lower edge lies over the caption of the band below it
}

QRectF BandItem::boundingRect() const
{
    // The rectangle covers the caption above y 0 and reaches handleSize below the area, so the
    // grab zone under the edge still gets hover and press events. For example, with caption 5,
    // height 20 and handle 2, it spans y -5 to 22.
    return QRectF(0, -kCaption, m_width, kCaption + m_height + m_surface.handleSize());
}

void BandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const bool current = m_surface.currentBand() == m_index;
    const QRectF caption(0, -kCaption, m_width, kCaption);
    painter->fillRect(caption, current ? QColor(255, 214, 140) : QColor(226, 232, 240));
    painter->setPen(QPen(QColor(150, 160, 175), 0));
    painter->drawRect(caption);
    ReportObject label;
    label.font.size = 8;
    label.font.bold = current;
    label.wordWrap = false;
    drawText(painter, caption.adjusted(1, 0, 0, 0), label,
             QStringLiteral("%1   (高 %2 mm)").arg(m_caption).arg(m_height, 0, 'g', 4),
             Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF area(0, 0, m_width, m_height);
    painter->fillRect(area, Qt::white);
    // Dots are drawn only when the grid step is positive and zoom is at least 0.8. A 200 by 50 mm
    // band with a 5 mm step gets 41 by 11 points.
    if (const double grid = m_surface.gridStep(); grid > 0 && m_surface.zoom() >= 0.8) {
        painter->setPen(QPen(QColor(200, 205, 215), 0));
        for (double x = 0; x <= m_width; x += grid)
            for (double y = 0; y <= m_height; y += grid)
                painter->drawPoint(QPointF(x, y));
    }
    painter->setPen(QPen(QColor(120, 130, 150), 0, Qt::DashLine));
    painter->drawLine(area.bottomLeft(), area.bottomRight());
}

bool BandItem::onLowerEdge(QPointF p) const
{
    // The edge zone reaches handleSize above or below the lower edge, but never into the caption
    // at negative y.
    return p.y() >= 0 && std::abs(p.y() - m_height) <= m_surface.handleSize();
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(onLowerEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Any press makes this band current, even one that is then ignored.
    m_surface.setCurrentBand(m_index);
    if (event->button() == Qt::LeftButton && onLowerEdge(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    event->ignore(); // the view starts a rubber band
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing) return;
    prepareGeometryChange();
    // The height follows the pointer in item coordinates, snapped, and never goes below 1 mm. The
    // template is untouched until release.
    m_height = std::max(1.0, m_surface.snap(event->pos().y()));
    update();
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    if (!m_resizing) return;
    m_resizing = false;
    // The template gets the new height only here, once per drag.
    m_surface.commitBandHeight(m_index, m_height);
}

ObjectItem::ObjectItem(DesignSurface &surface, ReportObjectRef ref, const ReportObject &object,
                       const QStringList &columns, BandItem *band)
    : QGraphicsObject(band), m_surface(surface), m_ref(ref), m_object(object), m_columns(columns),
      m_size(object.rect.size())
{
    // The position comes from the object's rect, taken relative to the parent band item, whose
    // area starts at y 0.
    setPos(object.rect.topLeft());
    // ItemSendsGeometryChanges lets itemChange see ItemPositionChange, where moves are snapped.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges | ItemIsFocusable);
    setAcceptHoverEvents(true);
}

QRectF ObjectItem::shapeRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

QRectF ObjectItem::boundingRect() const
{
    const double h = m_surface.handleSize();
    // The rectangle grows by a whole handle on each side, so the corner grip painted half outside
    // the object is repainted with it.
    return shapeRect().adjusted(-h, -h, h, h);
}

QPainterPath ObjectItem::shape() const
{
    // Only a selected object reaches past its edges (to its resize grip); a line is picked up near it.
    const double h = m_surface.handleSize();
    QPainterPath path;
    // A horizontal or vertical line has zero height or width, so without this margin its shape
    // would have no area to hit.
    if (isSelected() || m_object.kind == ReportObject::Kind::Line)
        path.addRect(shapeRect().adjusted(-h / 2, -h / 2, h / 2, h / 2));
    else
        path.addRect(shapeRect());
    return path;
}

void ObjectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintContent(painter);
    if (!isSelected()) return;
    const double h = m_surface.handleSize();
    painter->setPen(QPen(kSelection, 0, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(shapeRect());
    const QPointF corner = m_object.kind == ReportObject::Kind::Line ? QPointF(m_size.width(), m_size.height())
                                                                     : shapeRect().bottomRight();
    painter->fillRect(QRectF(corner - QPointF(h / 2, h / 2), QSizeF(h, h)), kSelection);
}

void ObjectItem::paintContent(QPainter *painter) const
{
    const ReportObject &o = m_object;
    const QRectF r = shapeRect();
    painter->setPen(linePen(o.lineWidth));
    painter->setBrush(Qt::NoBrush);
    switch (o.kind) {
    case ReportObject::Kind::Line:
        painter->drawLine(QPointF(0, 0), QPointF(m_size.width(), m_size.height()));
        return;
    case ReportObject::Kind::Rect:
        painter->drawRect(r);
        return;
    case ReportObject::Kind::Memo:
        if (o.frame == 0) { // a faint outline, so an unframed memo can be found on the page
            painter->setPen(QPen(QColor(190, 195, 205), 0, Qt::DotLine));
            painter->drawRect(r);
            painter->setPen(linePen(o.lineWidth));
        }
        drawFrame(painter, r, o.frame);
        if (!o.text.isEmpty() && o.parts.empty()) painter->fillRect(r, QColor(255, 200, 200)); // does not parse
        drawText(painter, r, o, o.text, o.alignment);
        return;
    case ReportObject::Kind::Fields:
        break;
    }
    // Without bound columns, a single placeholder cell named after the data set is drawn across
    // the whole block.
    const QStringList columns =
        m_columns.isEmpty() ? QStringList{QStringLiteral("字段块 %1").arg(o.dataset)} : m_columns;
    // Listed widths are used as given, and the columns without a width share what is left. For
    // example, a 100 mm block with 4 columns and widths 20 and 30 gives each remaining column 25
    // mm. When every column has a width, the divisor is clamped to 1 and shared goes unused.
    double given = 0;
    for (int c = 0; c < columns.size() && c < o.widths.size(); ++c)
        given += o.widths[c];
    const double shared = std::max(0.0, r.width() - given) / std::max<qsizetype>(1, columns.size() - o.widths.size());
    double x = 0;
    for (int c = 0; c < columns.size(); ++c) {
        const double width = c < o.widths.size() ? o.widths[c] : shared;
        const QRectF cell(x, 0, width, r.height());
        x += width;
        drawFrame(painter, cell, o.frame);
        QString text = columns[c];
        // Value cells show the column in brackets. Sum cells show 合计 in the first cell and put Σ
        // before the others. The placeholder cell keeps its text.
        if (!m_columns.isEmpty() && o.show == ReportObject::Show::Values) text = QStringLiteral("[%1]").arg(text);
        if (!m_columns.isEmpty() && o.show == ReportObject::Show::Sums)
            text = c == 0 ? QStringLiteral("合计") : QStringLiteral("Σ ") + text;
        drawText(painter, cell, o, text, o.alignment);
    }
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange) {
        const QPointF p = value.toPointF();
        // Each coordinate is snapped through the surface, and Qt applies the returned point
        // instead of the requested one.
        return QPointF(m_surface.snap(p.x()), m_surface.snap(p.y()));
    }
    if (change == ItemSelectedHasChanged) m_surface.selectionTouched();
    return QGraphicsObject::itemChange(change, value);
}

// Only a selected item has a grip. The hit zone reaches handleSize on each side of the corner,
// twice the width of the painted square.
bool ObjectItem::onHandle(QPointF p) const
{
    if (!isSelected()) return false;
    const QPointF corner(m_size.width(), m_size.height());
    return std::abs(p.x() - corner.x()) <= m_surface.handleSize() &&
           std::abs(p.y() - corner.y()) <= m_surface.handleSize();
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(onHandle(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Pressing an object makes its band current before any drag or resize starts.
    m_surface.setCurrentBand(m_ref.band);
    if (event->button() == Qt::LeftButton && onHandle(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    QGraphicsObject::mousePressEvent(event);
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing) return QGraphicsObject::mouseMoveEvent(event);
    prepareGeometryChange();
    const bool line = m_object.kind == ReportObject::Kind::Line;
    // A line may shrink to zero in one direction and so become horizontal or vertical. Other
    // objects keep at least 1 mm each way.
    const double minimum = line ? 0 : 1;
    m_size = QSizeF(std::max(minimum, m_surface.snap(event->pos().x())),
                    std::max(minimum, m_surface.snap(event->pos().y())));
    update();
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_resizing) {
        m_resizing = false;
        // The committed rect keeps the item's current position in band coordinates, with the size
        // taken from the drag.
        m_surface.commitResize(m_ref, QRectF(pos(), m_size));
        return;
    }
    QGraphicsObject::mouseReleaseEvent(event);
    // After an ordinary drag, the base class finishes the move and then the surface is asked to
    // commit the moves.
    m_surface.commitMoves();
}

void ObjectItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{
    // A double click only emits the surface's textEditRequested signal; the editing itself happens
    // elsewhere.
    emit m_surface.textEditRequested();
}
