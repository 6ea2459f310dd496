/*
 * Draws a millimetre ruler along one edge of the design surface and repaints whenever the surface
 * reports that its view moved or its current band changed. Each paint finds where the current
 * band's origin sits on screen. It converts millimetres to pixels from the screen DPI and the
 * zoom, then steps tick marks outward from that origin, so the numbers read as band-relative
 * millimetres. One code path serves both rulers and switches on the stored orientation.
 */
#include "printing/windows/designer/DesignRuler.h"

#include "printing/windows/designer/DesignSurface.h"

#include <QPainter>

namespace {

// Ruler depth in pixels: it is both the fixed height or width and the base line that ticks grow
// from.
constexpr int kThickness = 22;

} // namespace

DesignRuler::DesignRuler(DesignSurface &surface, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_surface(surface), m_orientation(orientation)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("horizontalRuler") : QStringLiteral("verticalRuler"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
    // The ruler keeps no position of its own, so any scroll, zoom or band change just repaints it;
    // qOverload picks the no-argument update slot.
    connect(&surface, &DesignSurface::viewMoved, this, qOverload<>(&QWidget::update));
    connect(&surface, &DesignSurface::currentBandChanged, this, qOverload<>(&QWidget::update));
}

QSize DesignRuler::sizeHint() const
{
    return QSize(kThickness, kThickness);
}

void DesignRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(236, 239, 243));
    painter.setPen(QColor(90, 98, 110));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const bool across = m_orientation == Qt::Horizontal;
    // With no current band (-1) the ruler measures from band 0; scenePoint hands back the point
    // unchanged for any index outside the band list.
    const int band = std::max(0, m_surface.currentBand());
    const QPointF originScene = m_surface.scenePoint(band, QPointF(0, 0));
    // Ruler and viewport share their screen position; map through global coordinates.
    const QPoint origin = mapFromGlobal(m_surface.viewport()->mapToGlobal(m_surface.mapFromScene(originScene)));
    // Pixels per millimetre, the same scale setZoom gives the view: at 96 dpi and zoom 1.0 this is
    // 96/25.4 ≈ 3.78.
    const double perMm = logicalDpiX() / 25.4 * m_surface.zoom();
    const int length = across ? width() : height();
    // Below 3 px per mm, single-millimetre ticks would crowd, so ticks fall every 5 mm instead.
    const int step = perMm >= 3 ? 1 : 5;
    // First millimetre value at or just before pixel 0: with the origin at 40 px and perMm 2.5,
    // -int(16) - 1 = -17.
    const int start = -int((across ? origin.x() : origin.y()) / perMm) - 1;
    // Rounds start toward zero to a multiple of step (C++ % keeps the sign, so -17 - (-2) = -15
    // with step 5, at pixel 40 - 37.5 = 2.5), then walks until the position passes the far edge,
    // skipping positions before 0.
    for (int mm = start - start % step;; mm += step) {
        const double pos = (across ? origin.x() : origin.y()) + mm * perMm;
        if (pos > length) break;
        if (pos < 0) continue;
        // Tick length: 10 px every 10 mm, 6 px every 5 mm, 3 px otherwise; negative values work
        // too, since a negative multiple also gives remainder 0.
        const int tick = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
        if (across)
            painter.drawLine(QPointF(pos, kThickness), QPointF(pos, kThickness - tick));
        else
            painter.drawLine(QPointF(kThickness, pos), QPointF(kThickness - tick, pos));
        // Labels go only on 10 mm marks, and below 2 px per mm only on 50 mm marks, so the numbers
        // do not overlap.
        if (mm % 10 != 0 || (perMm < 2 && mm % 50 != 0)) continue;
        if (across)
            painter.drawText(QPointF(pos + 2, 10), QString::number(mm));
        else
            painter.drawText(QRectF(0, pos + 1, kThickness - 2, 12), Qt::AlignRight | Qt::AlignTop,
                             QString::number(mm));
    }
}
