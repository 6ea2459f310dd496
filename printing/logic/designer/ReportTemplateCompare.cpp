/*
 * Walks two templates field by field and returns a short label for the first place they differ,
 * with band and object positions counted from 1 as prefixes. Page settings, the default font and
 * comments are checked first, then the band count, then each band in order; inside a band its own
 * settings come before its objects. Parsed expressions are never compared, only the text and
 * condition strings they came from. An empty string means no difference was found.
 */
#include "printing/logic/designer/ReportTemplateCompare.h"

namespace {

bool sameFont(const ReportFontSpec &a, const ReportFontSpec &b)
{
    return a.family == b.family && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

QString objectDifference(const ReportObject &a, const ReportObject &b)
{
    if (a.kind != b.kind) return QStringLiteral("kind");
    if (a.rect != b.rect) return QStringLiteral("rect");
    // Text counts only for memos.
    if (a.kind == ReportObject::Kind::Memo && a.text != b.text) return QStringLiteral("text");
    // For lines and rectangles, only the line width and comments are checked after kind and rect,
    // so a difference in font, alignment or frame on them goes unreported.
    if (a.kind == ReportObject::Kind::Line || a.kind == ReportObject::Kind::Rect) {
        if (a.lineWidth != b.lineWidth) return QStringLiteral("linewidth");
        return a.comments == b.comments ? QString() : QStringLiteral("comments");
    }
    if (!sameFont(a.font, b.font)) return QStringLiteral("font");
    if (a.alignment != b.alignment) return QStringLiteral("align");
    if (a.frame != b.frame) return QStringLiteral("frame");
    if (a.lineWidth != b.lineWidth) return QStringLiteral("linewidth");
    if (a.wordWrap != b.wordWrap) return QStringLiteral("wrap");
    if (a.kind == ReportObject::Kind::Fields && (a.dataset != b.dataset || a.show != b.show || a.widths != b.widths))
        return QStringLiteral("fields");
    if (a.comments != b.comments) return QStringLiteral("comments");
    return {};
}

QString bandDifference(const ReportBand &a, const ReportBand &b)
{
    if (a.kind != b.kind) return QStringLiteral("kind");
    if (a.height != b.height) return QStringLiteral("height");
    if (a.dataset != b.dataset) return QStringLiteral("dataset");
    if (a.condition != b.condition) return QStringLiteral("condition");
    if (a.comments != b.comments) return QStringLiteral("comments");
    // Object counts are compared first, so the loop below stays within range for both lists.
    if (a.objects.size() != b.objects.size()) return QStringLiteral("对象数");
    for (size_t i = 0; i < a.objects.size(); ++i) {
        const QString d = objectDifference(a.objects[i], b.objects[i]);
        if (!d.isEmpty()) return QStringLiteral("对象 %1: %2").arg(i + 1).arg(d);
    }
    return {};
}

} // namespace

QString reportTemplateDifference(const ReportTemplate &a, const ReportTemplate &b)
{
    const ReportPageSettings &p = a.page, &q = b.page;
    if (p.paper != q.paper || p.paperSize != q.paperSize || p.landscape != q.landscape || p.margins != q.margins)
        return QStringLiteral("page");
    if (!sameFont(a.defaultFont, b.defaultFont)) return QStringLiteral("font");
    if (a.comments != b.comments || a.endComments != b.endComments) return QStringLiteral("comments");
    // Band counts are compared first, for the same reason as the object counts.
    if (a.bands.size() != b.bands.size()) return QStringLiteral("区域数");
    for (size_t i = 0; i < a.bands.size(); ++i) {
        const QString d = bandDifference(a.bands[i], b.bands[i]);
        if (!d.isEmpty()) return QStringLiteral("区域 %1: %2").arg(i + 1).arg(d);
    }
    return {};
}
