/*
 * Lays out a report template on pages in two passes. The placement pass walks the bands in print
 * order: the title, the repeated page and column headers, group headers, one master band per data
 * row, group footers, then the summary. It measures each band's grown height and starts a new page
 * when the next band would cross the line above the page footer. The evaluation pass then fills
 * every placed band with values. Page bands get a scope built from the master rows that landed on
 * their page, together with the final page count. A Layout holds the running state (page plans,
 * current y) and resets the shared evaluator's scope before each evaluation.
 */
#include "printing/logic/ReportLayout.h"

#include "printing/logic/ReportRenderer.h"

#include <algorithm>

namespace {

// A band's height once its wrapping memos have grown to show their whole text, and each object's height.
struct Stretch {
    // The band's height in mm after growth; equals the template height when no object grew.
    double height = 0;
    std::vector<double> objects; // empty: every object as the template gives it
};

// One band placed on a page plan, kept until the evaluation pass fills it.
struct PlacedBand {
    const ReportBand *band = nullptr;
    double top = 0;    // mm from the paper's top edge
    ReportScope scope; // page bands get theirs when the page is complete
    // True for the page header, column header and page footer: they never count as content, never
    // cause a break, and evaluatePages replaces their scope.
    bool pageBand = false;
    Stretch stretch;
};

// One page as planned, before any object is evaluated.
struct PagePlan {
    std::vector<PlacedBand> bands;
    int firstRow = -1, endRow = -1; // master rows on the page: [firstRow, endRow)
    // Set by the first band that is not a page band, so a page holding only its headers still
    // takes the next band however tall it is.
    bool hasContent = false;
};

class Layout {
  public:
    Layout(const ReportTemplate &t, const ReportPageSettings &page, const ReportDataSet *master, ReportEvaluator &e)
        : m_template(t), m_page(page), m_master(master), m_evaluator(e)
    {
        m_paper = page.orientedSize();
        m_pageHeader = t.firstBand(ReportBandKind::PageHeader);
        m_columnHeader = t.firstBand(ReportBandKind::ColumnHeader);
        m_pageFooter = t.firstBand(ReportBandKind::PageFooter);
        m_masterBand = m_master ? t.firstBand(ReportBandKind::MasterData) : nullptr;
        // The y (mm from the paper's top) where the page footer begins; every other band must end
        // at or above it. Example: A4 portrait 297 mm, bottom margin 10, footer 8 gives 279.
        m_bottom = m_paper.height() - page.margins.bottom() - (m_pageFooter ? m_pageFooter->height : 0);
        // what a page holds below its repeated headers: no band grows taller
        m_capacity = m_bottom - page.margins.top() - (m_pageHeader ? m_pageHeader->height : 0) -
                     (m_columnHeader && m_masterBand ? m_columnHeader->height : 0);
    }

    // The order matters: startPage(true) leaves out the headers, so the title lands above the
    // first page header. Without a master band, rows is 0, groupStarts yields empty level vectors,
    // and placeRows places nothing.
    Result<ReportDocument> run()
    {
        const int rows = m_masterBand ? m_master->rowCount() : 0;
        startPage(true);
        // The title is measured and filled with row 0 current and the whole row range [0, rows).
        if (const ReportBand *title = m_template.firstBand(ReportBandKind::Title)) put(title, scopeOf(0, 0, rows));
        if (m_pageHeader) put(m_pageHeader, {}, true);
        if (m_columnHeader && m_masterBand) put(m_columnHeader, {}, true);
        Result<void> grouped = placeRows(rows);
        if (!grouped) return grouped.error();
        if (const ReportBand *summary = m_template.firstBand(ReportBandKind::Summary))
            put(summary, scopeOf(rows - 1, 0, rows));
        return evaluatePages();
    }

  private:
    // Page and total-page fields stay at their defaults here; measurement and evaluatePages set
    // them.
    ReportScope scopeOf(int row, int first, int last) const
    {
        ReportScope s;
        s.master = m_master;
        s.row = row;
        s.first = first;
        s.last = last;
        return s;
    }

    // Every page after the first starts with its page header and, when rows repeat, its column
    // header, both at the top margin.
    void startPage(bool first)
    {
        m_pages.emplace_back();
        m_y = m_page.margins.top();
        if (first) return; // the first page puts the title above its page header
        if (m_pageHeader) put(m_pageHeader, {}, true);
        if (m_columnHeader && m_masterBand) put(m_columnHeader, {}, true);
    }

    // Measures first, then breaks if needed, then places, so the band's top is taken from the new
    // page when a break happens.
    void put(const ReportBand *band, const ReportScope &scope, bool pageBand = false)
    {
        Stretch stretch = pageBand ? Stretch{band->height, {}} : stretchOf(*band, scope);
        // A band taller than an empty page still goes on that page rather than breaking forever.
        if (!pageBand && m_pages.back().hasContent && m_y + stretch.height > m_bottom) startPage(false);
        PagePlan &page = m_pages.back();
        const double height = stretch.height;
        page.bands.push_back({band, m_y, scope, pageBand, std::move(stretch)});
        if (!pageBand) page.hasContent = true;
        // Only master rows extend the page's row range; group headers and footers do not. firstRow
        // is set once and endRow moves with every row.
        if (band == m_masterBand) {
            if (page.firstRow < 0) page.firstRow = scope.row;
            page.endRow = scope.row + 1;
        }
        m_y += height;
    }

    // Only word-wrapping memos and value rows of fields can grow; name and sum rows keep their
    // height.
    static bool wraps(const ReportObject &o)
    {
        return o.wordWrap && (o.kind == ReportObject::Kind::Memo ||
                              (o.kind == ReportObject::Kind::Fields && o.show == ReportObject::Show::Values));
    }

    // A memo (or a row of fields) whose text wraps onto more lines than its height shows grows, and its band
    // with it, keeping the space below it; a text of one line never changes a height. Texts are measured with
    // the band's values; one that fails to evaluate keeps its height (the fill reports it).
    Stretch stretchOf(const ReportBand &band, const ReportScope &scope)
    {
        Stretch stretch{band.height, {}};
        if (std::none_of(band.objects.begin(), band.objects.end(), wraps)) return stretch;
        ReportScope measured = scope;
        // The page being filled is counted 1-based from the plans so far; the total page count is
        // not known yet and keeps its default.
        measured.page = int(m_pages.size());
        m_evaluator.setScope(measured);
        double bottom = band.height;
        bool grown = false;
        for (const ReportObject &o : band.objects) {
            double height = o.rect.height();
            if (wraps(o)) {
                const double needed = neededHeight(o, scope);
                const double oneLine = reportTextHeight(QStringLiteral("x"), o.font, o.rect.width(), false);
                if (needed > height && needed > oneLine * 1.5) {
                    height = needed;
                    grown = true;
                }
            }
            stretch.objects.push_back(height);
            // Keeps the gap below each object. Example: object top 2 mm, template bottom 8 mm in a
            // 10 mm band, grown to 12 mm: 2 + 12 + 2 = 16 mm.
            bottom = std::max(bottom, o.rect.top() + height + std::max(0.0, band.height - o.rect.bottom()));
        }
        // Dropping the per-object heights tells fillBand to use the template heights unchanged.
        if (!grown) return Stretch{band.height, {}};
        // Never below the template height and never above a page's capacity, unless the template
        // band itself is taller. Example: needed 300, capacity 250, template 20 gives 250.
        stretch.height = std::min(bottom, std::max(band.height, m_capacity));
        for (size_t i = 0; i < band.objects.size(); ++i) {
            const ReportObject &o = band.objects[i];
            // a framed cell that reaches the band's foot is a cell of a table row: it grows with the row, so
            // the grid stays closed beside a long name
            if (o.kind == ReportObject::Kind::Memo && o.frame != 0 && o.rect.bottom() >= band.height - 1e-6)
                stretch.objects[i] = std::max(stretch.objects[i], stretch.height - o.rect.top());
            // taller than a page: cut at the page's foot
            stretch.objects[i] = std::min(stretch.objects[i], stretch.height - o.rect.top());
        }
        return stretch;
    }

    // Memos evaluate their text in the scope stretchOf set; a failure gives 0, so the object keeps
    // its height. Fields take the tallest column value of the current row (row 0 of any set other
    // than the master); an unknown set gives 0.
    double neededHeight(const ReportObject &o, const ReportScope &scope)
    {
        if (o.kind == ReportObject::Kind::Memo) {
            Result<QString> text = m_evaluator.text(o.parts);
            return text ? reportTextHeight(text.value(), o.font, o.rect.width(), true) : 0;
        }
        const ReportDataSet *set = o.dataset.isEmpty() ? m_master : m_evaluator.dataSet(o.dataset);
        if (!set) return 0;
        const std::vector<double> widths = fieldWidths(o, *set);
        const int row = set == m_master ? scope.row : 0;
        double needed = 0;
        for (int c = 0; c < int(widths.size()); ++c)
            needed =
                std::max(needed, reportTextHeight(set->text(set->value(row, c), c), o.font, widths[size_t(c)], true));
        return needed;
    }

    // Columns without a width of their own share what the given widths leave of the object's width.
    static std::vector<double> fieldWidths(const ReportObject &o, const ReportDataSet &set)
    {
        const int columns = int(set.columns().size());
        double given = 0;
        for (int c = 0; c < columns && c < o.widths.size(); ++c)
            given += o.widths[c];
        // At least 1, so there is no division by zero when every column has its own width.
        const int unsized = std::max(1, columns - int(o.widths.size()));
        const double shared = std::max(0.0, o.rect.width() - given) / unsized;
        std::vector<double> widths;
        for (int c = 0; c < columns; ++c)
            widths.push_back(c < o.widths.size() ? o.widths[c] : shared);
        return widths;
    }

    // Group keys per level, evaluated once per row.
    Result<std::vector<std::vector<bool>>> groupStarts(int rows)
    {
        std::vector<const ReportBand *> headers;
        for (const ReportBand &b : m_template.bands)
            if (b.kind == ReportBandKind::GroupHeader) headers.push_back(&b);
        std::vector<std::vector<bool>> starts(headers.size(), std::vector<bool>(size_t(rows), false));
        for (size_t level = 0; level < headers.size(); ++level) {
            QString previous;
            for (int r = 0; r < rows; ++r) {
                // Each key is evaluated with a one-row range around its row.
                m_evaluator.setScope(scopeOf(r, r, r + 1));
                Result<QVariant> key = m_evaluator.evaluate(*headers[level]->group);
                if (!key) return located(key.error(), headers[level]->line);
                const QString text = ReportEvaluator::toText(key.value());
                // An inner group restarts whenever its outer group does, even if its own key is
                // unchanged.
                const bool outerStarts = level > 0 && starts[level - 1][size_t(r)];
                starts[level][size_t(r)] = r == 0 || outerStarts || text != previous;
                previous = text;
            }
        }
        m_groupHeaders = headers;
        for (const ReportBand &b : m_template.bands)
            if (b.kind == ReportBandKind::GroupFooter) m_groupFooters.push_back(&b);
        return starts;
    }

    // For each row: the headers of groups starting there (outer to inner), the master band, then
    // the footers of groups ending there (inner to outer). Example: four rows with groups starting
    // at 0 and 2: row 0 header over [0,2), row 1 footer, row 2 header over [2,4), row 3 footer.
    Result<void> placeRows(int rows)
    {
        Result<std::vector<std::vector<bool>>> startsResult = groupStarts(rows);
        if (!startsResult) return startsResult.error();
        const std::vector<std::vector<bool>> &starts = startsResult.value();
        const size_t levels = starts.size();
        std::vector<int> groupStart(levels, 0), groupEnd(levels, rows);
        for (int r = 0; r < rows; ++r) {
            for (size_t g = 0; g < levels; ++g) {
                if (!starts[g][size_t(r)]) continue;
                groupStart[g] = r;
                int end = r + 1;
                // The group runs to the next row where the same level starts again, or to the end.
                while (end < rows && !starts[g][size_t(end)])
                    ++end;
                groupEnd[g] = end;
                put(m_groupHeaders[g], scopeOf(r, r, end));
            }
            // The master band's range runs from the innermost group's first row (0 without groups)
            // to the current row inclusive.
            put(m_masterBand, scopeOf(r, levels ? groupStart[levels - 1] : 0, r + 1));
            for (size_t g = levels; g-- > 0;) {
                // A level with no matching footer band places nothing when its group ends.
                if (r + 1 != groupEnd[g] || g >= m_groupFooters.size()) continue;
                put(m_groupFooters[g], scopeOf(r, groupStart[g], groupEnd[g]));
            }
        }
        return {};
    }

    // Page bands are evaluated only here, once every page exists, so TOTALPAGES and each page's
    // row range are final.
    Result<ReportDocument> evaluatePages()
    {
        ReportDocument document;
        document.paperSize = m_paper;
        document.landscape = m_page.landscape;
        const int total = int(m_pages.size());
        int rowsBefore = 0;
        for (int p = 0; p < total; ++p) {
            PagePlan &plan = m_pages[size_t(p)];
            // A page with no master rows gets an empty range where the previous page stopped.
            // Example: page 3 after a page ending at row 40 gets [40, 40).
            if (plan.firstRow < 0) plan.firstRow = plan.endRow = rowsBefore;
            rowsBefore = plan.endRow;
            // The footer sits at a fixed place above the bottom margin, whatever height the page's
            // content reached.
            if (m_pageFooter)
                plan.bands.push_back(
                    {m_pageFooter, m_paper.height() - m_page.margins.bottom() - m_pageFooter->height, {}, true, {}});
            ReportPage page;
            for (PlacedBand &placed : plan.bands) {
                ReportScope scope = placed.scope;
                if (placed.pageBand) {
                    const bool footer = placed.band == m_pageFooter;
                    // A header sees the page's first row, a footer its last; on a page without
                    // rows the footer's row is one before firstRow.
                    scope = scopeOf(footer ? plan.endRow - 1 : plan.firstRow, plan.firstRow, plan.endRow);
                }
                scope.page = p + 1;
                scope.totalPages = total;
                m_evaluator.setScope(scope);
                Result<void> done = fillBand(*placed.band, placed.top, placed.stretch, page);
                if (!done) return done.error();
            }
            document.pages.push_back(std::move(page));
        }
        return document;
    }

    // Keeps the message, adds the template's name and line, and carries the detail over unchanged.
    AppError located(const AppError &e, int line) const
    {
        return makeError(QStringLiteral("%1（报表模板 %2 第%3行）").arg(e.message, m_template.sourceName).arg(line),
                         e.detail);
    }

    // Each object's rect moves by the left margin and the band's top. When the band grew, its
    // height is replaced by the stretched one. A fields object turns into one item per column
    // instead of one item.
    Result<void> fillBand(const ReportBand &band, double top, const Stretch &stretch, ReportPage &page)
    {
        const QPointF origin(m_page.margins.left(), top);
        for (size_t i = 0; i < band.objects.size(); ++i) {
            const ReportObject &o = band.objects[i];
            ReportItem item;
            item.rect = o.rect.translated(origin);
            if (!stretch.objects.empty()) item.rect.setHeight(stretch.objects[i]);
            item.font = o.font;
            item.alignment = o.alignment;
            item.frame = o.frame;
            item.lineWidth = o.lineWidth;
            item.wordWrap = o.wordWrap;
            if (o.kind == ReportObject::Kind::Fields) {
                Result<void> done = fillFields(o, item, page);
                if (!done) return located(done.error(), o.line);
                continue;
            }
            if (o.kind == ReportObject::Kind::Line) item.kind = ReportItem::Kind::Line;
            if (o.kind == ReportObject::Kind::Rect) item.kind = ReportItem::Kind::Rect;
            if (o.kind == ReportObject::Kind::Memo) {
                Result<QString> text = m_evaluator.text(o.parts);
                if (!text) return located(text.error(), o.line);
                item.text = text.value();
            }
            page.items.push_back(std::move(item));
        }
        return {};
    }

    // Every column of a data set side by side: names, the current row's values, or sums over the band's rows.
    Result<void> fillFields(const ReportObject &o, const ReportItem &cell, ReportPage &page)
    {
        const ReportScope &scope = m_evaluator.scope();
        const ReportDataSet *set = o.dataset.isEmpty() ? m_master : m_evaluator.dataSet(o.dataset);
        if (!set) return makeError(QStringLiteral("未知的数据集: %1").arg(o.dataset));
        const int columns = int(set->columns().size());
        const std::vector<double> widths = fieldWidths(o, *set);
        double x = cell.rect.left();
        for (int c = 0; c < columns; ++c) {
            const double width = widths[size_t(c)];
            ReportItem item = cell;
            item.rect = QRectF(x, cell.rect.top(), width, cell.rect.height());
            x += width;
            const int row = set == m_master ? scope.row : 0;
            const bool leftAligned = (cell.alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
            if (o.show == ReportObject::Show::Names) {
                item.text = set->columns()[c];
            } else if (o.show == ReportObject::Show::Values) {
                const QVariant value = set->value(row, c);
                item.text = set->text(value, c);
                const int type = value.typeId();
                // Numbers are right-aligned only when the template asked for left alignment;
                // centred or right-aligned cells keep their setting.
                if (leftAligned && (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong))
                    item.alignment = Qt::AlignRight | (cell.alignment & Qt::AlignVertical_Mask); // numbers line up
            } else {
                const bool master = set == m_master;
                // The master set sums over the band's row range, so a group footer totals its
                // group; other sets sum all their rows.
                item.text = set->isSummable(c)
                                ? columnSum(*set, c, master ? scope.first : 0, master ? scope.last : set->rowCount())
                                : QString();
                // The first column gets the fixed label when it has no sum of its own.
                if (c == 0 && item.text.isEmpty())
                    item.text = QStringLiteral("合计");
                else if (leftAligned)
                    item.alignment = Qt::AlignRight | (cell.alignment & Qt::AlignVertical_Mask);
            }
            page.items.push_back(std::move(item));
        }
        return {};
    }

    // Sums numeric values over rows [first, last), skipping nulls. Any non-numeric value, or no
    // numeric value at all, leaves the sum blank. Example: 2, null, 3.5 gives 5.5, formatted
    // through set.text like the column's values.
    static QString columnSum(const ReportDataSet &set, int column, int first, int last)
    {
        double total = 0;
        bool any = false;
        for (int r = first; r < last; ++r) {
            const QVariant v = set.value(r, column);
            if (v.isNull()) continue;
            const int type = v.typeId();
            if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong) return {};
            total += v.toDouble();
            any = true;
        }
        return any ? set.text(total, column) : QString();
    }

    const ReportTemplate &m_template;
    const ReportPageSettings &m_page;
    const ReportDataSet *m_master;
    ReportEvaluator &m_evaluator;
    QSizeF m_paper;
    const ReportBand *m_pageHeader = nullptr, *m_columnHeader = nullptr, *m_pageFooter = nullptr;
    const ReportBand *m_masterBand = nullptr;
    std::vector<const ReportBand *> m_groupHeaders, m_groupFooters;
    std::vector<PagePlan> m_pages;
    double m_bottom = 0, m_y = 0, m_capacity = 0;
};

} // namespace

// One Layout is built per call and used for a single run.
Result<ReportDocument> layoutReport(const ReportTemplate &reportTemplate, const ReportPageSettings &page,
                                    const ReportDataSet *master, ReportEvaluator &evaluator)
{
    Layout layout(reportTemplate, page, master, evaluator);
    return layout.run();
}
