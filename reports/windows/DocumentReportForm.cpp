/*
 * A dialog for one document report kind, with one tab per DocumentReportTab. Each tab is a grid
 * bound to its own ReportView. m_views holds them in tab order, so a tab index selects both the
 * view and the tab's description. Every run goes through runActive, which reads the current tab
 * and the condition boxes and gives documentReportJob's result to that tab's view. The tree adds a
 * category; 查询, 刷新 and a tab change run without one. Unlike the analysis window, the first tab
 * runs as soon as the dialog opens.
 */
#include "reports/windows/DocumentReportForm.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/ToolButtons.h"
#include "masterdata/windows/Pickers.h"
#include "reports/windows/GoodsFinderPanel.h"
#include "reports/windows/ReportCategoryTree.h"
#include "reports/windows/ReportView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {
// Grid object names: a ranking tab always takes the last entry, and other tabs take the entry at
// their own position.
const char *const kGridNames[] = {"DBGridEh1", "DBGridEh2", "DBGridEh3", "DBGridEh5"};

constexpr foundation::ToolButtonLook kBarLook{.textOnly = true, .minimumWidth = 56};
} // namespace

TDocumentReportForm::TDocumentReportForm(Tdata &data, const DocumentReportKind &kind, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(kind)
{
    setObjectName(kind.windowClass);
    setWindowTitle(kind.caption);
    resize(1100, 680);

    auto *close = foundation::toolButton(QStringLiteral("TBO6B"), QStringLiteral("关闭"), {}, kBarLook, this);
    auto *refresh = foundation::toolButton(QStringLiteral("TBO16C"), QStringLiteral("刷新"), {}, kBarLook, this);
    // The export button is kept as a member because the menu pops up at its position.
    m_export = foundation::toolButton(QStringLiteral("ToolButton1"), QStringLiteral("导出"), {}, kBarLook, this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(close);
    bar->addWidget(refresh);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    bar->addWidget(separator);
    bar->addWidget(m_export);
    bar->addStretch();
    auto *title =
        new QLabel(kind.subtitle.isEmpty() ? kind.caption : kind.caption + QStringLiteral("  ") + kind.subtitle, this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    bar->addWidget(title);
    bar->addStretch();

    m_tree = new ReportCategoryTree(data, this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("RzPageControl1"));
    // Views are appended in tab order, so m_views[t] always belongs to tab t.
    for (int t = 0; t < kind.tabs.size(); ++t) {
        const DocumentReportTab &tab = kind.tabs[t];
        auto *grid = new DataGrid(m_pages);
        grid->setObjectName(QString::fromLatin1(kGridNames[tab.view == DocumentReportView::Ranking ? 3 : t]));
        auto *view = new ReportView(data, grid, this);
        view->setColumns(documentReportColumns(kind, tab.view, false));
        m_views << view;
        m_pages->addTab(grid, tab.caption);
    }
    auto *split = new QSplitter(this);
    split->addWidget(m_tree);
    split->addWidget(m_pages);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 900});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(buildConditions());
    layout->addWidget(split, 1);

    m_finder = new GoodsFinderPanel(data, m_product, {}, this);
    m_exportMenu = new QMenu(this);
    // One export item per tab. Each item exports that tab's rows to the tab's own file name,
    // whichever tab is currently shown.
    for (int t = 0; t < kind.tabs.size(); ++t) {
        QAction *item = m_exportMenu->addAction(kind.tabs[t].exportItem);
        item->setObjectName(kind.tabs[t].exportObject);
        connect(item, &QAction::triggered, this, [this, t] { m_views[t]->exportRows(m_kind.tabs[t].exportFile); });
    }
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(refresh, &QToolButton::clicked, this, &TDocumentReportForm::runActiveView);
    // exportMenuOffset gives the point relative to the button where the menu opens.
    connect(m_export, &QToolButton::clicked, this,
            [this] { m_exportMenu->popup(m_export->mapToGlobal(exportMenuOffset())); });
    connect(m_tree, &ReportCategoryTree::nodePressed, this, &TDocumentReportForm::runCategory);

    // opening: the tree, the dates, the location box, then the first tab's run
    m_tree->CreateTree(QStringLiteral("商品类别"), QStringLiteral("0"));
    m_to->setDate(today());
    m_from->setDate(today().addDays(-30));
    (void)AddComboItemsByKind(data, AddedList::Locations, m_location);
    m_location->addItem(QString());
    m_location->setCurrentIndex(-1);
    // This is set before currentChanged is connected, so neither adding the tabs nor this call
    // triggers tabChanged; the opening run is made explicitly below.
    m_pages->setCurrentIndex(0);
    connect(m_pages, &QTabWidget::currentChanged, this, &TDocumentReportForm::tabChanged);
    runActive(std::nullopt);
}

QWidget *TDocumentReportForm::buildConditions()
{
    auto *group = new QGroupBox(QStringLiteral("条件"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    m_from = new QDateEdit(group);
    m_from->setObjectName(QStringLiteral("dt1"));
    m_to = new QDateEdit(group);
    m_to->setObjectName(QStringLiteral("dt2"));
    for (QDateEdit *d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    grid->addWidget(new QLabel(QStringLiteral("日期从："), group), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), group), 0, 2);
    grid->addWidget(m_to, 0, 3);
    int column = 4;
    // column tracks the next free grid column on row 0: it stays 4 without a partner box and
    // becomes 7 with one, so the stretch column is 5 or 8.
    if (m_kind.side != PartnerSide::None) {
        m_partner = new QLineEdit(group);
        m_partner->setObjectName(QStringLiteral("Edit3"));
        // Input methods are turned off for the partner and product boxes.
        m_partner->setAttribute(Qt::WA_InputMethodEnabled, false);
        auto *pick = new QPushButton(QStringLiteral("..."), group);
        pick->setObjectName(QStringLiteral("BitBtn1"));
        pick->setFixedWidth(28);
        grid->addWidget(new QLabel(m_kind.partnerLabel, group), 0, column);
        grid->addWidget(m_partner, 0, column + 1);
        grid->addWidget(pick, 0, column + 2);
        column += 3;
        connect(pick, &QPushButton::clicked, this, [this] {
            // Code and name are both requested, but only the name is written into the box; a
            // cancelled pick changes nothing.
            const std::optional<masterdata::PartyChoice> choice =
                m_kind.side == PartnerSide::Customer
                    ? masterdata::pickCustomer(m_data, masterdata::PartyWants::CodeAndName, this)
                    : masterdata::pickSupplier(m_data, masterdata::PartyWants::CodeAndName, this);
            if (choice) m_partner->setText(choice->name);
        });
    }
    m_product = new QLineEdit(group);
    m_product->setObjectName(QStringLiteral("Edit2"));
    m_product->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto *find = new QPushButton(QStringLiteral("..."), group);
    find->setObjectName(QStringLiteral("BitBtn3"));
    find->setFixedWidth(28);
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), group), 1, 0);
    grid->addWidget(m_product, 1, 1, 1, 3);
    grid->addWidget(find, 1, 4);
    // The label is kept as a member so tabChanged can enable and disable it together with the box.
    m_locationLabel = new QLabel(m_kind.locationLabel, group);
    m_location = new QComboBox(group);
    m_location->setObjectName(QStringLiteral("ComboBox2"));
    m_location->setMinimumWidth(120);
    grid->addWidget(m_locationLabel, 1, 5);
    grid->addWidget(m_location, 1, 6);
    auto *run = new QPushButton(QStringLiteral("查询"), group);
    run->setObjectName(QStringLiteral("LbSpeedButton1"));
    grid->addWidget(run, 1, 7);
    grid->setColumnStretch(column + 1, 1);
    connect(run, &QPushButton::clicked, this, &TDocumentReportForm::runActiveView);
    connect(find, &QPushButton::clicked, this, [this] {
        const QPoint at = m_product->mapTo(this, QPoint(0, m_product->height()));
        m_finder->move(at);
        m_finder->open();
    });
    return group;
}

// A missing partner box gives an empty partner. The location is the box's current text even on
// tabs where the box is disabled.
DocumentReportFilter TDocumentReportForm::filter() const
{
    DocumentReportFilter f;
    f.from = dateText(m_from->date());
    f.to = dateText(m_to->date());
    f.partner = m_partner ? m_partner->text() : QString();
    f.product = m_product->text();
    f.location = m_location->currentText();
    return f;
}

void TDocumentReportForm::runActive(const std::optional<CategoryPick> &category)
{
    const int tab = m_pages->currentIndex();
    // The index is -1 only when the kind has no tabs; then nothing runs.
    if (tab < 0) return;
    m_views[tab]->run(documentReportJob(m_kind, m_kind.tabs[tab].view, filter(), category));
}

void TDocumentReportForm::runActiveView()
{
    runActive(std::nullopt);
}

void TDocumentReportForm::runCategory(const TTreeData &node, bool root)
{
    const int tab = m_pages->currentIndex();
    // Tree presses are ignored when there is no tab or the current tab is a ranking.
    if (tab < 0 || m_kind.tabs[tab].view == DocumentReportView::Ranking) return;
    // The root node, a blank name or the root caption all mean every category.
    const bool everything = root || node.name.trimmed().isEmpty() || node.name.trimmed() == QStringLiteral("商品类别");
    runActive(CategoryPick{everything, node.code.trimmed()});
}

void TDocumentReportForm::tabChanged(int tab)
{
    // Switching tabs drops any category pick: the newly shown tab reruns with the boxes alone.
    const DocumentReportView view = m_kind.tabs[tab].view;
    // The location box applies only to detail and ranking views; on other tabs it and its label
    // are greyed out.
    const bool locationUsed = view == DocumentReportView::Detail || view == DocumentReportView::Ranking;
    m_location->setEnabled(locationUsed);
    m_locationLabel->setEnabled(locationUsed);
    runActive(std::nullopt);
}

} // namespace reports
