/*
 * A per-product movement summary over a period: tool buttons, date, warehouse and product boxes, a
 * category tree beside one ReportView grid, and a goods finder under 查找商品. There are two ways to
 * run it: runByBoxes builds a movementJob from all four boxes, and runByCategory builds a
 * movementCategoryJob from the dates, the warehouse and the pressed node's code. Both runs show
 * the same wait text. exportRows hands the view's rows to the view's export under a fixed name.
 */
#include "reports/windows/MovementSummaryForm.h"

#include "reports/logic/MovementSummary.h"
#include "reports/windows/GoodsFinderPanel.h"
#include "reports/windows/PeriodReportParts.h"
#include "reports/windows/ReportCategoryTree.h"
#include "reports/windows/ReportView.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {
const QString kSummingText = QStringLiteral("正在汇总,请稍后...");
} // namespace

MovementSummaryForm::MovementSummaryForm(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("Tfrm_jxchz"));
    setWindowTitle(QStringLiteral("任意时间段进销存明细"));
    auto *close = foundation::toolButton(QStringLiteral("TBO6B"), QStringLiteral("关闭"), QStringLiteral("关闭"),
                                         kReportToolButton, this);
    auto *refresh = foundation::toolButton(QStringLiteral("TBO16C"), QStringLiteral("刷新"), QStringLiteral("刷新"),
                                           kReportToolButton, this);
    auto *exportButton = foundation::toolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"),
                                                QStringLiteral("导出"), kReportToolButton, this);
    auto *tools = new QHBoxLayout;
    for (QToolButton *b : {close, refresh, exportButton})
        tools->addWidget(b);
    tools->addStretch(1);

    // The period starts 30 days before today and ends today.
    m_from = reportDateBox(QStringLiteral("dt1"), 30, this);
    m_to = reportDateBox(QStringLiteral("dt2"), 0, this);
    // The combo starts with nothing chosen, so currentText is empty and, per the tool tip, every
    // warehouse is summed until one is picked.
    m_warehouse = warehouseBox(data, this);
    m_warehouse->setToolTip(QStringLiteral("要汇总全部仓库,清空本框即可"));
    m_productBox = new QLineEdit(this);
    m_productBox->setObjectName(QStringLiteral("Edit1"));
    m_productBox->setToolTip(QStringLiteral("支持模糊查找,不能含有大括号'[']'哦"));
    auto *findGoods = new QPushButton(QStringLiteral("查找商品"), this);
    findGoods->setObjectName(QStringLiteral("BitBtn3"));
    auto *query = new QPushButton(QStringLiteral("查询"), this);
    query->setObjectName(QStringLiteral("LbSpeedButton1"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("日期从："), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(m_to);
    filters->addWidget(new QLabel(QStringLiteral("仓库："), this));
    filters->addWidget(m_warehouse);
    filters->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    filters->addWidget(m_productBox, 1);
    filters->addWidget(findGoods);
    filters->addWidget(query);

    m_tree = new ReportCategoryTree(data, this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    // The root's caption 商品类别 is the same name that runByCategory treats as the root.
    m_tree->CreateTree(QStringLiteral("商品类别"), QStringLiteral("0"));
    auto *grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_view = new ReportView(data, grid, this);
    m_view->setColumns(movementColumns(), QStringLiteral("品名"));
    auto *split = new QSplitter(this);
    split->addWidget(m_tree);
    split->addWidget(grid);
    // The grid takes any extra width; the tree starts at 180 beside 900.
    split->setStretchFactor(1, 1);
    split->setSizes({180, 900});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(filters);
    layout->addWidget(split, 1);

    // Searches while typing, keeps the focus in the search box on Enter, and reloads every row of
    // 商品 at each opening, not only the active goods.
    GoodsFinderPanel::Options options;
    options.searchOnChange = true;
    options.enterKeepsFocus = true;
    options.openingList = [] { return SqlStatement{QStringLiteral("select * from 商品"), {}}; };
    m_finder = new GoodsFinderPanel(data, m_productBox, options, this);

    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(refresh, &QToolButton::clicked, this, &MovementSummaryForm::runByBoxes);
    connect(query, &QPushButton::clicked, this, &MovementSummaryForm::runByBoxes);
    connect(exportButton, &QToolButton::clicked, this, &MovementSummaryForm::exportRows);
    connect(m_tree, &ReportCategoryTree::nodePressed, this, &MovementSummaryForm::runByCategory);
    connect(findGoods, &QPushButton::clicked, this, [this, findGoods] {
        // The panel is a child of the dialog, so the button's lower left corner is mapped into the
        // dialog's coordinates.
        m_finder->move(findGoods->mapTo(this, QPoint(0, findGoods->height())));
        m_finder->open();
    });
    resize(1100, 640);
}

void MovementSummaryForm::runByBoxes()
{
    // every box is a bound value: nothing typed reaches the statement's text
    m_view->run(movementJob({dateOf(m_from), dateOf(m_to), m_warehouse->currentText(), m_productBox->text()}),
                kSummingText);
}

void MovementSummaryForm::runByCategory(const TTreeData &node, bool root)
{
    const QString name = node.name.trimmed();
    // The root, a blank name, or a node named 商品类别 all give an empty code; a node " 饮料 " with code
    // " 03 " gives "03".
    const QString code = root || name.isEmpty() || name == QStringLiteral("商品类别") ? QString() : node.code.trimmed();
    Result<ReportJob> job =
        movementCategoryJob(m_data, {dateOf(m_from), dateOf(m_to), m_warehouse->currentText(), {}}, code);
    // A job that cannot be built only shows its error; nothing runs.
    if (!job) return showError(job.error());
    m_view->run(std::move(job).value(), kSummingText);
}

void MovementSummaryForm::exportRows()
{
    m_view->exportRows(QStringLiteral("任意时间进销存汇总"));
}

} // namespace reports
