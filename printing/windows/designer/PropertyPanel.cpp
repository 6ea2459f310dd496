/*
 * Edits the properties of the selected objects on the design surface and writes each edit back
 * through the document as an undo step. refresh copies the first selected object's values into the
 * widgets whenever the document or the selection changes. It sets m_refreshing while doing so, and
 * apply and applyText return at once while that flag is set. apply runs one edit over every
 * selected object that still resolves, so a multi-selection changes all together.
 */
#include "printing/windows/designer/PropertyPanel.h"

#include "printing/logic/designer/ReportDesignBinding.h"
#include "printing/logic/designer/ReportDesignDocument.h"
#include "printing/windows/designer/DesignSurface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kTextMergeBase = 100000; // typing into one memo undoes as one step

// Sets a widget with its signals blocked, so the change does not reach any edit handler.
template <typename W> void setQuietly(W *widget, const std::function<void(W *)> &set)
{
    const QSignalBlocker block(widget);
    set(widget);
}

} // namespace

PropertyPanel::PropertyPanel(ReportDesignDocument &document, DesignSurface &surface, const ReportDesignBinding &binding,
                             QWidget *parent)
    : QWidget(parent), m_document(document), m_surface(surface)
{
    setObjectName(QStringLiteral("propertyPanel"));
    build(binding);
    connect(&m_document, &ReportDesignDocument::changed, this, &PropertyPanel::refresh);
    connect(&m_surface, &DesignSurface::selectionRefsChanged, this, &PropertyPanel::refresh);
    refresh();
}

void PropertyPanel::apply(const QString &what, const std::function<void(ReportObject &)> &edit, int mergeKey)
{
    if (m_refreshing) return;
    const ReportObjectRefs refs = m_surface.selection();
    m_document.change(
        what,
        [&](ReportTemplate &t) {
            // Refs that no longer resolve are skipped.
            for (const ReportObjectRef &ref : refs)
                if (ReportObject *o = reportdesign::objectAt(t, ref)) edit(*o);
        },
        mergeKey);
}

void PropertyPanel::applyText()
{
    const ReportObjectRefs refs = m_surface.selection();
    if (m_refreshing || refs.isEmpty()) return;
    const QString text = m_text->toPlainText();
    const Result<std::vector<ReportTextPart>> parsed = parseReportText(text);
    // The parse error is shown, but the text is stored anyway, so a half-typed expression is kept.
    m_textError->setText(parsed ? QString() : QStringLiteral("表达式有误: ") + parsed.error().message);
    // One merge key per memo: band 2, object 5 gives 100000 + 2005 = 102005, so typing into the
    // same memo joins one undo step, while another memo starts a new one.
    const int key = kTextMergeBase + refs.first().band * 1000 + refs.first().object;
    apply(
        QStringLiteral("修改文字"),
        [&](ReportObject &o) {
            // Text goes only to memos; other kinds in a mixed selection are left alone.
            if (o.kind == ReportObject::Kind::Memo) (void)reportdesign::setMemoText(o, text);
        },
        key);
}

void PropertyPanel::applyFields()
{
    QList<double> widths;
    // Empty pieces are skipped, so "10,,20" gives [10, 20] and an empty box gives no widths; any
    // piece that is not a number, or is negative, shows the error and changes nothing.
    for (const QString &piece : m_widths->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double w = piece.trimmed().toDouble(&ok);
        if (!ok || w < 0) {
            m_widthsError->setText(QStringLiteral("列宽应为以逗号分隔的数"));
            return;
        }
        widths << w;
    }
    m_widthsError->clear();
    // Index 0 means no data set and is stored as an empty name.
    const QString set = m_dataSet->currentIndex() > 0 ? m_dataSet->currentText() : QString();
    // When the combo has no current item (-1), the first Show value is used.
    const auto show = ReportObject::Show(std::max(0, m_show->currentIndex()));
    apply(QStringLiteral("字段块"), [&](ReportObject &o) {
        if (o.kind != ReportObject::Kind::Fields) return;
        o.dataset = set;
        o.show = show;
        o.widths = widths;
    });
}

void PropertyPanel::focusText()
{
    // Only a memo selection enables the text box.
    if (!m_textBox->isEnabled()) return;
    m_text->setFocus();
    m_text->moveCursor(QTextCursor::End);
}

bool PropertyPanel::insertIntoText(const QString &text)
{
    if (!m_textBox->isEnabled()) return false;
    m_text->insertPlainText(text);
    return true;
}

void PropertyPanel::refresh()
{
    const ReportObjectRefs refs = m_surface.selection();
    const ReportObject *o =
        refs.isEmpty() ? nullptr : reportdesign::objectAt(m_document.reportTemplate(), refs.first());
    m_refreshing = true;
    // With nothing selected, the whole panel is disabled.
    setEnabled(o != nullptr);
    // Indexed by int(o->kind).
    static const char *const kinds[] = {"文本", "线", "框", "字段块"};
    m_title->setText(!o                 ? QStringLiteral("请先在页面上点选一个对象")
                     : refs.size() == 1 ? QStringLiteral("选中: %1").arg(QString::fromUtf8(kinds[int(o->kind)]))
                                        : QStringLiteral("选中 %1 个对象 (修改会用于全部)").arg(refs.size()));
    const bool memo = o && o->kind == ReportObject::Kind::Memo;
    const bool textual = memo || (o && o->kind == ReportObject::Kind::Fields);
    m_textBox->setEnabled(memo);
    m_fontBox->setEnabled(textual);
    m_fieldsBox->setVisible(o && o->kind == ReportObject::Kind::Fields);
    for (QCheckBox *side : m_frame)
        side->setEnabled(textual);
    if (o) {
        // The text is rewritten only when it differs, so a refresh caused by typing leaves the
        // cursor where it is.
        if (memo && m_text->toPlainText() != o->text)
            setQuietly<QPlainTextEdit>(m_text, [&](auto *w) { w->setPlainText(o->text); });
        if (!memo) setQuietly<QPlainTextEdit>(m_text, [](auto *w) { w->clear(); });
        const Result<std::vector<ReportTextPart>> parsed = parseReportText(memo ? o->text : QString());
        m_textError->setText(parsed ? QString() : QStringLiteral("表达式有误: ") + parsed.error().message);
        m_x->setValue(o->rect.x());
        m_y->setValue(o->rect.y());
        m_width->setValue(o->rect.width());
        m_height->setValue(o->rect.height());
        m_family->setCurrentFont(QFont(o->font.family));
        m_size->setValue(o->font.size);
        m_bold->setChecked(o->font.bold);
        m_italic->setChecked(o->font.italic);
        m_underline->setChecked(o->font.underline);
        m_wrap->setChecked(o->wordWrap);
        const Qt::Alignment a = o->alignment;
        // AlignHCenter is tested before AlignRight, giving index 1 for centre, 2 for right and 0
        // otherwise; vertically, index 1 (middle) is used when neither top nor bottom is set.
        m_hAlign->setCurrentIndex(a & Qt::AlignHCenter ? 1 : a & Qt::AlignRight ? 2 : 0);
        m_vAlign->setCurrentIndex(a & Qt::AlignTop ? 0 : a & Qt::AlignBottom ? 2 : 1);
        const int bits[] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
        for (int i = 0; i < 4; ++i)
            m_frame[i]->setChecked(o->frame & bits[i]);
        m_lineWidth->setValue(o->lineWidth);
        // MatchFixedString compares case-insensitively.
        int set = o->dataset.isEmpty() ? 0 : m_dataSet->findText(o->dataset, Qt::MatchFixedString);
        if (set < 0) { // a set the calling window does not offer: shown as written, never as another
            m_dataSet->addItem(o->dataset);
            set = m_dataSet->count() - 1;
        }
        m_dataSet->setCurrentIndex(set);
        m_show->setCurrentIndex(int(o->show));
        QStringList widths;
        for (double w : o->widths)
            widths << QString::number(w, 'g', 6);
        m_widths->setText(widths.join(QStringLiteral(", ")));
    }
    m_refreshing = false;
}
