/*
 * A dialog for one analysis kind, shaped by AnalysisKindInfo: which boxes exist, which cost radios
 * show, and whether runs first check the product box for brackets. It has two kinds of run, both
 * going to the same ReportView. A filter run, from 查询, 刷新 or a cost radio, uses request() without
 * a category. A category run, from a tree press, adds the stored CategoryPick. Each builds an
 * AnalysisRequest and passes analysisJob's result to the view. Opening only fills the boxes, sets
 * the period and builds the tree.
 */
#include "reports/windows/AnalysisForm.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/ToolButtons.h"
#include "masterdata/windows/Pickers.h"
#include "reports/windows/GoodsFinderPanel.h"
#include "reports/windows/ReportCategoryTree.h"
#include "reports/windows/ReportView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {
constexpr foundation::ToolButtonLook kBarLook{.minimumWidth = 56};
} // namespace

TAnalysisForm::TAnalysisForm(Tdata &data, const AnalysisKindInfo &kind, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(kind)
{
    setObjectName(kind.windowClass);
    setWindowTitle(kind.title);
    resize(1100, 680);
    // The toolbar buttons carry object names, so code that looks widgets up by name can find them.
    auto *close = foundation::toolButton(QStringLiteral("TBO6B"), QStringLiteral("关闭"), {}, kBarLook, this);
    auto *refresh = foundation::toolButton(QStringLiteral("TBO16C"), QStringLiteral("刷新"), {}, kBarLook, this);
    auto *exportButton =
        foundation::toolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"), {}, kBarLook, this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(close);
    bar->addWidget(refresh);
    bar->addWidget(exportButton);
    bar->addStretch();
    auto *heading = new QLabel(kind.heading, this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    bar->addWidget(heading);
    bar->addStretch();

    m_tree = new ReportCategoryTree(data, this);
    auto *grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("DBGridEh1"));
    // The view binds the grid to this kind's columns and label field; runs and the export both go
    // through it.
    m_view = new ReportView(data, grid, this);
    m_view->setColumns(analysisColumns(kind.kind), kind.labelField);
    auto *split = new QSplitter(this);
    split->addWidget(m_tree);
    split->addWidget(grid);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 900});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    // buildFilters creates m_product and the other boxes. It must run before the finder, which is
    // given m_product, and before FillFilterCombo fills m_salesman and m_area.
    layout->addWidget(buildFilters());
    layout->addWidget(split, 1);
    GoodsFinderPanel::Options finderOptions;
    finderOptions.searchOnChange = kind.finderSearchOnChange;
    finderOptions.hideButton = kind.finderHideButton;
    m_finder = new GoodsFinderPanel(data, m_product, finderOptions, this);

    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    // With bracketTestOnRun, 刷新 goes through refreshClicked's bracket test; otherwise it runs the
    // filters directly. The 查询 button makes the same choice.
    connect(refresh, &QToolButton::clicked, this,
            m_kind.bracketTestOnRun ? &TAnalysisForm::refreshClicked : &TAnalysisForm::runFilters);
    connect(exportButton, &QToolButton::clicked, this, [this] { m_view->exportRows(m_kind.title); });
    connect(m_tree, &ReportCategoryTree::nodePressed, this, &TAnalysisForm::categoryPressed);
    // A click anywhere in the grid hides an open goods finder.
    connect(grid->view(), &QTableView::clicked, m_finder, &QWidget::hide);

    // opening: the boxes, the period, the tree; no run
    if (m_kind.areaAndSalesman) {
        // Combo kind 1 fills the salesman box and kind 2 the area box; both boxes exist only when
        // areaAndSalesman is set.
        FillFilterCombo(1, m_salesman);
        FillFilterCombo(2, m_area);
    }
    m_to->setDate(today());
    // The default period is the 30 days before today up to today.
    m_from->setDate(today().addDays(-30));
    // categoryPressed treats the root caption given here as meaning every category.
    m_tree->CreateTree(QStringLiteral("商品类别"), QStringLiteral("0"));
}

QWidget *TAnalysisForm::buildFilters()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    m_from = new QDateEdit(panel);
    m_from->setObjectName(QStringLiteral("dt1"));
    m_to = new QDateEdit(panel);
    m_to->setObjectName(QStringLiteral("dt2"));
    for (QDateEdit *d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    grid->addWidget(new QLabel(QStringLiteral("起始日期："), panel), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), panel), 0, 2);
    grid->addWidget(m_to, 0, 3);
    m_product = new QLineEdit(panel);
    m_product->setObjectName(QStringLiteral("Edit1"));
    auto *find = new QPushButton(QStringLiteral("..."), panel);
    find->setObjectName(QStringLiteral("BitBtn3"));
    find->setToolTip(QStringLiteral("查找商品"));
    find->setFixedWidth(28);
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), panel), 0, 4);
    grid->addWidget(m_product, 0, 5);
    grid->addWidget(find, 0, 6);
    connect(find, &QPushButton::clicked, this, [this] {
        // The finder is a child of this dialog, so it is placed just below the product box in the
        // dialog's coordinates.
        m_finder->move(m_product->mapTo(this, QPoint(0, m_product->height())));
        m_finder->open();
    });
    // m_party stays null for kinds without a party; request() checks for that.
    if (m_kind.party != PartyBox::None) {
        m_party = new QLineEdit(panel);
        m_party->setObjectName(QStringLiteral("Edit4"));
        auto *pick = new QPushButton(QStringLiteral("..."), panel);
        pick->setObjectName(QStringLiteral("BitBtn1"));
        // The supplier tooltip shows only for the purchase promotion kind; other supplier kinds
        // show 查找客户, although the picker opened still follows m_kind.party.
        pick->setToolTip(m_kind.party == PartyBox::Supplier && m_kind.kind == AnalysisKind::PurchasePromotion
                             ? QStringLiteral("查找供商")
                             : QStringLiteral("查找客户"));
        pick->setFixedWidth(28);
        grid->addWidget(new QLabel(m_kind.partyLabel, panel), 1, 0);
        grid->addWidget(m_party, 1, 1, 1, 3);
        grid->addWidget(pick, 1, 4);
        connect(pick, &QPushButton::clicked, this, [this] {
            const auto choice = m_kind.party == PartyBox::Customer
                                    ? masterdata::pickCustomer(m_data, masterdata::PartyWants::Name, this)
                                    : masterdata::pickSupplier(m_data, masterdata::PartyWants::Name, this);
            // Only the name is requested and written; a cancelled pick leaves the box unchanged.
            if (choice) m_party->setText(choice->name);
        });
        // For kinds without the test on run, editing the party box shows the bracket warning when
        // the product box holds a bracket. Nothing is blocked.
        if (!m_kind.bracketTestOnRun)
            connect(m_party, &QLineEdit::textChanged, this, [this] {
                if (hasBracket(m_product->text()))
                    prompts().warning(promptTitle(),
                                      QStringLiteral("请先将商品的(中括号)[  ]和括号里面的内容删除后!再进行商品查询!"));
            });
    }
    if (m_kind.areaAndSalesman) {
        m_area = new QComboBox(panel);
        m_area->setObjectName(QStringLiteral("ComboBox1"));
        m_salesman = new QComboBox(panel);
        m_salesman->setObjectName(QStringLiteral("ComboBox3"));
        for (QComboBox *c : {m_area, m_salesman}) {
            // Editable, so a value not in the list can be typed; request() reads the current text.
            c->setEditable(true);
            c->setMinimumWidth(110);
        }
        grid->addWidget(new QLabel(QStringLiteral("所处片区:"), panel), 1, 5);
        grid->addWidget(m_area, 1, 6, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("业务员："), panel), 1, 8);
        grid->addWidget(m_salesman, 1, 9);
    }
    if (m_kind.cost != CostChoice::None) {
        m_weighted = new QRadioButton(QStringLiteral("采用加权平均算法"), panel);
        m_weighted->setObjectName(QStringLiteral("cb1"));
        // Weighted average is preselected. The last-price radio exists only for CostChoice::Both.
        // Both radios share the panel as parent, so checking one unchecks the other.
        m_weighted->setChecked(true);
        grid->addWidget(m_weighted, 0, 8, 1, 2);
        // A cost radio click always passes through the bracket test, whatever bracketTestOnRun
        // says. It starts a filter run, never a category run.
        connect(m_weighted, &QRadioButton::clicked, this, &TAnalysisForm::refreshClicked);
        if (m_kind.cost == CostChoice::Both) {
            m_last = new QRadioButton(QStringLiteral("采用最后一次进价"), panel);
            m_last->setObjectName(QStringLiteral("cb2"));
            grid->addWidget(m_last, 0, 10);
            connect(m_last, &QRadioButton::clicked, this, &TAnalysisForm::refreshClicked);
        }
    }
    auto *run = new QPushButton(QStringLiteral("查询"), panel);
    run->setObjectName(QStringLiteral("LbSpeedButton1"));
    grid->addWidget(run, 1, 10);
    grid->setColumnStretch(11, 1);
    connect(run, &QPushButton::clicked, this,
            m_kind.bracketTestOnRun ? &TAnalysisForm::refreshClicked : &TAnalysisForm::runFilters);
    return panel;
}

// kind selects which list filterComboItems reads. On failure the error is shown and the box stays
// empty. On success no item is selected, so the filter starts blank.
void TAnalysisForm::FillFilterCombo(int kind, QComboBox *combo)
{
    Result<QStringList> items = filterComboItems(m_data, kind);
    if (!items) {
        showError(items.error());
        return;
    }
    combo->addItems(*items);
    combo->setCurrentIndex(-1);
}

// Boxes this kind lacks give empty texts. The category is left unset; only RunCategoryQuery adds
// it.
AnalysisRequest TAnalysisForm::request() const
{
    AnalysisRequest r;
    r.filter.from = dateText(m_from->date());
    r.filter.to = dateText(m_to->date());
    r.filter.product = m_product->text();
    r.filter.party = m_party ? m_party->text() : QString();
    r.filter.area = m_area ? m_area->currentText() : QString();
    r.filter.salesman = m_salesman ? m_salesman->currentText() : QString();
    // Last price applies only when that radio exists and is checked. Every other case, including
    // kinds without cost radios, asks for the weighted average.
    r.cost = m_last && m_last->isChecked() ? CostMethod::LastPrice : CostMethod::WeightedAverage;
    return r;
}

void TAnalysisForm::refreshClicked()
{
    // A bracket anywhere in the product text stops the run with a warning.
    if (hasBracket(m_product->text())) {
        prompts().warning(
            QStringLiteral("模糊汇总商品"),
            QStringLiteral("如果你要模糊汇总商品，请先将商品的(中括号)[  ]和括号里面的内容删除再进行商品汇总!"));
        return;
    }
    RunFilterQuery();
}

void TAnalysisForm::runFilters()
{
    RunFilterQuery();
}

void TAnalysisForm::RunFilterQuery()
{
    m_view->run(analysisJob(m_kind.kind, request()));
}

void TAnalysisForm::categoryPressed(const TTreeData &node, bool root)
{
    const QString name = node.name.trimmed();
    // The root node, a blank name, or the root caption set in the constructor all mean every
    // category. The statement then tests the category with an empty like box instead of the code.
    const bool everything = root || name.isEmpty() || name == QStringLiteral("商品类别");
    // The pick is stored before running, so later category runs repeat it; filter runs neither use
    // nor clear it.
    m_categoryCondition = CategoryPick{everything, node.code.trimmed()};
    RunCategoryQuery();
}

void TAnalysisForm::RunCategoryQuery()
{
    // Before any tree press there is no pick, and nothing runs.
    if (!m_categoryCondition) return;
    AnalysisRequest r = request();
    // The boxes are read afresh at each run and combined with the stored pick.
    r.category = m_categoryCondition;
    m_view->run(analysisJob(m_kind.kind, r));
}

} // namespace reports
