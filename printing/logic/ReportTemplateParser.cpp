/*
 * Reads template text line by line into a ReportTemplate. A [page] section sets the paper,
 * orientation, margins and default font. Each [band X] section appends a band, and [memo], [line],
 * [rect] or [fields] appends an object to the latest band. Key = value lines go to whichever of
 * these is current. Comment lines are held back and given to the next section, or kept as end
 * comments. Group conditions and memo texts are parsed as they are read. After the last line a
 * structure check runs, and every error names the source and line. loadReportTemplate decodes the
 * file as UTF-8, or as GBK when UTF-8 fails.
 */
#include "printing/logic/ReportTemplateParser.h"

#include "foundation/logic/text/GbkCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>
#include <utility>

namespace {

// Sizes in mm, portrait.
struct PaperName {
    const char *name;
    double width, height;
};
constexpr PaperName kPapers[] = {{"A3", 297, 420}, {"A4", 210, 297},         {"A5", 148, 210},
                                 {"B5", 176, 250}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};

struct BandName {
    const char *name;
    ReportBandKind kind;
};
// Matched case-insensitively in [band] headers and used back for messages.
constexpr BandName kBandNames[] = {{"Title", ReportBandKind::Title},
                                   {"PageHeader", ReportBandKind::PageHeader},
                                   {"ColumnHeader", ReportBandKind::ColumnHeader},
                                   {"MasterData", ReportBandKind::MasterData},
                                   {"GroupHeader", ReportBandKind::GroupHeader},
                                   {"GroupFooter", ReportBandKind::GroupFooter},
                                   {"Summary", ReportBandKind::Summary},
                                   {"PageFooter", ReportBandKind::PageFooter}};

// Splits on commas, skipping empty pieces; a piece that is not a number or is negative fails. A
// count of 0 accepts any count. Example: "10, 5" and "10,,5" both give {10, 5} for count 2.
std::optional<QList<double>> numbers(const QString &value, int count)
{
    QList<double> result;
    for (const QString &piece : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = piece.trimmed().toDouble(&ok);
        if (!ok || v < 0) return std::nullopt;
        result.append(v);
    }
    if (count > 0 && result.size() != count) return std::nullopt;
    return result;
}

// Matched case-insensitively; any other word gives no value.
std::optional<bool> yesNo(const QString &value)
{
    const QString v = value.toLower();
    if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1")) return true;
    if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0")) return false;
    return std::nullopt;
}

class TemplateParser {
  public:
    explicit TemplateParser(const QString &source) { m_result.sourceName = source; }

    Result<ReportTemplate> parse(const QString &text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            // Drops a trailing CR, so text given directly with CRLF line ends parses the same as a
            // loaded file.
            m_raw = lines[i].endsWith(QLatin1Char('\r')) ? lines[i].chopped(1) : lines[i];
            const QString line = m_raw.trimmed();
            if (line.isEmpty()) continue;
            if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) {
                m_comments << line; // kept with the next section, so a saved template keeps its notes
                continue;
            }
            // The first fault stops parsing, reported at the current line.
            const QString fault = line.startsWith(QLatin1Char('[')) ? section(line) : keyValue(line);
            if (!fault.isEmpty()) return error(fault);
        }
        m_result.endComments = std::exchange(m_comments, {});
        // Runs after all lines, since a duplicate band can only be seen once every band is known.
        if (const QString fault = structureFault(); !fault.isEmpty()) return error(fault);
        return m_result;
    }

  private:
    // A template whose bands the layout would partly ignore: a second band of a kind that prints once,
    // a group footer with no group header to close, an object below the bottom of its band. Sets m_line.
    QString structureFault()
    {
        // GroupHeader and GroupFooter are left out: they may repeat.
        constexpr ReportBandKind single[] = {ReportBandKind::Title,        ReportBandKind::PageHeader,
                                             ReportBandKind::ColumnHeader, ReportBandKind::MasterData,
                                             ReportBandKind::Summary,      ReportBandKind::PageFooter};
        int headers = 0, footers = 0;
        for (size_t i = 0; i < m_result.bands.size(); ++i) {
            const ReportBand &band = m_result.bands[i];
            m_line = band.line;
            // Compares only with earlier bands, so the error points at the second band and the
            // message names the first one's line.
            for (ReportBandKind kind : single)
                for (size_t j = 0; j < i && band.kind == kind; ++j)
                    if (m_result.bands[j].kind == kind)
                        return QStringLiteral("区域 %1 重复 (第%2行已有一个)")
                            .arg(bandName(kind))
                            .arg(m_result.bands[j].line);
            if (band.kind == ReportBandKind::GroupHeader && !band.group) return QStringLiteral("分组头缺少 condition");
            if (band.kind == ReportBandKind::GroupHeader) ++headers;
            // A running count: each footer needs more headers before it than footers. Example:
            // header, footer, footer fails at the second footer.
            if (band.kind == ReportBandKind::GroupFooter && ++footers > headers)
                return QStringLiteral("分组尾 GroupFooter 前没有对应的分组头 GroupHeader");
            for (const ReportObject &o : band.objects) {
                m_line = o.line;
                // The small tolerance lets an object end exactly at the band's foot despite
                // rounding.
                if (o.rect.bottom() > band.height + 1e-6)
                    return QStringLiteral("对象 (y %1, 高 %2) 超出所在区域的高度 %3")
                        .arg(o.rect.top())
                        .arg(o.rect.height())
                        .arg(band.height);
            }
        }
        return {};
    }

    static QString bandName(ReportBandKind kind)
    {
        for (const BandName &b : kBandNames)
            if (b.kind == kind) return QLatin1String(b.name);
        return {};
    }

    // Uses m_line as it stands, which structureFault moves to the band or object at fault.
    AppError error(const QString &what) const { return lineError(m_line, what); }
    AppError lineError(int line, const QString &what) const
    {
        return makeError(QStringLiteral("报表模板错误 %1 第%2行: %3").arg(m_result.sourceName).arg(line).arg(what));
    }

    // Resets the current object and the page flag first, so later keys never go to the previous
    // section. Whitespace is collapsed, so "[ band  Title ]" is read the same as "[band Title]".
    QString section(const QString &line)
    {
        if (!line.endsWith(QLatin1Char(']'))) return QStringLiteral("节名缺少 ']'");
        const QStringList words = line.mid(1, line.size() - 2).simplified().split(QLatin1Char(' '));
        const QString head = words.value(0).toLower();
        m_object = nullptr;
        m_inPage = false;
        if (head == QLatin1String("page") && words.size() == 1) {
            m_inPage = true;
            m_result.comments << std::exchange(m_comments, {});
            return {};
        }
        if (head == QLatin1String("band") && words.size() == 2) {
            for (const BandName &b : kBandNames) {
                if (words[1].compare(QLatin1String(b.name), Qt::CaseInsensitive) != 0) continue;
                ReportBand band;
                band.kind = b.kind;
                band.line = m_line;
                band.comments = std::exchange(m_comments, {});
                m_result.bands.push_back(band);
                return {};
            }
            return QStringLiteral("不认识的区域 '%1'").arg(words[1]);
        }
        static const QStringList objectKinds = {QStringLiteral("memo"), QStringLiteral("line"), QStringLiteral("rect"),
                                                QStringLiteral("fields")};
        // The list's order matches ReportObject::Kind (Memo, Line, Rect, Fields), which the cast
        // relies on.
        const qsizetype kind = objectKinds.indexOf(head);
        if (kind < 0 || words.size() != 1) return QStringLiteral("不认识的节 '%1'").arg(line);
        if (m_result.bands.empty()) return QStringLiteral("对象必须写在某个 [band] 之后");
        ReportObject object;
        object.kind = static_cast<ReportObject::Kind>(kind);
        // A copy of the default font as it stands now; a font set later in [page] does not reach
        // objects already read.
        object.font = m_result.defaultFont;
        object.line = m_line;
        object.comments = std::exchange(m_comments, {});
        m_result.bands.back().objects.push_back(object);
        // Pushes into these vectors happen only in section(), which resets or reassigns this
        // pointer every time.
        m_object = &m_result.bands.back().objects.back();
        return {};
    }

    // An index of 0 or less means no '=' or an empty key. Keys go to [page] first, then the
    // current object, then the latest band.
    QString keyValue(const QString &line)
    {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) return QStringLiteral("应为 键 = 值");
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (m_inPage) return pageKey(key, value);
        if (m_object) return objectKey(key, value);
        if (!m_result.bands.empty()) return bandKey(key, value);
        return QStringLiteral("键 '%1' 不属于任何节").arg(key);
    }

    // A named paper matches case-insensitively. Any other value must be "W x H" with both numbers
    // positive. Example: "200 x 100" is split on x, joined with a comma and read as {200, 100}.
    QString pageKey(const QString &key, const QString &value)
    {
        ReportPageSettings &page = m_result.page;
        if (key == QLatin1String("paper")) {
            for (const PaperName &p : kPapers) {
                if (value.compare(QLatin1String(p.name), Qt::CaseInsensitive) != 0) continue;
                page.paper = QLatin1String(p.name);
                page.paperSize = QSizeF(p.width, p.height);
                return {};
            }
            const QStringList wh = value.toLower().split(QLatin1Char('x'));
            const auto size = numbers(wh.join(QLatin1Char(',')), 2);
            if (!size || (*size)[0] <= 0 || (*size)[1] <= 0) return QStringLiteral("纸张 '%1' 无法识别").arg(value);
            page.paper = value;
            page.paperSize = QSizeF((*size)[0], (*size)[1]);
        } else if (key == QLatin1String("orientation")) {
            if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                page.landscape = false;
            else if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                page.landscape = true;
            else
                return QStringLiteral("方向应为 portrait 或 landscape");
        } else if (key == QLatin1String("margins")) {
            // Order: left, top, right, bottom.
            const auto m = numbers(value, 4);
            if (!m) return QStringLiteral("页边距应为四个数 (左, 上, 右, 下)");
            page.margins = QMarginsF((*m)[0], (*m)[1], (*m)[2], (*m)[3]);
        } else if (key == QLatin1String("font")) {
            m_result.defaultFont.family = value;
        } else if (key == QLatin1String("fontsize")) {
            return fontSize(value, m_result.defaultFont);
        } else {
            return QStringLiteral("不认识的键 '%1'").arg(key);
        }
        return {};
    }

    // dataset applies only to MasterData and condition only to GroupHeader; on other bands they
    // are unknown keys.
    QString bandKey(const QString &key, const QString &value)
    {
        ReportBand &band = m_result.bands.back();
        if (key == QLatin1String("height")) {
            const auto h = numbers(value, 1);
            if (!h) return QStringLiteral("高度应为一个数");
            band.height = (*h)[0];
        } else if (key == QLatin1String("dataset") && band.kind == ReportBandKind::MasterData) {
            band.dataset = value;
        } else if (key == QLatin1String("condition") && band.kind == ReportBandKind::GroupHeader) {
            // The condition is kept as written alongside its parsed form, so the template can be
            // written back as it was.
            Result<ReportExprPtr> expr = parseReportExpression(value);
            if (!expr) return expr.error().message;
            band.condition = value;
            band.group = expr.value();
        } else {
            return QStringLiteral("不认识的键 '%1'").arg(key);
        }
        return {};
    }

    static QString fontSize(const QString &value, ReportFontSpec &font)
    {
        const auto s = numbers(value, 1);
        if (!s || (*s)[0] <= 0) return QStringLiteral("字号应为正数");
        font.size = (*s)[0];
        return {};
    }

    QString objectKey(const QString &key, const QString &value)
    {
        ReportObject &o = *m_object;
        if (key == QLatin1String("rect")) {
            const auto r = numbers(value, 4);
            if (!r) return QStringLiteral("rect 应为四个非负数 (x, y, 宽, 高)");
            o.rect = QRectF((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
        } else if (key == QLatin1String("text")) {
            // a text keeps its blanks: only the one space the writer puts after "=" is not part of it
            QString kept = m_raw.mid(m_raw.indexOf(QLatin1Char('=')) + 1);
            if (kept.startsWith(QLatin1Char(' '))) kept.remove(0, 1);
            // A literal backslash followed by n always becomes a newline.
            o.text = kept.replace(QLatin1String("\\n"), QLatin1String("\n"));
            Result<std::vector<ReportTextPart>> parts = parseReportText(o.text);
            if (!parts) return parts.error().message;
            o.parts = std::move(parts).value();
        } else if (key == QLatin1String("font")) {
            o.font.family = value;
        } else if (key == QLatin1String("fontsize")) {
            return fontSize(value, o.font);
        } else if (key == QLatin1String("style")) {
            // Words only turn styles on; "normal" is accepted and adds none.
            for (const QString &word : value.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (word == QLatin1String("bold"))
                    o.font.bold = true;
                else if (word == QLatin1String("italic"))
                    o.font.italic = true;
                else if (word == QLatin1String("underline"))
                    o.font.underline = true;
                else if (word != QLatin1String("normal"))
                    return QStringLiteral("不认识的字形 '%1'").arg(word);
            }
        } else if (key == QLatin1String("align")) {
            return alignment(value, o.alignment);
        } else if (key == QLatin1String("frame")) {
            return frame(value, o.frame);
        } else if (key == QLatin1String("linewidth")) {
            const auto w = numbers(value, 1);
            if (!w) return QStringLiteral("线宽应为一个数");
            o.lineWidth = (*w)[0];
        } else if (key == QLatin1String("wrap")) {
            const auto w = yesNo(value);
            if (!w) return QStringLiteral("wrap 应为 yes 或 no");
            o.wordWrap = *w;
        } else if (o.kind == ReportObject::Kind::Fields && key == QLatin1String("dataset")) {
            o.dataset = value;
        } else if (o.kind == ReportObject::Kind::Fields && key == QLatin1String("show")) {
            const QString v = value.toLower();
            if (v == QLatin1String("names"))
                o.show = ReportObject::Show::Names;
            else if (v == QLatin1String("values"))
                o.show = ReportObject::Show::Values;
            else if (v == QLatin1String("sums"))
                o.show = ReportObject::Show::Sums;
            else
                return QStringLiteral("show 应为 names、values 或 sums");
        } else if (o.kind == ReportObject::Kind::Fields && key == QLatin1String("widths")) {
            // Any number of widths is accepted; fieldWidths ignores those beyond the column count.
            const auto w = numbers(value, 0);
            if (!w) return QStringLiteral("widths 应为以逗号分隔的数");
            o.widths = *w;
        } else {
            return QStringLiteral("不认识的键 '%1'").arg(key);
        }
        return {};
    }

    // A missing word keeps left or middle, and a later word overrides an earlier one. Example:
    // "right top" gives AlignRight|AlignTop; an empty value gives left and middle.
    static QString alignment(const QString &value, Qt::Alignment &result)
    {
        Qt::Alignment horizontal = Qt::AlignLeft, vertical = Qt::AlignVCenter;
        for (const QString &word : value.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word == QLatin1String("left"))
                horizontal = Qt::AlignLeft;
            else if (word == QLatin1String("center"))
                horizontal = Qt::AlignHCenter;
            else if (word == QLatin1String("right"))
                horizontal = Qt::AlignRight;
            else if (word == QLatin1String("top"))
                vertical = Qt::AlignTop;
            else if (word == QLatin1String("middle"))
                vertical = Qt::AlignVCenter;
            else if (word == QLatin1String("bottom"))
                vertical = Qt::AlignBottom;
            else
                return QStringLiteral("不认识的对齐方式 '%1'").arg(word);
        }
        result = horizontal | vertical;
        return {};
    }

    // Starts from 0 and ORs each side in. Example: "left top" gives 3; "none" alone gives 0.
    static QString frame(const QString &value, int &result)
    {
        result = 0;
        for (const QString &word : value.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word == QLatin1String("all"))
                result |= FrameAll;
            else if (word == QLatin1String("left"))
                result |= FrameLeft;
            else if (word == QLatin1String("top"))
                result |= FrameTop;
            else if (word == QLatin1String("right"))
                result |= FrameRight;
            else if (word == QLatin1String("bottom"))
                result |= FrameBottom;
            else if (word != QLatin1String("none"))
                return QStringLiteral("不认识的边框 '%1'").arg(word);
        }
        return {};
    }

    ReportTemplate m_result;
    // The object receiving keys; null outside object sections.
    ReportObject *m_object = nullptr;
    bool m_inPage = false;
    int m_line = 0;
    QString m_raw;          // the line being read, as written (a text keeps its blanks)
    // Handed to the next section with std::exchange, which empties the list for the comments that
    // follow.
    QStringList m_comments; // comment lines not yet given to a section
};

} // namespace

Result<ReportTemplate> parseReportTemplate(const QString &text, const QString &sourceName)
{
    TemplateParser parser(sourceName);
    return parser.parse(text);
}

// Checks that the file exists first, so a missing file and an unreadable one get different
// messages. A byte order mark is removed after decoding and CRLF is turned into LF before parsing.
Result<ReportTemplate> loadReportTemplate(const QString &file)
{
    QFile f(file);
    if (!QFileInfo(file).isFile()) return makeError(QStringLiteral("报表模板文件不存在: %1").arg(file));
    if (!f.open(QIODevice::ReadOnly))
        return makeLoggedError(QStringLiteral("报表模板文件无法读取: %1").arg(file), {}, f.errorString());
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = gbk::decode(bytes); // saved by an editor that writes GBK
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return parseReportTemplate(text, QFileInfo(file).fileName());
}
