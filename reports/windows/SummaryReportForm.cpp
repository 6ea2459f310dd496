/*
 * Builds the purchase and the sales summary report dialogs from one class, whose texts and
 * counterpart picker switch on m_sales. 开始汇总报表 runs the chosen job behind the wait box and turns
 * the rows into the report_q dataset. It then adds the company header and the report functions and
 * shows the kind's detail or summary template. The ▲ label's menu opens the designer on a
 * template, using the rows of the last run, or column-only rows when nothing has run yet. m_order
 * keeps the chosen sort for both report kinds, and m_lastRows is shared between buildReport and
 * design.
 */
#include "reports/windows/SummaryReportForm.h"

#include "reports/logic/ReportFilters.h"
#include "reports/windows/GoodsFinderPanel.h"
#include "reports/windows/PeriodReportParts.h"
#include "reports/windows/ReportView.h"

#include "masterdata/windows/Pickers.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "printing/windows/ShowReportFile.h"
#include "printing/windows/designer/OpenReportDesigner.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// "▲": a press pops the design menu up at the label's left edge, 60 pixels below its top.
class DesignLabel : public QLabel {
  public:
    DesignLabel(QMenu *menu, QWidget *parent) : QLabel(QStringLiteral("▲"), parent), m_menu(menu) {}

  protected:
    // Any mouse button pops the menu; the point is mapped from the label's coordinates to the
    // screen's.
    void mousePressEvent(QMouseEvent *) override { m_menu->popup(mapToGlobal(QPoint(0, 60))); }

  private:
    QMenu *m_menu;
};

} // namespace

SummaryReportForm::SummaryReportForm(Tdata &data, const SummaryReportKind &kind, bool sales, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_sales(sales), m_runner(new ReportRunner(data, this))
{
    setWindowTitle(sales ? QStringLiteral("商品销售报表") : QStringLiteral("采购进货报表"));
    auto *run = foundation::toolButton(QStringLiteral("TBO7B"), QStringLiteral("开始汇总报表"),
                                       QStringLiteral("开始汇总报表"), kReportToolButton, this);
    auto *close = foundation::toolButton(QStringLiteral("TBO6B"), QStringLiteral("退出管理"),
                                         QStringLiteral("退出管理"), kReportToolButton, this);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *n1 = m_menu->addAction(QStringLiteral("设计明细表"));
    n1->setObjectName(QStringLiteral("N1"));
    QAction *n2 = m_menu->addAction(QStringLiteral("设计汇总表"));
    n2->setObjectName(QStringLiteral("N2"));
    // The menu belongs to the form; the label only keeps a pointer to it.
    m_designLabel = new DesignLabel(m_menu, this);
    m_designLabel->setObjectName(QStringLiteral("Label19"));
    auto *tools = new QHBoxLayout;
    tools->addWidget(run);
    tools->addWidget(m_designLabel);
    tools->addWidget(close);
    tools->addStretch(1);

    m_detail = new QRadioButton(sales ? QStringLiteral("商品明细销售报表") : QStringLiteral("采购进货明细报表"), this);
    m_detail->setObjectName(QStringLiteral("rb1"));
    // The detail report is the preselected kind; the summary radio is read only through m_detail's
    // state.
    m_detail->setChecked(true);
    auto *summary =
        new QRadioButton(sales ? QStringLiteral("商品总体销售汇总表") : QStringLiteral("采购进货汇总报表"), this);
    summary->setObjectName(QStringLiteral("rb2"));
    auto *kinds = new QGroupBox(QStringLiteral("报表类型"), this);
    auto *kindsLayout = new QVBoxLayout(kinds);
    kindsLayout->addWidget(m_detail);
    kindsLayout->addWidget(summary);

    auto *orders = new QGroupBox(QStringLiteral("排序方式"), this);
    auto *ordersLayout = new QVBoxLayout(orders);
    const QStringList orderTexts{QStringLiteral("品名"), QStringLiteral("商品编码"),
                                 sales ? QStringLiteral("销售日期") : QStringLiteral("进货日期"),
                                 sales ? QStringLiteral("销售单号") : QStringLiteral("进货单号")};
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(orderTexts[i], orders);
        // For example, i = 2 names the radio RadioButton5, and a click passes 5 to m_order.choose
        // together with the report kind.
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 3));
        radio->setChecked(i == 0); // shows 品名 although the detail runs by 日期 until a choice
        ordersLayout->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this, i] { m_order.choose(i + 3, m_kind); });
    }

    m_from = reportDateBox(QStringLiteral("dt1"), 30, this);
    m_to = reportDateBox(QStringLiteral("dt2"), 0, this);
    m_warehouse = warehouseBox(data, this);
    m_productBox = new QLineEdit(this);
    m_productBox->setObjectName(QStringLiteral("Edit1"));
    m_counterpartBox = new QLineEdit(this);
    m_counterpartBox->setObjectName(QStringLiteral("Edit3"));
    m_codeBox = new QLineEdit(this);
    m_codeBox->setObjectName(QStringLiteral("Edit2"));
    // The hidden box receives the counterpart's code from pickCounterpart; the filter reads only
    // the visible name.
    m_codeBox->hide();
    auto *findGoods = new QPushButton(QStringLiteral("查找商品"), this);
    findGoods->setObjectName(QStringLiteral("BitBtn3"));
    auto *picker = new QPushButton(sales ? QStringLiteral("查找客户") : QStringLiteral("查找供应商"), this);
    picker->setObjectName(QStringLiteral("BitBtn1"));
    auto *boxes = new QGroupBox(QStringLiteral("条件"), this);
    auto *grid = new QGridLayout(boxes);
    grid->addWidget(new QLabel(QStringLiteral("日期从："), boxes), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), boxes), 0, 2);
    grid->addWidget(m_to, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), boxes), 1, 0);
    grid->addWidget(m_productBox, 1, 1, 1, 3);
    grid->addWidget(findGoods, 1, 4);
    grid->addWidget(new QLabel(sales ? QStringLiteral("客户名称：") : QStringLiteral("供应商："), boxes), 2, 0);
    grid->addWidget(m_counterpartBox, 2, 1, 1, 3);
    grid->addWidget(picker, 2, 4);
    grid->addWidget(new QLabel(sales ? QStringLiteral("出货仓库：") : QStringLiteral("入库仓库："), boxes), 3, 0);
    grid->addWidget(m_warehouse, 3, 1, 1, 3);

    auto *middle = new QHBoxLayout;
    middle->addWidget(kinds);
    middle->addWidget(orders);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(middle);
    layout->addWidget(boxes);
    layout->addStretch(1);

    GoodsFinderPanel::Options options;
    // Both kinds search as the product name changes; the purchase kind also hides the panel's
    // button, searches with findPurchaseProducts and names its list DBGridEh3.
    if (sales) {
        options.searchOnChange = true;
    } else {
        options.searchOnChange = true;
        options.hideButton = true;
        options.ownSearch = findPurchaseProducts;
        options.listName = QStringLiteral("DBGridEh3");
    }
    m_finder = new GoodsFinderPanel(data, m_productBox, options, this);

    connect(run, &QToolButton::clicked, this, &SummaryReportForm::runReport);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(n1, &QAction::triggered, this, [this] { design(true); });
    connect(n2, &QAction::triggered, this, [this] { design(false); });
    connect(picker, &QPushButton::clicked, this, &SummaryReportForm::pickCounterpart);
    connect(findGoods, &QPushButton::clicked, this, [this] {
        // The panel is placed at (10, 10) before it opens.
        m_finder->move(10, 10);
        m_finder->open();
    });
    resize(560, 480);
}

SummaryReportFilter SummaryReportForm::filter() const
{
    // Product and counterpart go by their typed names, and the warehouse by the box's current
    // text.
    return {dateOf(m_from), dateOf(m_to), m_productBox->text(), m_counterpartBox->text(), m_warehouse->currentText()};
}

std::optional<Report> SummaryReportForm::buildReport()
{
    // Text holding brackets is refused with a prompt before any job runs.
    if (holdsBrackets(m_productBox->text())) {
        prompts().information(promptTitle(), bracketMessage());
        return std::nullopt;
    }
    const bool detail = m_detail->isChecked();
    // on the runner's thread behind the wait box with 取消; the rows stay compact
    ReportOutcome outcome = runBehindWaitBox(
        *m_runner, summaryReportJob(m_kind, detail, detail ? m_order.detail : m_order.summary, filter()), this);
    if (outcome.status == ReportOutcome::Status::Failed) showError(outcome.error);
    // A failed run shows its reason; cancelled and failed runs both end with no report.
    if (outcome.status != ReportOutcome::Status::Done) return std::nullopt;
    const ReportDataSet rows = dataSetOfRows(QStringLiteral("report_q"), std::move(outcome.rows));
    // The rows are kept even when there are none, so a later design uses their columns instead of
    // reading fresh ones.
    m_lastRows = rows;
    if (rows.rowCount() == 0) {
        prompts().information(promptTitle(), QStringLiteral("没有查到记录!"));
        return std::nullopt;
    }
    Report report;
    report.setTitle(windowTitle());
    report.addDataSet(rows);
    // The company header is added only when it can be read; a failed read leaves the report
    // without it.
    if (Result<ReportDataSet> header = companyHeaderDataSet(m_data)) report.addDataSet(*header);
    // The master dataset is named as the rows were named at the call above.
    report.setMasterDataSet(QStringLiteral("report_q"));
    const ReportFunctions functions =
        summaryReportFunctions(m_data, dateOf(m_from), dateOf(m_to), m_warehouse->currentText());
    // Every function that the summary builder returns is registered under its own key.
    for (auto it = functions.functions.cbegin(); it != functions.functions.cend(); ++it)
        report.addFunction(it.key(), it.value());
    return report;
}

void SummaryReportForm::runReport()
{
    // buildReport has already shown any prompt or error, so a missing report ends here without a
    // further message.
    std::optional<Report> report = buildReport();
    if (!report) return;
    // a template that does not load is shown to the user, and no preview opens
    ShowReportFile(*report, m_detail->isChecked() ? m_kind.detailTemplate : m_kind.summaryTemplate, this,
                   PreviewPageSetup::NotOffered);
}

void SummaryReportForm::design(bool detail)
{
    // With no run yet, the empty dataset here is replaced just below.
    ReportDataSet rows = m_lastRows.value_or(ReportDataSet());
    if (!m_lastRows) {
        // no run yet: the columns of the report, without rows
        Result<ReportDataSet> columns = summaryDesignRows(m_data, m_kind, detail, m_order, filter());
        if (!columns) return showError(columns.error());
        rows = *columns;
    }
    QList<ReportDataSet> sets{rows};
    if (Result<ReportDataSet> header = companyHeaderDataSet(m_data)) sets << *header;
    // The template follows the menu item, while the rows come from the last run of whichever kind
    // was chosen then.
    openReportDesigner(this, detail ? m_kind.detailTemplate : m_kind.summaryTemplate, sets,
                       summaryReportFunctions(m_data, dateOf(m_from), dateOf(m_to), m_warehouse->currentText()));
}

void SummaryReportForm::pickCounterpart()
{
    // Sales forms pick a customer and purchase forms a supplier, each with code and name.
    const auto choice = m_sales ? masterdata::pickCustomer(m_data, masterdata::PartyWants::CodeAndName, this)
                                : masterdata::pickSupplier(m_data, masterdata::PartyWants::CodeAndName, this);
    // A cancelled pick leaves both boxes unchanged.
    if (choice) masterdata::writePartyChoice(*choice, m_counterpartBox, m_codeBox);
}

PurchaseSummaryReportForm::PurchaseSummaryReportForm(Tdata &data, QWidget *parent)
    : SummaryReportForm(data, purchaseSummaryReport(), false, parent)
{
    // The object name matches the class name that the window is registered under.
    setObjectName(QStringLiteral("Tfrm_report_cgjh"));
}

SalesSummaryReportForm::SalesSummaryReportForm(Tdata &data, QWidget *parent)
    : SummaryReportForm(data, salesSummaryReport(), true, parent)
{
    setObjectName(QStringLiteral("Tfrm_report_sellmx"));
}

} // namespace reports
