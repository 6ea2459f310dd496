/*
 * Turns a ReportTemplate back into the "key = value" text the parser reads: the [page] section
 * first, then each band in stored order with its objects under it. Comments kept on the template,
 * a band or an object are written just above the header they belong to, and the template's end
 * comments come last after a blank line, so they survive a load and a save. Each object writes
 * only the keys that differ from the page font or from a default ReportObject, apart from rect,
 * align and the kind-specific keys.
 */
#include "printing/logic/ReportTemplateParser.h"

#include <QStringList>

namespace {

// 'g' with 10 significant digits drops trailing zeros, so 15.0 is written as "15" and 0.2 as
// "0.2".
QString number(double v)
{
    return QString::number(v, 'g', 10);
}

// The words are the KIND names of a "[band KIND]" header. The empty string after the switch is
// reached only by a value outside the enum.
QString bandName(ReportBandKind kind)
{
    switch (kind) {
    case ReportBandKind::Title:
        return QStringLiteral("Title");
    case ReportBandKind::PageHeader:
        return QStringLiteral("PageHeader");
    case ReportBandKind::ColumnHeader:
        return QStringLiteral("ColumnHeader");
    case ReportBandKind::MasterData:
        return QStringLiteral("MasterData");
    case ReportBandKind::GroupHeader:
        return QStringLiteral("GroupHeader");
    case ReportBandKind::GroupFooter:
        return QStringLiteral("GroupFooter");
    case ReportBandKind::Summary:
        return QStringLiteral("Summary");
    case ReportBandKind::PageFooter:
        return QStringLiteral("PageFooter");
    }
    return {};
}

// Horizontal flags are tested centre first, then right, otherwise "left". Vertical flags are
// tested top, then bottom, otherwise "middle". So AlignRight | AlignVCenter gives "right middle",
// and an alignment with no vertical flag also gives "middle".
QString alignmentText(Qt::Alignment a)
{
    const QString h = a & Qt::AlignHCenter ? QStringLiteral("center")
                      : a & Qt::AlignRight ? QStringLiteral("right")
                                           : QStringLiteral("left");
    const QString v = a & Qt::AlignTop      ? QStringLiteral("top")
                      : a & Qt::AlignBottom ? QStringLiteral("bottom")
                                            : QStringLiteral("middle");
    return h + QLatin1Char(' ') + v;
}

// Zero gives "none" and exactly FrameAll gives "all". Any other mask lists its sides in the fixed
// order left, top, right, bottom, e.g. FrameLeft | FrameBottom gives "left bottom".
QString frameText(int frame)
{
    if (frame == 0) return QStringLiteral("none");
    if (frame == FrameAll) return QStringLiteral("all");
    QStringList sides;
    if (frame & FrameLeft) sides << QStringLiteral("left");
    if (frame & FrameTop) sides << QStringLiteral("top");
    if (frame & FrameRight) sides << QStringLiteral("right");
    if (frame & FrameBottom) sides << QStringLiteral("bottom");
    return sides.join(QLatin1Char(' '));
}

void writeObject(QStringList &out, const ReportObject &o, const ReportFontSpec &defaultFont)
{
    // Indexed by int(o.kind), so the order must match the enum order of ReportObject::Kind.
    static const char *const kinds[] = {"memo", "line", "rect", "fields"};
    out << o.comments;
    out << QStringLiteral("[%1]").arg(QLatin1String(kinds[int(o.kind)]));
    out << QStringLiteral("rect = %1, %2, %3, %4")
               .arg(number(o.rect.x()), number(o.rect.y()), number(o.rect.width()), number(o.rect.height()));
    // Lines and rects stop here with their line width always written; memos and fields go on to
    // text, font, alignment and frame.
    if (o.kind == ReportObject::Kind::Line || o.kind == ReportObject::Kind::Rect) {
        out << QStringLiteral("linewidth = ") + number(o.lineWidth);
        return;
    }
    if (o.kind == ReportObject::Kind::Memo)
        out << QStringLiteral("text = ") + QString(o.text).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (o.kind == ReportObject::Kind::Fields) {
        if (!o.dataset.isEmpty()) out << QStringLiteral("dataset = ") + o.dataset;
        // Indexed by int(o.show), in the same order as the show values names, values, sums.
        static const char *const shows[] = {"names", "values", "sums"};
        out << QStringLiteral("show = ") + QLatin1String(shows[int(o.show)]);
        if (!o.widths.isEmpty()) {
            QStringList w;
            for (double v : o.widths)
                w << number(v);
            out << QStringLiteral("widths = ") + w.join(QStringLiteral(", "));
        }
    }
    // Font and size are written only when they differ from the page default. An object left at the
    // default therefore keeps following the page font when the page font changes.
    if (o.font.family != defaultFont.family) out << QStringLiteral("font = ") + o.font.family;
    if (o.font.size != defaultFont.size) out << QStringLiteral("fontsize = ") + number(o.font.size);
    QStringList style;
    if (o.font.bold) style << QStringLiteral("bold");
    if (o.font.italic) style << QStringLiteral("italic");
    if (o.font.underline) style << QStringLiteral("underline");
    if (!style.isEmpty()) out << QStringLiteral("style = ") + style.join(QLatin1Char(' '));
    out << QStringLiteral("align = ") + alignmentText(o.alignment);
    if (o.frame != 0) out << QStringLiteral("frame = ") + frameText(o.frame);
    // A default ReportObject gives the reference width, so a memo or fields block at the default
    // writes no linewidth key.
    if (o.lineWidth != ReportObject().lineWidth) out << QStringLiteral("linewidth = ") + number(o.lineWidth);
    if (!o.wordWrap) out << QStringLiteral("wrap = no");
}

} // namespace

QString writeReportTemplate(const ReportTemplate &t)
{
    // The template's leading comments come before [page], so they stay at the top of the file.
    QStringList out = t.comments;
    const ReportPageSettings &p = t.page;
    out << QStringLiteral("[page]");
    out << QStringLiteral("paper = ") + p.paper;
    out << QStringLiteral("orientation = ") + (p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    out << QStringLiteral("margins = %1, %2, %3, %4")
               .arg(number(p.margins.left()), number(p.margins.top()), number(p.margins.right()),
                    number(p.margins.bottom()));
    out << QStringLiteral("font = ") + t.defaultFont.family;
    out << QStringLiteral("fontsize = ") + number(t.defaultFont.size);
    for (const ReportBand &band : t.bands) {
        // Each band starts after a blank line, with its own comments directly above its header.
        out << QString() << band.comments << QStringLiteral("[band %1]").arg(bandName(band.kind));
        out << QStringLiteral("height = ") + number(band.height);
        if (!band.dataset.isEmpty()) out << QStringLiteral("dataset = ") + band.dataset;
        if (!band.condition.isEmpty()) out << QStringLiteral("condition = ") + band.condition;
        for (const ReportObject &o : band.objects)
            writeObject(out, o, t.defaultFont);
    }
    if (!t.endComments.isEmpty()) out << QString() << t.endComments;
    // The joined text always ends with a newline.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
