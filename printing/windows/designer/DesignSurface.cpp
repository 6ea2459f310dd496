/*
 * Presents the report template as a graphics scene measured in millimetres and turns mouse,
 * keyboard, wheel and drop input into edits of the ReportDesignDocument. Each document change
 * queues one rebuild. The rebuild discards the whole scene, recreates band and object items from
 * the template, and trims the selection to objects that still exist. Items report finished drags
 * through commitMoves, commitResize and commitBandHeight, and each writes through document.change,
 * so the next rebuild shows the model's result. While m_rebuilding is set, selectionTouched
 * returns at once, so selection changes made by code cannot rewrite m_selection.
 */
#include "printing/windows/designer/DesignSurface.h"

#include "printing/logic/designer/ReportDesignDocument.h"
#include "printing/windows/designer/DesignItems.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Zoom bounds; 1.0 is the paper at its real size.
constexpr double kMinZoom = 0.3, kMaxZoom = 4.0;

} // namespace

DesignSurface::DesignSurface(ReportDesignDocument &document, const ReportDesignBinding &binding, QWidget *parent)
    : QGraphicsView(parent), m_document(document), m_binding(binding)
{
    setObjectName(QStringLiteral("designSurface"));
    setScene(new QGraphicsScene(this));
    setDragMode(QGraphicsView::RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setAcceptDrops(true);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setBackgroundBrush(QColor(128, 134, 145));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_document, &ReportDesignDocument::changed, this, &DesignSurface::scheduleRebuild);
    rebuild();
    // Sets the initial millimetre-to-pixel transform; without it the scene would draw one pixel
    // per millimetre.
    setZoom(1.0);
}

void DesignSurface::setZoom(double zoom)
{
    // Clamping stops a run of Ctrl+wheel steps at 0.3 or 4.0.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Scene units are millimetres, so the view scale is pixels per millimetre: 96 dpi at zoom 2.0
    // gives 96/25.4*2 ≈ 7.56. The horizontal logical DPI serves both axes.
    const double dotsPerMm = logicalDpiX() / 25.4 * m_zoom;
    setTransform(QTransform::fromScale(dotsPerMm, dotsPerMm));
    emit zoomChanged(m_zoom);
    emit viewMoved();
}

void DesignSurface::setSnapToGrid(bool on)
{
    m_snapOn = on;
    // Only repaints: snapping applies to later moves and does not shift objects already placed.
    scene()->update();
}

double DesignSurface::snap(double mm) const
{
    return reportdesign::snapped(mm, gridStep());
}

double DesignSurface::handleSize() const
{
    // Converts a 6-pixel grip to millimetres at the current scale (at 96 dpi and zoom 1.0, 6 /
    // 3.78 ≈ 1.59 mm), so grips keep their screen size at every zoom.
    return 6 / (logicalDpiX() / 25.4 * m_zoom);
}

void DesignSurface::setCurrentBand(int band)
{
    // Returns early for the same band, so currentBandChanged fires only on a real change.
    if (band == m_currentBand) return;
    m_currentBand = band;
    scene()->update();
    emit currentBandChanged(band);
}

void DesignSurface::setSelection(const ReportObjectRefs &refs)
{
    m_selection = refs;
    // While the flag is set, selectionTouched returns at once, so the setSelected calls below
    // cannot overwrite m_selection or its order.
    m_rebuilding = true;
    for (QGraphicsItem *item : scene()->items())
        if (auto *o = dynamic_cast<ObjectItem *>(item)) o->setSelected(refs.contains(o->ref()));
    m_rebuilding = false;
    emit selectionRefsChanged();
}

void DesignSurface::selectionTouched()
{
    if (m_rebuilding) return;
    ReportObjectRefs refs;
    // Collects the selected object items in the scene's order, which need not match the order in
    // which they were clicked.
    for (QGraphicsItem *item : scene()->selectedItems())
        if (auto *o = dynamic_cast<ObjectItem *>(item)) refs << o->ref();
    // The first selected stays first: it is the one the others align to.
    std::stable_sort(refs.begin(), refs.end(), [this](const ReportObjectRef &a, const ReportObjectRef &b) {
        // Refs already in the old selection come first, in their old order; stable_sort keeps new
        // ones in scene order. Example: old [B, A] and scene [A, C, B] give [B, A, C].
        return m_selection.indexOf(a) >= 0 &&
               (m_selection.indexOf(b) < 0 || m_selection.indexOf(a) < m_selection.indexOf(b));
    });
    m_selection = refs;
    emit selectionRefsChanged();
}

void DesignSurface::startInsert(ReportObject::Kind kind)
{
    m_insert = kind;
    viewport()->setCursor(Qt::CrossCursor);
}

void DesignSurface::scheduleRebuild()
{
    // Deferred: a change often comes from inside an item's own mouse handler, which must not be deleted there.
    if (m_rebuildPending) return;
    // The pending flag folds several changes made before the event loop runs into one queued
    // rebuild; rebuild clears it.
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, &DesignSurface::rebuild, Qt::QueuedConnection);
}

QStringList DesignSurface::columnsOf(const ReportObject &o) const
{
    // Only fields blocks get column lists, and only when the window bound some data sets.
    if (o.kind != ReportObject::Kind::Fields || m_binding.dataSets.isEmpty()) return {};
    for (const ReportDataSet &set : m_binding.dataSets)
        if (o.dataset.isEmpty() || set.name().compare(o.dataset, Qt::CaseInsensitive) == 0) return set.columns();
    return {};
}

void DesignSurface::rebuild()
{
    // Cleared first, so a change made during or after this rebuild can queue another one.
    m_rebuildPending = false;
    m_rebuilding = true;
    // clear deletes every item, which is why rebuilds are queued rather than run from inside an
    // item's handler.
    scene()->clear();
    m_bands.clear();
    const ReportTemplate &t = m_document.reportTemplate();
    const QSizeF paper = t.page.orientedSize();
    const QMarginsF margins = t.page.margins;
    // Bands span the printable width between the left and right margins.
    const double width = paper.width() - margins.left() - margins.right();
    double y = margins.top();
    for (size_t b = 0; b < t.bands.size(); ++b) {
        auto *band = new BandItem(*this, int(b), t.bands[b], width);
        // Bands stack down from the top margin: each sits kCaption below the running y to leave
        // room for its caption, and y then advances by the caption plus the band height.
        band->setPos(margins.left(), y + BandItem::kCaption);
        scene()->addItem(band);
        y += BandItem::kCaption + t.bands[b].height;
        m_bands << band;
        for (size_t o = 0; o < t.bands[b].objects.size(); ++o) {
            const ReportObject &object = t.bands[b].objects[o];
            // Objects are children of their band, so their positions are the band-relative
            // millimetres stored in the template; the ref is {band index, object index}.
            auto *item = new ObjectItem(*this, {int(b), int(o)}, object, columnsOf(object), band);
            item->setSelected(m_selection.contains(item->ref()));
        }
    }
    // The page grows past the paper height when the bands plus the bottom margin need more, so
    // overflowing bands still have a backdrop.
    const double height = std::max(paper.height(), y + margins.bottom());
    auto *page = scene()->addRect(QRectF(0, 0, paper.width(), height), QPen(Qt::NoPen), QColor(250, 250, 250));
    // Negative z keeps the page (-10) and the margin frame (-9) behind the bands and objects.
    page->setZValue(-10);
    // the printable edge turns red while an object runs past it
    const bool offPage = !m_document.objectsOffPage().isEmpty();
    auto *marginFrame = scene()->addRect(
        QRectF(margins.left(), margins.top(), width, height - margins.top() - margins.bottom()),
        offPage ? QPen(QColor(220, 0, 0), 0.5, Qt::SolidLine) : QPen(QColor(170, 180, 200), 0, Qt::DashLine));
    marginFrame->setData(0, QStringLiteral("printableEdge"));
    marginFrame->setZValue(-9);
    // Leaves 10 mm of slack around the page on each side.
    scene()->setSceneRect(QRectF(-10, -10, paper.width() + 20, height + 20));
    // Drops refs whose objects no longer exist, for example after a delete or an undo.
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                     [&](const ReportObjectRef &r) { return !reportdesign::objectAt(t, r); }),
                      m_selection.end());
    // Keeps the current band in range after bands are removed; with no bands left it becomes -1.
    if (m_currentBand >= int(t.bands.size())) m_currentBand = int(t.bands.size()) - 1;
    m_rebuilding = false;
    // Signals go out only after the flag is cleared and the scene is complete.
    emit selectionRefsChanged();
    emit viewMoved();
}

QPointF DesignSurface::scenePoint(int band, QPointF inBand) const
{
    // An out-of-range band returns inBand unchanged, as if it were already a scene point.
    return band >= 0 && band < m_bands.size() ? m_bands[band]->mapToScene(inBand) : inBand;
}

int DesignSurface::bandAt(QPointF scenePos) const
{
    // Bands run top to bottom, so the first band whose lower edge lies below the point wins. A
    // point in a caption belongs to the band below it, and anything past the last band belongs to
    // the last band. With no bands the result is -1.
    for (int b = 0; b < m_bands.size(); ++b)
        if (scenePos.y() < m_bands[b]->scenePos().y() + m_bands[b]->height()) return b;
    return int(m_bands.size()) - 1;
}

QPointF DesignSurface::bandPoint(int band, QPointF scenePos) const
{
    // The caller must pass a valid band, since m_bands is indexed unchecked. Negative coordinates
    // clamp to 0 before snapping, so a point left of or above a band lands on its edge.
    const QPointF p = m_bands[band]->mapFromScene(scenePos);
    return QPointF(snap(std::max(0.0, p.x())), snap(std::max(0.0, p.y())));
}

void DesignSurface::commitMoves()
{
    struct Move {
        ReportObjectRef ref;
        int band;
        QPointF topLeft;
    };
    QList<Move> moves;
    for (QGraphicsItem *item : scene()->items()) {
        auto *o = dynamic_cast<ObjectItem *>(item);
        // Only items whose position differs from the model's top-left were dragged; the rest are
        // skipped.
        if (!o || o->pos() == o->object().rect.topLeft()) continue;
        // The band is taken from the item's scene position, so a drag across a band boundary moves
        // the object into the band it ends over.
        const int band = bandAt(o->scenePos());
        moves.append({o->ref(), band, bandPoint(band, o->scenePos())});
    }
    if (moves.isEmpty()) return;
    // Moves run from the highest ref to the lowest, so an index shift caused by moving an object
    // out of its band can only touch refs already handled.
    std::sort(moves.begin(), moves.end(), [](const Move &a, const Move &b) { return b.ref < a.ref; });
    ReportObjectRefs moved;
    // All moves form one undoable step; the refs that come back become the new selection.
    m_document.change(QStringLiteral("移动对象"), [&](ReportTemplate &t) {
        for (const Move &m : moves)
            moved << reportdesign::moveObjectToBand(t, m.ref, m.band, m.topLeft);
    });
    // Set after change, whose changed signal only queues the rebuild, so the rebuild that follows
    // selects the moved objects.
    m_selection = moved;
}

void DesignSurface::commitResize(ReportObjectRef ref, QRectF rect)
{
    m_document.change(QStringLiteral("改变大小"),
                      [&](ReportTemplate &t) { reportdesign::setObjectRect(t, ref, rect); });
    scheduleRebuild(); // back to the model's size when nothing changed
}

void DesignSurface::commitBandHeight(int band, double height)
{
    m_document.change(QStringLiteral("区域高度"),
                      [&](ReportTemplate &t) { reportdesign::setBandHeight(t, band, height); });
    scheduleRebuild();
}

void DesignSurface::keyPressEvent(QKeyEvent *event)
{
    // Ctrl nudges by 0.1 mm; otherwise by one grid step of at least 0.5 mm, so with snapping off
    // (grid 0) an arrow still moves 0.5 mm.
    const double step = event->modifiers() & Qt::ControlModifier ? 0.1 : std::max(gridStep(), 0.5);
    switch (event->key()) {
    case Qt::Key_Left:
        return nudge(QPointF(-step, 0));
    case Qt::Key_Right:
        return nudge(QPointF(step, 0));
    case Qt::Key_Up:
        return nudge(QPointF(0, -step));
    case Qt::Key_Down:
        return nudge(QPointF(0, step));
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return deleteSelection();
    case Qt::Key_Escape:
        // Escape cancels a pending insert and clears the selection.
        m_insert.reset();
        viewport()->unsetCursor();
        return setSelection({});
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

void DesignSurface::mousePressEvent(QMouseEvent *event)
{
    // Without a pending insert, the click goes to the view for selection, rubber band and item
    // drags.
    if (!m_insert || event->button() != Qt::LeftButton) return QGraphicsView::mousePressEvent(event);
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const int band = bandAt(scenePos);
    const ReportObject::Kind kind = *m_insert;
    // This click uses up insert mode even if it lands on no band.
    m_insert.reset();
    viewport()->unsetCursor();
    // bandAt gives -1 only when the template has no bands.
    if (band < 0) return;
    const QPointF at = bandPoint(band, scenePos);
    const double bandHeight = m_document.reportTemplate().bands[size_t(band)].height;
    // Default size in mm: 100 wide for a fields block and 40 for other kinds; 6 high, cut to the
    // band height when the band is shorter (a 4 mm band gives 4).
    const QSizeF size = kind == ReportObject::Kind::Fields ? QSizeF(100, std::min(bandHeight, 6.0))
                                                           : QSizeF(40, std::min(bandHeight, 6.0));
    ReportObjectRefs added;
    m_document.change(QStringLiteral("插入对象"), [&](ReportTemplate &t) {
        added = reportdesign::addObjects(t, band, {reportdesign::newObject(t, kind, QRectF(at, size))});
    });
    m_selection = added;
    setCurrentBand(band);
}

void DesignSurface::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) return QGraphicsView::wheelEvent(event);
    // Ctrl+wheel zooms by 1.25 up or 0.8 down, which are inverse steps, so one up then one down
    // returns to the same zoom; a plain wheel scrolls.
    setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
}

void DesignSurface::dragEnterEvent(QDragEnterEvent *event)
{
    // Only field drags and plain text are accepted; other drags are ignored.
    if (event->mimeData()->hasFormat(QLatin1String(kFieldMime)) || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void DesignSurface::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
    // While dragging, the band under the cursor becomes the current band, so the rulers follow it.
    setCurrentBand(bandAt(mapToScene(event->position().toPoint())));
}

void DesignSurface::dropEvent(QDropEvent *event)
{
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(QLatin1String(kFieldMime))) {
        // The payload is dataset and column joined by a newline, in UTF-8; anything that does not
        // split into exactly two parts is ignored.
        const QStringList field = QString::fromUtf8(mime->data(QLatin1String(kFieldMime))).split(QLatin1Char('\n'));
        if (field.size() == 2) dropField(scenePos, field[0], field[1]);
    } else if (mime->hasText()) {
        dropText(scenePos, mime->text());
    }
    event->acceptProposedAction();
    setFocus();
}

void DesignSurface::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // Scrolling moves the band origin on screen, so the rulers are told to repaint.
    emit viewMoved();
}
