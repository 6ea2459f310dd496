/*
 * Implements the designer's edits as plain functions that change a ReportTemplate in place,
 * finding objects by band index and by index inside the band. Most of these functions resolve
 * references through objectAt first and do nothing for a stale reference. Objects that are placed
 * or moved pass through keptInBand, so they never start above or left of their band. New bands are
 * placed by print rank from bandKinds, and group headers and footers are paired by their order in
 * the band list. Memo texts and group conditions are stored as text and parsed alongside it, so a
 * text that fails to parse stays in the template and expressionProblems reports it.
 */
#include "printing/logic/designer/ReportDesignEdits.h"

#include <algorithm>
#include <cmath>

namespace reportdesign {

namespace {

// Gives the kind's position in bandKinds, where a smaller rank prints earlier; addBand compares
// these ranks to decide where a new band goes.
int printRank(ReportBandKind kind)
{
    return int(bandKinds().indexOf(kind));
}

bool validBand(const ReportTemplate &t, int band)
{
    return band >= 0 && size_t(band) < t.bands.size();
}

// Shifts the rectangle so its left and top are at least zero and keeps its size, e.g. (-3, 5,
// 10x4) becomes (0, 5, 10x4); the right and bottom edges are not limited here.
QRectF keptInBand(QRectF r)
{
    r.moveTo(std::max(0.0, r.x()), std::max(0.0, r.y()));
    return r;
}

} // namespace

const QList<ReportBandKind> &bandKinds()
{
    // The order matters to addBand, which inserts after the last band ranked at or before the new
    // kind, so a GroupHeader lands after a ColumnHeader and before MasterData.
    static const QList<ReportBandKind> kinds = {ReportBandKind::Title,        ReportBandKind::PageHeader,
                                                ReportBandKind::ColumnHeader, ReportBandKind::GroupHeader,
                                                ReportBandKind::MasterData,   ReportBandKind::GroupFooter,
                                                ReportBandKind::Summary,      ReportBandKind::PageFooter};
    return kinds;
}

QString bandCaption(ReportBandKind kind)
{
    switch (kind) {
    case ReportBandKind::Title:
        return QStringLiteral("报表标题");
    case ReportBandKind::PageHeader:
        return QStringLiteral("页眉");
    case ReportBandKind::ColumnHeader:
        return QStringLiteral("列标题");
    case ReportBandKind::MasterData:
        return QStringLiteral("明细数据");
    case ReportBandKind::GroupHeader:
        return QStringLiteral("分组头");
    case ReportBandKind::GroupFooter:
        return QStringLiteral("分组尾");
    case ReportBandKind::Summary:
        return QStringLiteral("报表合计");
    case ReportBandKind::PageFooter:
        return QStringLiteral("页脚");
    }
    // Reached only for a value outside the listed enumerators, which gets an empty caption.
    return {};
}

bool bandKindRepeats(ReportBandKind kind)
{
    return kind == ReportBandKind::GroupHeader || kind == ReportBandKind::GroupFooter;
}

// Returns null for any out-of-range band or object index, including the -1 defaults of
// ReportObjectRef, so callers can pass stale references.
const ReportObject *objectAt(const ReportTemplate &t, ReportObjectRef ref)
{
    if (!validBand(t, ref.band)) return nullptr;
    const ReportBand &b = t.bands[size_t(ref.band)];
    return ref.object >= 0 && size_t(ref.object) < b.objects.size() ? &b.objects[size_t(ref.object)] : nullptr;
}

ReportObject *objectAt(ReportTemplate &t, ReportObjectRef ref)
{
    // The const_cast only undoes the constness added by std::as_const, because t is non-const
    // here.
    return const_cast<ReportObject *>(objectAt(std::as_const(t), ref));
}

void moveObjects(ReportTemplate &t, const ReportObjectRefs &refs, QPointF delta)
{
    // Every object moves by the same delta, but one pushed past its band's top or left stops at
    // zero while the others take the full move, so the selection's shape can change.
    for (const ReportObjectRef &ref : refs)
        if (ReportObject *o = objectAt(t, ref)) o->rect = keptInBand(o->rect.translated(delta));
}

ReportObjectRef moveObjectToBand(ReportTemplate &t, ReportObjectRef ref, int band, QPointF topLeft)
{
    const ReportObject *o = objectAt(t, ref);
    // An unknown object or target band leaves the template untouched and returns the old
    // reference.
    if (!o || !validBand(t, band)) return ref;
    ReportObject moved = *o;
    moved.rect = keptInBand(QRectF(topLeft, moved.rect.size()));
    // Within the same band the object is overwritten at its index, so its reference stays valid.
    if (band == ref.band) {
        t.bands[size_t(band)].objects[size_t(ref.object)] = moved;
        return ref;
    }
    // The object is erased from its old band and appended to the new one, and its new reference is
    // its index at the end of that band.
    removeObjects(t, {ref});
    return addObjects(t, band, {moved}).value(0);
}

void setObjectRect(ReportTemplate &t, ReportObjectRef ref, QRectF rect)
{
    ReportObject *o = objectAt(t, ref);
    if (!o) return;
    // A line keeps one of its extents at zero; every other object keeps a visible size.
    const bool line = o->kind == ReportObject::Kind::Line;
    // A memo given a width of 0.4 mm gets 1 mm, while a line given a height of 0 keeps it.
    rect.setWidth(std::max(line ? 0.0 : 1.0, rect.width()));
    rect.setHeight(std::max(line ? 0.0 : 1.0, rect.height()));
    o->rect = keptInBand(rect);
}

void setBandHeight(ReportTemplate &t, int band, double height)
{
    // Any height below 1 mm, including zero or a negative value, becomes 1 mm, and an invalid
    // index is ignored.
    if (validBand(t, band)) t.bands[size_t(band)].height = std::max(1.0, height);
}

static int bandCount(const ReportTemplate &t, ReportBandKind kind)
{
    return int(std::count_if(t.bands.cbegin(), t.bands.cend(), [kind](const ReportBand &b) { return b.kind == kind; }));
}

int addBand(ReportTemplate &t, ReportBandKind kind)
{
    // A kind that does not repeat is refused as soon as one band of that kind exists.
    if (!bandKindRepeats(kind) && t.firstBand(kind)) return -1;
    // A footer needs a header that has no footer yet: with two headers and two footers, a third
    // footer gives -1.
    if (kind == ReportBandKind::GroupFooter &&
        bandCount(t, ReportBandKind::GroupFooter) >= bandCount(t, ReportBandKind::GroupHeader))
        return -1;
    // With bands Title, PageHeader, MasterData, a GroupHeader (rank 3) is inserted at index 2: the
    // first two bands rank 0 and 1, and MasterData ranks 4.
    size_t at = 0;
    for (size_t i = 0; i < t.bands.size(); ++i)
        if (printRank(t.bands[i].kind) <= printRank(kind)) at = i + 1;
    ReportBand band;
    band.kind = kind;
    // A Title band starts 20 mm high and every other kind starts 8 mm high.
    band.height = kind == ReportBandKind::Title ? 20 : 8;
    // A new group header gets a fixed starting condition, which is parsed straight away; the parse
    // result is ignored.
    if (kind == ReportBandKind::GroupHeader) (void)setGroupCondition(band, QStringLiteral("''"));
    t.bands.insert(t.bands.begin() + qsizetype(at), band);
    return int(at);
}

void removeBand(ReportTemplate &t, int band)
{
    if (!validBand(t, band)) return;
    int footer = -1; // the footer of the same level closes the removed header's group
    if (t.bands[size_t(band)].kind == ReportBandKind::GroupHeader) {
        // The header's level is the number of group headers before it, and the footer taken along
        // is the footer with that same ordinal. For example, with headers at indexes 2 and 3 and
        // footers at 5 and 6, removing the header at 3 (level 1) also removes the footer at 6.
        int level = 0;
        for (int b = 0; b < band; ++b)
            level += t.bands[size_t(b)].kind == ReportBandKind::GroupHeader;
        for (int b = 0, seen = 0; b < int(t.bands.size()) && footer < 0; ++b)
            if (t.bands[size_t(b)].kind == ReportBandKind::GroupFooter && seen++ == level) footer = b;
    }
    // When the footer comes after the header it is erased first, so the header's index is still
    // correct; if no footer is found, or it comes before the header, only the header goes.
    if (footer > band) t.bands.erase(t.bands.begin() + footer);
    t.bands.erase(t.bands.begin() + band);
}

void fitBandsToObjects(ReportTemplate &t)
{
    // Heights only grow: a band already taller than its objects keeps its height.
    for (ReportBand &band : t.bands)
        for (const ReportObject &o : band.objects)
            band.height = std::max(band.height, o.rect.bottom());
}

bool moveBand(ReportTemplate &t, int band, int step)
{
    const int other = band + step;
    if (!validBand(t, band) || !validBand(t, other)) return false;
    // Only group headers and footers move, and only past a neighbour of the same kind; step -1 on
    // a GroupFooter that follows a MasterData band returns false.
    if (!bandKindRepeats(t.bands[size_t(band)].kind) || t.bands[size_t(band)].kind != t.bands[size_t(other)].kind)
        return false;
    std::swap(t.bands[size_t(band)], t.bands[size_t(other)]);
    return true;
}

ReportObjectRefs addObjects(ReportTemplate &t, int band, const std::vector<ReportObject> &objects)
{
    ReportObjectRefs refs;
    if (!validBand(t, band)) return refs;
    std::vector<ReportObject> &list = t.bands[size_t(band)].objects;
    for (const ReportObject &o : objects) {
        // Objects are appended, so existing references into the band stay valid and the new ones
        // take the last indexes; an invalid band adds nothing and returns an empty list.
        list.push_back(o);
        list.back().rect = keptInBand(o.rect);
        refs << ReportObjectRef{band, int(list.size()) - 1};
    }
    return refs;
}

void removeObjects(ReportTemplate &t, ReportObjectRefs refs)
{
    // Sorts by band and then by object index through the defaulted comparison; refs is taken by
    // value, so the caller's list keeps its order.
    std::sort(refs.begin(), refs.end());
    for (auto it = refs.crbegin(); it != refs.crend(); ++it) // from the back, so earlier indexes stay right
        if (objectAt(t, *it)) {
            std::vector<ReportObject> &list = t.bands[size_t(it->band)].objects;
            list.erase(list.begin() + it->object);
        }
}

void alignObjects(ReportTemplate &t, const ReportObjectRefs &refs, AlignEdge edge)
{
    // The first reference is the anchor, and an empty list or a stale first reference moves
    // nothing.
    const ReportObject *anchor = refs.isEmpty() ? nullptr : objectAt(t, refs.first());
    if (!anchor) return;
    // The anchor's rectangle is copied so its edges stay fixed while the loop, which visits the
    // anchor too, rewrites rectangles.
    const QRectF a = anchor->rect;
    for (const ReportObjectRef &ref : refs) {
        ReportObject *o = objectAt(t, ref);
        if (!o) continue;
        QRectF &r = o->rect;
        switch (edge) {
        case AlignEdge::Left:
            r.moveLeft(a.left());
            break;
        case AlignEdge::Right:
            r.moveRight(a.right());
            break;
        case AlignEdge::Top:
            r.moveTop(a.top());
            break;
        case AlignEdge::Bottom:
            r.moveBottom(a.bottom());
            break;
        }
        // Right or bottom alignment can push a wider object past zero: with the anchor's right
        // edge at 20, an object 30 wide would start at -10 and is clamped to 0, so it ends at 30.
        r = keptInBand(r);
    }
}

void makeSameSize(ReportTemplate &t, const ReportObjectRefs &refs, bool width, bool height)
{
    const ReportObject *anchor = refs.isEmpty() ? nullptr : objectAt(t, refs.first());
    if (!anchor) return;
    const QSizeF size = anchor->rect.size();
    for (const ReportObjectRef &ref : refs) {
        ReportObject *o = objectAt(t, ref);
        if (!o) continue;
        // setWidth and setHeight keep the top-left corner, so resized objects grow or shrink
        // toward the right and bottom.
        if (width) o->rect.setWidth(size.width());
        if (height) o->rect.setHeight(size.height());
    }
}

ReportObject newObject(const ReportTemplate &t, ReportObject::Kind kind, QRectF rect)
{
    ReportObject o;
    o.kind = kind;
    o.font = t.defaultFont;
    o.rect = keptInBand(rect);
    // A line starts horizontal with zero height, and a fields block starts framed on all sides.
    if (kind == ReportObject::Kind::Line) o.rect.setHeight(0);
    if (kind == ReportObject::Kind::Fields) o.frame = FrameAll;
    return o;
}

QString fieldExpression(const QString &dataset, const QString &column)
{
    // A dataset Orders and a column Qty give [Orders."Qty"].
    return QStringLiteral("[%1.\"%2\"]").arg(dataset, column);
}

ReportObjectRefs dropField(ReportTemplate &t, int band, QPointF at, const QString &dataset, const QString &column)
{
    if (!validBand(t, band)) return {};
    const ReportBand &target = t.bands[size_t(band)];
    const double width = 30;
    // The value memo is 30 mm wide and 6 mm high, or the band's height if that is smaller.
    const double height = std::min(target.height, 6.0);
    ReportObject value = newObject(t, ReportObject::Kind::Memo, QRectF(at, QSizeF(width, height)));
    (void)setMemoText(value, fieldExpression(dataset, column));
    ReportObjectRefs refs = addObjects(t, band, {value});
    if (target.kind != ReportBandKind::MasterData) return refs;
    // Only the first ColumnHeader band gets a caption, placed at the same x at the top of that
    // band and at most 7 mm high; if there is no such band, only the value memo is returned.
    for (size_t i = 0; i < t.bands.size(); ++i) {
        if (t.bands[i].kind != ReportBandKind::ColumnHeader) continue;
        ReportObject header =
            newObject(t, ReportObject::Kind::Memo, QRectF(at.x(), 0, width, std::min(t.bands[i].height, 7.0)));
        (void)setMemoText(header, column);
        header.font.bold = true;
        refs << addObjects(t, int(i), {header});
        break;
    }
    return refs;
}

ReportObjectRefs splitFields(ReportTemplate &t, const QString &dataset, const QString &setName,
                             const QList<FieldColumn> &columns)
{
    ReportObjectRefs added;
    if (columns.isEmpty()) return added;
    for (size_t b = 0; b < t.bands.size(); ++b) {
        std::vector<ReportObject> &objects = t.bands[b].objects;
        // i does not advance after an erase, so the object that slides into slot i is checked
        // next; the memos appended below go to the band's end and are skipped because they are not
        // fields blocks.
        for (size_t i = 0; i < objects.size();) {
            // The block is copied because the erase that follows would invalidate a reference into
            // the vector.
            const ReportObject block = objects[i];
            // Dataset names are compared without regard to case.
            if (block.kind != ReportObject::Kind::Fields || block.dataset.compare(dataset, Qt::CaseInsensitive) != 0) {
                ++i;
                continue;
            }
            objects.erase(objects.begin() + qsizetype(i));
            // Widths as the printout divides them: given widths first, the rest share what is left.
            double given = 0;
            for (int c = 0; c < columns.size() && c < block.widths.size(); ++c)
                given += block.widths[c];
            // A block 100 wide with widths {20, 30} and four columns gives given = 50, so the last
            // two columns get 50 / 2 = 25 each; when widths outnumber columns the divisor stays at
            // 1.
            const double shared = std::max(0.0, block.rect.width() - given) /
                                  std::max<qsizetype>(1, columns.size() - block.widths.size());
            // Numeric columns are right-aligned only when the block itself is left-aligned, and
            // the block's vertical alignment is kept.
            const bool leftAligned = (block.alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
            const Qt::Alignment numberAlign = Qt::AlignRight | (block.alignment & Qt::AlignVertical_Mask);
            std::vector<ReportObject> memos;
            double x = block.rect.left();
            for (int c = 0; c < columns.size(); ++c) {
                ReportObject memo = block;
                memo.kind = ReportObject::Kind::Memo;
                // Each memo starts as a copy of the block, with the settings that belong only to
                // fields blocks cleared.
                memo.dataset.clear();
                memo.widths.clear();
                const double width = c < block.widths.size() ? block.widths[c] : shared;
                memo.rect = QRectF(x, block.rect.top(), width, block.rect.height());
                x += width;
                const FieldColumn &column = columns[c];
                const QString field = QStringLiteral("%1.\"%2\"").arg(setName, column.name);
                QString text = column.name;
                // A names row shows the bare column name and a values row shows [set."column"]. A
                // sums row shows SUM for a summable column, a fixed caption on a first column that
                // is not summable, and nothing on the others.
                if (block.show == ReportObject::Show::Values) text = QLatin1Char('[') + field + QLatin1Char(']');
                if (block.show == ReportObject::Show::Sums)
                    text = column.summable ? QStringLiteral("[SUM(%1)]").arg(field)
                           : c == 0        ? QStringLiteral("合计")
                                           : QString();
                if (block.show != ReportObject::Show::Names && column.numeric && leftAligned)
                    memo.alignment = numberAlign;
                (void)setMemoText(memo, text);
                memos.push_back(memo);
            }
            // The memos are appended to the block's own band, and their references are collected
            // for the caller.
            added << addObjects(t, int(b), memos);
        }
    }
    return added;
}

Result<void> setMemoText(ReportObject &object, const QString &text)
{
    object.text = text;
    Result<std::vector<ReportTextPart>> parts = parseReportText(text);
    if (!parts) {
        // On a parse failure the text is still stored but its parts are emptied, so parts left
        // over from an older text never stay next to the new one.
        object.parts.clear();
        return parts.error();
    }
    object.parts = std::move(parts).value();
    return {};
}

Result<void> setGroupCondition(ReportBand &band, const QString &condition)
{
    band.condition = condition;
    Result<ReportExprPtr> expr = parseReportExpression(condition);
    if (!expr) {
        // As with memo text, a failing condition is kept as text while the parsed group is
        // cleared.
        band.group.reset();
        return expr.error();
    }
    band.group = expr.value();
    return {};
}

QStringList expressionProblems(const ReportTemplate &t)
{
    QStringList problems;
    for (size_t b = 0; b < t.bands.size(); ++b) {
        const ReportBand &band = t.bands[b];
        // Band numbers in messages count from 1.
        const QString where = QStringLiteral("%1 (第%2个区域)").arg(bandCaption(band.kind)).arg(b + 1);
        if (band.kind == ReportBandKind::GroupHeader) {
            // The condition is parsed again from its text instead of relying on band.group.
            Result<ReportExprPtr> expr = parseReportExpression(band.condition);
            if (!expr) problems << QStringLiteral("%1 分组条件: %2").arg(where, expr.error().message);
        }
        for (size_t o = 0; o < band.objects.size(); ++o) {
            // Only memos are checked; text on objects of other kinds is not parsed here.
            if (band.objects[o].kind != ReportObject::Kind::Memo) continue;
            Result<std::vector<ReportTextPart>> parts = parseReportText(band.objects[o].text);
            if (!parts)
                problems << QStringLiteral("%1 第%2个对象: %3").arg(where).arg(o + 1).arg(parts.error().message);
        }
    }
    return problems;
}

double snapped(double value, double grid)
{
    // A grid of zero or less turns snapping off; 7.3 on a 2.5 grid gives round(2.92) = 3, so the
    // result is 7.5.
    return grid > 0 ? std::round(value / grid) * grid : value;
}

ReportPageSettings pageSettings(QSizeF paper, bool landscape, QMarginsF margins)
{
    struct Named {
        const char *name;
        double width, height;
    };
    static const Named papers[] = {{"A3", 297, 420}, {"A4", 210, 297},         {"A5", 148, 210},
                                   {"B5", 176, 250}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};
    ReportPageSettings page;
    // The portrait size is rounded to 0.1 mm before it is matched against named papers.
    const QSizeF portrait(std::round(paper.width() * 10) / 10, std::round(paper.height() * 10) / 10);
    page.paperSize = portrait;
    page.paper = QStringLiteral("%1x%2").arg(portrait.width()).arg(portrait.height());
    // A size within 0.6 mm of a named paper in both directions takes that paper's name and exact
    // size, so 210.3 x 296.8 becomes A4 at 210 x 297; any other size keeps a name such as
    // "200x250".
    for (const Named &p : papers)
        if (std::abs(p.width - portrait.width()) < 0.6 && std::abs(p.height - portrait.height()) < 0.6) {
            page.paper = QLatin1String(p.name);
            page.paperSize = QSizeF(p.width, p.height);
        }
    page.landscape = landscape;
    // Margins are rounded to tenths of a millimetre as well.
    const auto tenth = [](double v) { return std::round(v * 10) / 10; };
    page.margins =
        QMarginsF(tenth(margins.left()), tenth(margins.top()), tenth(margins.right()), tenth(margins.bottom()));
    return page;
}

} // namespace reportdesign
