/*
 * Edits the template's bands through a list, an add menu with one action per band kind, remove and
 * move buttons, and a form for the current band's height, data set and group condition. Every edit
 * goes through ReportDesignDocument::change under an undo caption. The document's changed signal
 * and the surface's currentBandChanged both call refresh, which rebuilds the list and reloads the
 * form. The surface, not this panel, holds which band is current. m_refreshing keeps the signals
 * fired while refresh fills the widgets from being taken as user edits.
 */
#include "printing/windows/designer/BandPanel.h"

#include "foundation/windows/lists/ToolButtons.h"
#include "printing/logic/designer/ReportDesignBinding.h"
#include "printing/logic/designer/ReportDesignDocument.h"
#include "printing/windows/designer/DesignSurface.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr foundation::ToolButtonLook kDesignerToolButton{.textOnly = true};

} // namespace

BandPanel::BandPanel(ReportDesignDocument &document, DesignSurface &surface, const ReportDesignBinding &binding,
                     QWidget *parent)
    : QWidget(parent), m_document(document), m_surface(surface)
{
    setObjectName(QStringLiteral("bandPanel"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("bandList"));
    m_list->setMinimumHeight(150);
    layout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    m_add = foundation::toolButton(QStringLiteral("addBand"), QStringLiteral("添加区域"),
                                   QStringLiteral("在报表中加入一个区域"), kDesignerToolButton);
    m_add->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_add);
    // Actions are added in bandKinds() order and capture their index. refresh relies on this order
    // to map an action's position in the menu back to its kind.
    for (int i = 0; i < reportdesign::bandKinds().size(); ++i)
        menu->addAction(reportdesign::bandCaption(reportdesign::bandKinds()[i]), this, [this, i] { addBand(i); });
    m_add->setMenu(menu);
    m_remove = foundation::toolButton(QStringLiteral("removeBand"), QStringLiteral("删除"),
                                      QStringLiteral("删除选中的区域和其中的对象"), kDesignerToolButton);
    m_up = foundation::toolButton(QStringLiteral("bandUp"), QStringLiteral("上移"),
                                  QStringLiteral("分组区域的先后 (外层在前)"), kDesignerToolButton);
    m_down = foundation::toolButton(QStringLiteral("bandDown"), QStringLiteral("下移"),
                                    QStringLiteral("分组区域的先后 (外层在前)"), kDesignerToolButton);
    for (QToolButton *b : {m_add, m_remove, m_up, m_down})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_remove, &QToolButton::clicked, this, &BandPanel::removeBand);
    connect(m_up, &QToolButton::clicked, this, [this] { moveBand(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { moveBand(+1); });

    auto *form = new QFormLayout;
    m_height = new QDoubleSpinBox;
    m_height->setObjectName(QStringLiteral("bandHeight"));
    m_height->setRange(1, 500);
    m_height->setDecimals(1);
    m_height->setSuffix(QStringLiteral(" mm"));
    m_dataSet = new QComboBox;
    m_dataSet->setObjectName(QStringLiteral("bandDataSet"));
    // Index 0 stands for an empty data set name. applyBand stores an empty string when it is
    // chosen.
    m_dataSet->addItem(QStringLiteral("(窗口的明细数据)"));
    for (const ReportDataSet &set : binding.dataSets)
        m_dataSet->addItem(set.name());
    m_condition = new QLineEdit;
    m_condition->setObjectName(QStringLiteral("groupCondition"));
    m_condition->setPlaceholderText(QStringLiteral("值变化时开始新的一组, 例如 list.\"单号\""));
    m_conditionError = new QLabel;
    m_conditionError->setStyleSheet(QStringLiteral("color: #b00020"));
    m_conditionError->setWordWrap(true);
    form->addRow(QStringLiteral("高度"), m_height);
    form->addRow(QStringLiteral("逐行打印"), m_dataSet);
    form->addRow(QStringLiteral("分组条件"), m_condition);
    form->addRow(QString(), m_conditionError);
    layout->addLayout(form);
    // Any of the three fields writes all of them back through applyBand. The condition is applied
    // only when editing finishes, not on each keystroke.
    connect(m_height, &QDoubleSpinBox::valueChanged, this, &BandPanel::applyBand);
    connect(m_dataSet, &QComboBox::currentIndexChanged, this, &BandPanel::applyBand);
    connect(m_condition, &QLineEdit::editingFinished, this, &BandPanel::applyBand);

    // A list selection moves the surface's current band. During refresh, the list's own clear and
    // setCurrentRow signals are skipped so they cannot reset the surface.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing) m_surface.setCurrentBand(row);
    });
    connect(&m_surface, &DesignSurface::currentBandChanged, this, &BandPanel::refresh);
    connect(&m_document, &ReportDesignDocument::changed, this, &BandPanel::refresh);
    refresh();
}

void BandPanel::refresh()
{
    const ReportTemplate &t = m_document.reportTemplate();
    const int current = m_surface.currentBand();
    m_refreshing = true;
    m_list->clear();
    for (const ReportBand &band : t.bands)
        m_list->addItem(QStringLiteral("%1  (%2 mm, %3 个对象)")
                            .arg(reportdesign::bandCaption(band.kind))
                            .arg(band.height, 0, 'g', 4)
                            .arg(band.objects.size()));
    // The row comes from the surface. When it is -1 or past the last band, band below is null and
    // every band control is disabled.
    m_list->setCurrentRow(current);
    const ReportBand *band = current >= 0 && size_t(current) < t.bands.size() ? &t.bands[size_t(current)] : nullptr;
    // A kind that does not repeat can be added only while the template has none of it. A repeating
    // kind can always be added.
    for (QAction *action : m_add->menu()->actions()) {
        const ReportBandKind kind = reportdesign::bandKinds()[m_add->menu()->actions().indexOf(action)];
        action->setEnabled(reportdesign::bandKindRepeats(kind) || !t.firstBand(kind));
    }
    m_remove->setEnabled(band);
    // Only bands of a repeating kind can move up or down.
    const bool repeats = band && reportdesign::bandKindRepeats(band->kind);
    m_up->setEnabled(repeats);
    m_down->setEnabled(repeats);
    m_height->setEnabled(band);
    m_dataSet->setEnabled(band && band->kind == ReportBandKind::MasterData);
    m_condition->setEnabled(band && band->kind == ReportBandKind::GroupHeader);
    if (band) {
        m_height->setValue(band->height);
        // An empty dataset selects index 0. The lookup ignores case. An appended unknown name
        // stays in the combo for later refreshes.
        int set = band->dataset.isEmpty() ? 0 : m_dataSet->findText(band->dataset, Qt::MatchFixedString);
        if (set < 0) { // a set the calling window does not offer: shown as written, never as another
            m_dataSet->addItem(band->dataset);
            set = m_dataSet->count() - 1;
        }
        m_dataSet->setCurrentIndex(set);
        // The text is replaced only when it differs, so a refresh does not reset the cursor of a
        // field being typed in.
        if (m_condition->text() != band->condition) m_condition->setText(band->condition);
    }
    // Only a GroupHeader's condition is parsed; any other band counts as valid and clears the
    // label. A condition that fails to parse shows the parser's message after the prefix, while
    // the band keeps its text.
    const Result<ReportExprPtr> condition = band && band->kind == ReportBandKind::GroupHeader
                                                ? parseReportExpression(band->condition)
                                                : Result<ReportExprPtr>(ReportExprPtr());
    m_conditionError->setText(condition ? QString() : QStringLiteral("条件有误: ") + condition.error().message);
    m_refreshing = false;
}

void BandPanel::addBand(int kindIndex)
{
    const ReportBandKind kind = reportdesign::bandKinds()[kindIndex];
    // The lambda runs inside change. If addBand yields a negative index, the current band is left
    // unchanged.
    int added = -1;
    m_document.change(QStringLiteral("添加区域"), [&](ReportTemplate &t) { added = reportdesign::addBand(t, kind); });
    if (added >= 0) m_surface.setCurrentBand(added);
}

void BandPanel::removeBand()
{
    const int band = m_surface.currentBand();
    // The selection is emptied first, since the band's objects are removed with it.
    m_surface.setSelection({});
    m_document.change(QStringLiteral("删除区域"), [&](ReportTemplate &t) { reportdesign::removeBand(t, band); });
}

void BandPanel::moveBand(int step)
{
    const int band = m_surface.currentBand();
    bool moved = false;
    m_document.change(QStringLiteral("移动区域"),
                      [&](ReportTemplate &t) { moved = reportdesign::moveBand(t, band, step); });
    // The current band follows the moved band. For example, moving band 2 by -1 makes band 1
    // current. Nothing changes when moveBand refuses.
    if (moved) m_surface.setCurrentBand(band + step);
}

void BandPanel::applyBand()
{
    const int band = m_surface.currentBand();
    // Ignores value signals fired while refresh fills the form, and does nothing without a current
    // band.
    if (m_refreshing || band < 0) return;
    const double height = m_height->value();
    // Index 0 is the window's own rows, stored as an empty name.
    const QString set = m_dataSet->currentIndex() > 0 ? m_dataSet->currentText() : QString();
    const QString condition = m_condition->text().trimmed();
    m_document.change(QStringLiteral("区域属性"), [&](ReportTemplate &t) {
        ReportBand &b = t.bands[size_t(band)];
        b.height = height;
        // Height applies to every kind. The dataset applies only to MasterData, and the condition
        // only to a GroupHeader and only when it changed. setGroupCondition's result is discarded.
        if (b.kind == ReportBandKind::MasterData) b.dataset = set;
        if (b.kind == ReportBandKind::GroupHeader && condition != b.condition)
            (void)reportdesign::setGroupCondition(b, condition);
    });
}
