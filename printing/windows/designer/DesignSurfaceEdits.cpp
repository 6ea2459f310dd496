/*
 * Holds the DesignSurface operations that act on the current selection or on dropped data. Each
 * wraps its template edit in document.change, so it forms one undo step. Each method copies the
 * refs it needs out of m_selection before the change. After an edit that adds objects, the
 * returned refs become the selection, which the queued rebuild then shows.
 */
#include "printing/windows/designer/DesignSurface.h"

#include "printing/logic/designer/ReportDesignDocument.h"

// The surface's edits of the selection and of dropped fields, each one undoable step of the document.

namespace {

// At file scope, a copy made in one designer can be pasted into another during the run; it holds
// object values rather than refs, so later template edits do not affect it.
std::vector<ReportObject> g_clipboard; // copied objects, shared by every designer window

} // namespace

void DesignSurface::nudge(QPointF delta)
{
    if (m_selection.isEmpty()) return;
    const ReportObjectRefs refs = m_selection;
    // Merge key 1 is the same for every nudge, so a run of arrow presses can merge into one undo
    // step, the way kTextMergeBase groups typing.
    m_document.change(
        QStringLiteral("移动对象"), [&](ReportTemplate &t) { reportdesign::moveObjects(t, refs, delta); }, 1);
}

void DesignSurface::deleteSelection()
{
    if (m_selection.isEmpty()) return;
    const ReportObjectRefs refs = m_selection;
    // Cleared before the change, so nothing that reads the selection during it sees refs to
    // removed objects.
    m_selection.clear();
    m_document.change(QStringLiteral("删除对象"), [&](ReportTemplate &t) { reportdesign::removeObjects(t, refs); });
}

void DesignSurface::copySelection()
{
    if (m_selection.isEmpty()) return;
    g_clipboard.clear();
    // Refs that no longer resolve are skipped; the clipboard is replaced only when something is
    // selected.
    for (const ReportObjectRef &ref : m_selection)
        if (const ReportObject *o = reportdesign::objectAt(m_document.reportTemplate(), ref)) g_clipboard.push_back(*o);
}

void DesignSurface::paste()
{
    // Target band: the current band, otherwise the first selected object's band; with neither,
    // paste does nothing.
    const int band = m_currentBand >= 0 ? m_currentBand : (m_selection.isEmpty() ? -1 : m_selection.first().band);
    if (g_clipboard.empty() || band < 0) return;
    std::vector<ReportObject> objects = g_clipboard;
    // Copies land down and to the right by one grid step of at least 2 mm (2 mm with a 1 mm grid),
    // so they do not cover the originals.
    const double offset = std::max(2.0, gridStep());
    for (ReportObject &o : objects)
        o.rect.translate(offset, offset);
    ReportObjectRefs added;
    m_document.change(QStringLiteral("粘贴"),
                      [&](ReportTemplate &t) { added = reportdesign::addObjects(t, band, objects); });
    m_selection = added;
}

void DesignSurface::align(reportdesign::AlignEdge edge)
{
    const ReportObjectRefs refs = m_selection;
    m_document.change(QStringLiteral("对齐"), [&](ReportTemplate &t) { reportdesign::alignObjects(t, refs, edge); });
}

void DesignSurface::sameSize(bool width, bool height)
{
    const ReportObjectRefs refs = m_selection;
    m_document.change(QStringLiteral("相同大小"),
                      [&](ReportTemplate &t) { reportdesign::makeSameSize(t, refs, width, height); });
}

void DesignSurface::dropField(QPointF scenePos, const QString &dataset, const QString &column)
{
    const int band = bandAt(scenePos);
    if (band < 0) return;
    const QPointF at = bandPoint(band, scenePos);
    ReportObjectRefs added;
    m_document.change(QStringLiteral("拖入字段 %1").arg(column),
                      [&](ReportTemplate &t) { added = reportdesign::dropField(t, band, at, dataset, column); });
    // Only the first added object is selected, even when the drop adds several.
    m_selection = added.mid(0, 1);
    setCurrentBand(band);
}

void DesignSurface::dropText(QPointF scenePos, const QString &text)
{
    const int band = bandAt(scenePos);
    if (band < 0) return;
    const QPointF at = bandPoint(band, scenePos);
    ReportObjectRefs added;
    m_document.change(QStringLiteral("插入文本"), [&](ReportTemplate &t) {
        ReportObject memo = reportdesign::newObject(t, ReportObject::Kind::Memo, QRectF(at, QSizeF(40, 6)));
        (void)reportdesign::setMemoText(memo, text);
        added = reportdesign::addObjects(t, band, {memo});
    });
    m_selection = added;
}

bool DesignSurface::splitSelectedFields()
{
    const ReportObject *block =
        m_selection.isEmpty() ? nullptr : reportdesign::objectAt(m_document.reportTemplate(), m_selection.first());
    // Needs the first selected object to be a fields block whose data set the window binds;
    // otherwise it returns false and changes nothing.
    if (!block || block->kind != ReportObject::Kind::Fields) return false;
    const ReportDataSet *set = m_binding.dataSet(block->dataset);
    if (!set) return false;
    const QString dataset = block->dataset;
    const QList<reportdesign::FieldColumn> columns = m_binding.fieldColumns(*set);
    ReportObjectRefs added;
    m_document.change(QStringLiteral("拆成单独的列"),
                      [&](ReportTemplate &t) { added = reportdesign::splitFields(t, dataset, set->name(), columns); });
    m_selection = added;
    return true;
}
