/*
 * Builds the property panel's controls and connects each one to an edit of the selected objects.
 * Small factories make millimetre spin boxes, check boxes and combo boxes with object names.
 * onChange wraps a control's change signal so that its value goes through apply as a labelled
 * change that sets one property on every selected object. The memo text goes to applyText and the
 * fields block's three controls go to applyFields, because those handlers read their controls as a
 * whole. The groups are stacked top to bottom in one vertical layout, and a stretch at the end
 * keeps them at the top.
 */
#include "printing/windows/designer/PropertyPanel.h"

#include "printing/logic/designer/ReportDesignBinding.h"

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
#include <QVBoxLayout>

// The property editor's controls and their connections.

namespace {

// The range starts at 0 and shows one decimal. Callers that need a higher floor or another unit
// raise the minimum or replace the suffix afterwards, as the font size and line width do.
QDoubleSpinBox *spin(const QString &name, double max, double step = 0.5)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(0, max);
    box->setDecimals(1);
    box->setSingleStep(step);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

QCheckBox *check(const QString &name, const QString &text)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

QComboBox *combo(const QString &name, const QStringList &items)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

} // namespace

// The control's class is taken from the signal's member pointer, so callers can pass a plain
// QObject and connect still sees the signal's own class. The generic lambda receives the signal's
// argument, for example a double from a spin box or a QFont from the font box. Inside apply it
// hands that value, together with each object, to edit under the label what.
template <typename Signal, typename Edit>
void PropertyPanel::onChange(QObject *control, Signal signal, const QString &what, Edit edit)
{
    using Control = typename QtPrivate::FunctionPointer<Signal>::Object;
    connect(static_cast<Control *>(control), signal, this,
            [this, what, edit](const auto &value) { apply(what, [&](ReportObject &o) { edit(o, value); }); });
}

void PropertyPanel::build(const ReportDesignBinding &binding)
{
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("selectionTitle"));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_textBox = new QGroupBox(QStringLiteral("显示的文字"));
    auto *textLayout = new QVBoxLayout(m_textBox);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("memoText"));
    m_text->setPlaceholderText(QStringLiteral("普通文字, 或在 [ ] 中写字段与函数, 例如 合计: [SUM(list.\"金额\")]"));
    m_text->setMaximumHeight(80);
    m_textError = new QLabel;
    m_textError->setObjectName(QStringLiteral("expressionError"));
    m_textError->setStyleSheet(QStringLiteral("color: #b00020"));
    m_textError->setWordWrap(true);
    textLayout->addWidget(m_text);
    textLayout->addWidget(m_textError);
    layout->addWidget(m_textBox);
    // textChanged fires on every keystroke, so the text is applied, and its expressions checked,
    // while it is typed rather than when focus leaves.
    connect(m_text, &QPlainTextEdit::textChanged, this, &PropertyPanel::applyText);

    auto *placeBox = new QGroupBox(QStringLiteral("位置和大小"));
    auto *place = new QFormLayout(placeBox);
    m_x = spin(QStringLiteral("objectX"), 1000);
    m_y = spin(QStringLiteral("objectY"), 1000);
    m_width = spin(QStringLiteral("objectWidth"), 1000);
    m_height = spin(QStringLiteral("objectHeight"), 1000);
    place->addRow(QStringLiteral("左"), m_x);
    place->addRow(QStringLiteral("上"), m_y);
    place->addRow(QStringLiteral("宽"), m_width);
    place->addRow(QStringLiteral("高"), m_height);
    layout->addWidget(placeBox);
    // One member pointer is reused for all the spin boxes, so each onChange passes it with a
    // lambda that takes a double.
    const auto spinChanged = &QDoubleSpinBox::valueChanged;
    // moveLeft and moveTop shift the rectangle and keep its size, while setWidth and setHeight
    // keep the top-left corner and change only the extent.
    onChange(m_x, spinChanged, QStringLiteral("位置"), [](ReportObject &o, double v) { o.rect.moveLeft(v); });
    onChange(m_y, spinChanged, QStringLiteral("位置"), [](ReportObject &o, double v) { o.rect.moveTop(v); });
    onChange(m_width, spinChanged, QStringLiteral("大小"), [](ReportObject &o, double v) { o.rect.setWidth(v); });
    onChange(m_height, spinChanged, QStringLiteral("大小"), [](ReportObject &o, double v) { o.rect.setHeight(v); });

    m_fontBox = new QGroupBox(QStringLiteral("字体和对齐"));
    auto *font = new QFormLayout(m_fontBox);
    m_family = new QFontComboBox;
    m_family->setObjectName(QStringLiteral("fontFamily"));
    m_size = spin(QStringLiteral("fontSize"), 72, 1);
    m_size->setSuffix(QStringLiteral(" 磅"));
    // Raising the minimum after spin set the range 0..72 leaves the font size limited to 4..72
    // points.
    m_size->setMinimum(4);
    auto *styles = new QHBoxLayout;
    m_bold = check(QStringLiteral("fontBold"), QStringLiteral("粗体"));
    m_italic = check(QStringLiteral("fontItalic"), QStringLiteral("斜体"));
    m_underline = check(QStringLiteral("fontUnderline"), QStringLiteral("下划线"));
    for (QCheckBox *box : {m_bold, m_italic, m_underline})
        styles->addWidget(box);
    // The item order is left, centre, right, and it must match the alignment table in the handler
    // below. The vertical combo has the same rule for top, centre, bottom.
    m_hAlign = combo(QStringLiteral("alignHorizontal"),
                     {QStringLiteral("靠左"), QStringLiteral("居中"), QStringLiteral("靠右")});
    m_vAlign = combo(QStringLiteral("alignVertical"),
                     {QStringLiteral("靠上"), QStringLiteral("居中"), QStringLiteral("靠下")});
    m_wrap = check(QStringLiteral("wordWrap"), QStringLiteral("文字太长时自动换行"));
    font->addRow(QStringLiteral("字体"), m_family);
    font->addRow(QStringLiteral("字号"), m_size);
    font->addRow(QString(), styles);
    font->addRow(QStringLiteral("水平"), m_hAlign);
    font->addRow(QStringLiteral("垂直"), m_vAlign);
    font->addRow(QString(), m_wrap);
    layout->addWidget(m_fontBox);
    onChange(m_family, &QFontComboBox::currentFontChanged, QStringLiteral("字体"),
             [](ReportObject &o, const QFont &f) { o.font.family = f.family(); });
    onChange(m_size, spinChanged, QStringLiteral("字号"), [](ReportObject &o, double v) { o.font.size = v; });
    const auto toggled = &QCheckBox::toggled;
    onChange(m_bold, toggled, QStringLiteral("粗体"), [](ReportObject &o, bool on) { o.font.bold = on; });
    onChange(m_italic, toggled, QStringLiteral("斜体"), [](ReportObject &o, bool on) { o.font.italic = on; });
    onChange(m_underline, toggled, QStringLiteral("下划线"), [](ReportObject &o, bool on) { o.font.underline = on; });
    onChange(m_wrap, toggled, QStringLiteral("自动换行"), [](ReportObject &o, bool on) { o.wordWrap = on; });
    // The index is clamped to 0..2, so an index of -1 from an emptied combo falls back to the
    // first entry instead of reading outside the table.
    onChange(m_hAlign, &QComboBox::currentIndexChanged, QStringLiteral("对齐方式"), [](ReportObject &o, int i) {
        const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        // Only the horizontal bits are replaced. For example, AlignRight|AlignBottom with index 1
        // becomes AlignHCenter|AlignBottom.
        o.alignment = h[std::clamp(i, 0, 2)] | (o.alignment & Qt::AlignVertical_Mask);
    });
    onChange(m_vAlign, &QComboBox::currentIndexChanged, QStringLiteral("对齐方式"), [](ReportObject &o, int i) {
        const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        o.alignment = v[std::clamp(i, 0, 2)] | (o.alignment & Qt::AlignHorizontal_Mask);
    });

    m_frameBox = new QGroupBox(QStringLiteral("边框"));
    auto *frame = new QFormLayout(m_frameBox);
    auto *sides = new QHBoxLayout;
    // These three arrays run in parallel with one entry per side, so index i ties a check box and
    // its object name to one frame bit.
    const char *names[] = {"frameLeft", "frameTop", "frameRight", "frameBottom"};
    const char *texts[] = {"左", "上", "右", "下"};
    const int bits[] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = check(QString::fromUtf8(names[i]), QString::fromUtf8(texts[i]));
        sides->addWidget(m_frame[i]);
        // The bit is captured by value, so each box sets or clears only its own side. For example,
        // unticking top on a frame of left|top leaves left. Objects that are neither memos nor
        // fields blocks keep their frame unchanged even when they are selected.
        onChange(m_frame[i], toggled, QStringLiteral("边框"), [bit = bits[i]](ReportObject &o, bool on) {
            if (o.kind == ReportObject::Kind::Memo || o.kind == ReportObject::Kind::Fields)
                o.frame = on ? o.frame | bit : o.frame & ~bit;
        });
    }
    m_lineWidth = spin(QStringLiteral("lineWidth"), 5, 0.1);
    // With this minimum the line width control stays within 0.1..5 mm.
    m_lineWidth->setMinimum(0.1);
    frame->addRow(QStringLiteral("边框线"), sides);
    frame->addRow(QStringLiteral("线宽"), m_lineWidth);
    layout->addWidget(m_frameBox);
    onChange(m_lineWidth, spinChanged, QStringLiteral("线宽"), [](ReportObject &o, double v) { o.lineWidth = v; });

    m_fieldsBox = new QGroupBox(QStringLiteral("字段块 (数据集的各列并排打印)"));
    auto *fields = new QFormLayout(m_fieldsBox);
    // The list starts with an empty entry, so the binding's data sets sit at index 1 onward in
    // their binding order. The empty entry's text is then replaced with the label for the detail
    // rows.
    QStringList sets{QString()};
    for (const ReportDataSet &set : binding.dataSets)
        sets << set.name();
    m_dataSet = combo(QStringLiteral("fieldsDataSet"), sets);
    m_dataSet->setItemText(0, QStringLiteral("(明细数据)"));
    m_show = combo(QStringLiteral("fieldsShow"),
                   {QStringLiteral("列名"), QStringLiteral("每行的值"), QStringLiteral("合计")});
    m_widths = new QLineEdit;
    m_widths->setObjectName(QStringLiteral("fieldsWidths"));
    m_widths->setPlaceholderText(QStringLiteral("各列宽度, 例如 30, 20 (空着则平分)"));
    m_widthsError = new QLabel;
    m_widthsError->setStyleSheet(QStringLiteral("color: #b00020"));
    fields->addRow(QStringLiteral("数据集"), m_dataSet);
    fields->addRow(QStringLiteral("显示"), m_show);
    fields->addRow(QStringLiteral("列宽"), m_widths);
    fields->addRow(QString(), m_widthsError);
    layout->addWidget(m_fieldsBox);
    // The widths apply on editingFinished rather than on each keystroke, so a half-typed list such
    // as "30," is not applied while the user is still typing.
    connect(m_dataSet, &QComboBox::currentIndexChanged, this, &PropertyPanel::applyFields);
    connect(m_show, &QComboBox::currentIndexChanged, this, &PropertyPanel::applyFields);
    connect(m_widths, &QLineEdit::editingFinished, this, &PropertyPanel::applyFields);
    layout->addStretch();
}
