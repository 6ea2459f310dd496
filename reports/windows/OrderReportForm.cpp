/*
 * A dialog for the order reports of one OrderReportKind. It has two ReportViews over two grids, by
 * product (shown first) and by day, and the radio buttons show one of them. The kind supplies the
 * picker caption, the counterpart field, the headings, the print templates, the export names, and
 * whether a switch empties the target view or the source view. refresh runs the kind's job in the
 * shown view; print refreshes first and then previews those rows with a company header;
 * exportShown exports them. The two subclasses only pass their kind, caption and object name.
 */
#include "reports/windows/OrderReportForm.h"

#include "reports/logic/ReportFilters.h"
#include "reports/windows/GoodsFinderPanel.h"
#include "reports/windows/PeriodReportParts.h"
#include "reports/windows/ReportView.h"

#include "masterdata/windows/Pickers.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "printing/logic/Report.h"
#include "printing/windows/ShowReportFile.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

OrderReportForm::OrderReportForm(Tdata &data, const OrderReportKind &kind, const QString &caption, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(kind)
{
    setWindowTitle(caption);
    auto *close = foundation::toolButton(QStringLiteral("TBO6B"), QStringLiteral("退出"), QStringLiteral("退出管理"),
                                         kReportToolButton, this);
    auto *refreshButton = foundation::toolButton(QStringLiteral("TBO16C"), QStringLiteral("刷新"),
                                                 QStringLiteral("刷新下面条件记录"), kReportToolButton, this);
    auto *printButton = foundation::toolButton(QStringLiteral("SpeedButton1"), QStringLiteral("打印"),
                                               QStringLiteral("打印预览"), kReportToolButton, this);
    auto *exportButton = foundation::toolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"),
                                                QStringLiteral("导出EXCEL"), kReportToolButton, this);
    auto *tools = new QHBoxLayout;
    for (QToolButton *b : {close, refreshButton, printButton, exportButton})
        tools->addWidget(b);
    tools->addStretch(1);

    // The period defaults to the last 30 days up to today.
    m_from = reportDateBox(QStringLiteral("dt1"), 30, this);
    m_to = reportDateBox(QStringLiteral("dt2"), 0, this);
    m_counterpartBox = new QLineEdit(this);
    m_counterpartBox->setObjectName(QStringLiteral("Edit3"));
    m_codeBox = new QLineEdit(this);
    m_codeBox->setObjectName(QStringLiteral("Edit4"));
    // The hidden box gets the picked party's code through writePartyChoice, while the visible box
    // gets the name.
    m_codeBox->hide();
    m_productBox = new QLineEdit(this);
    m_productBox->setObjectName(QStringLiteral("Edit1"));
    auto *picker = new QPushButton(kind.pickerCaption, this);
    picker->setObjectName(QStringLiteral("BitBtn1"));
    auto *findGoods = new QPushButton(QStringLiteral("查找商品"), this);
    findGoods->setObjectName(QStringLiteral("BitBtn3"));
    m_byDay = new QRadioButton(QStringLiteral("明细报表"), this);
    m_byDay->setObjectName(QStringLiteral("rb1"));
    m_byProduct = new QRadioButton(QStringLiteral("总体汇总表"), this);
    m_byProduct->setObjectName(QStringLiteral("rb2"));
    // By product is the starting view, matching the heading set below and the day grid being
    // hidden.
    m_byProduct->setChecked(true);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("日期从："), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(m_to);
    // Uses the same 公司名 test as pickCounterpart: 供应商 for that field, 客户 otherwise.
    filters->addWidget(new QLabel(kind.orderCounterpart == QStringLiteral("公司名") ? QStringLiteral("供应商：")
                                                                                    : QStringLiteral("客户："),
                                  this));
    filters->addWidget(m_counterpartBox, 1);
    filters->addWidget(picker);
    filters->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    filters->addWidget(m_productBox, 1);
    filters->addWidget(findGoods);
    filters->addWidget(m_byDay);
    filters->addWidget(m_byProduct);

    m_heading = new QLabel(kind.byProductHeading, this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setAlignment(Qt::AlignCenter);
    // The heading is 5 points larger than the label's default font, and bold.
    QFont big = m_heading->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    m_heading->setFont(big);

    auto *productGrid = new DataGrid(this);
    productGrid->setObjectName(QStringLiteral("DBGridEh1"));
    auto *dayGrid = new DataGrid(this);
    dayGrid->setObjectName(QStringLiteral("DBGridEh2"));
    dayGrid->hide();
    m_productView = new ReportView(data, productGrid, this);
    m_productView->setColumns(orderReportColumns(false), QStringLiteral("品名"));
    m_dayView = new ReportView(data, dayGrid, this);
    m_dayView->setColumns(orderReportColumns(true), QStringLiteral("品名"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(filters);
    layout->addWidget(m_heading);
    layout->addWidget(productGrid, 1);
    layout->addWidget(dayGrid, 1);
    // Default options: no search while typing, Enter moves to the grid, and the active goods load
    // once.
    m_finder = new GoodsFinderPanel(data, m_productBox, {}, this);

    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(refreshButton, &QToolButton::clicked, this, [this] { refresh(); });
    connect(printButton, &QToolButton::clicked, this, &OrderReportForm::print);
    connect(exportButton, &QToolButton::clicked, this, &OrderReportForm::exportShown);
    connect(m_byDay, &QRadioButton::clicked, this, [this] { switchView(true); });
    connect(m_byProduct, &QRadioButton::clicked, this, [this] { switchView(false); });
    connect(picker, &QPushButton::clicked, this, &OrderReportForm::pickCounterpart);
    connect(findGoods, &QPushButton::clicked, this, [this, findGoods] {
        m_finder->move(findGoods->mapTo(this, QPoint(0, findGoods->height())));
        m_finder->open();
    });
    resize(1000, 620);
}

bool OrderReportForm::byDay() const
{
    return m_byDay->isChecked();
}

ReportView *OrderReportForm::shownView() const
{
    return byDay() ? m_dayView : m_productView;
}

bool OrderReportForm::refresh()
{
    // The bracket test comes before any query; false here also stops print.
    if (holdsBrackets(m_productBox->text())) {
        prompts().information(promptTitle(), bracketMessage());
        return false;
    }
    const OrderReportFilter filter{dateOf(m_from), dateOf(m_to), m_productBox->text(), m_counterpartBox->text()};
    // Only Status::Done counts as refreshed; any other outcome makes print stop before previewing.
    return shownView()->run(orderReportJob(m_kind, byDay(), filter)) == ReportOutcome::Status::Done;
}

void OrderReportForm::print()
{
    if (!refresh()) return;
    ReportView *view = shownView();
    // An empty result gives a message instead of an empty preview.
    if (view->model()->rows().rowCount() == 0) {
        prompts().information(promptTitle(), QStringLiteral("当前没有记录可打印！"));
        return;
    }
    Report report;
    report.setTitle(m_heading->text());
    // The shown rows become the master data set ADOQuery1.
    report.addDataSet(dataSetOfRows(QStringLiteral("ADOQuery1"), view->model()->rows()));
    // The company header is added only when it loads; a failure leaves it out and printing goes
    // on.
    if (Result<ReportDataSet> header = companyHeaderDataSet(m_data)) report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("ADOQuery1"));
    report.setVariable(QStringLiteral("起始日期"), dateOf(m_from));
    report.setVariable(QStringLiteral("终止日期"), dateOf(m_to));
    // The template follows the shown view, like the heading used as the title.
    ShowReportFile(report, byDay() ? m_kind.byDayTemplate : m_kind.byProductTemplate, this);
}

void OrderReportForm::exportShown()
{
    shownView()->exportRows(byDay() ? m_kind.byDayExport : m_kind.byProductExport);
}

void OrderReportForm::switchView(bool toDay)
{
    // Switching to by day with switchEmptiesTarget set clears the day view; without it, the
    // by-product view is cleared.
    ReportView *to = toDay ? m_dayView : m_productView, *from = toDay ? m_productView : m_dayView;
    ReportView *emptied = m_kind.switchEmptiesTarget ? to : from;
    // The replacement rows keep the old columns, so the grid keeps its layout, and refreshing the
    // footers keeps old Σ sums from showing.
    emptied->model()->replace(ReportRows(emptied->model()->rows().columns()));
    emptied->grid()->refreshFooters();
    m_heading->setText(toDay ? m_kind.byDayHeading : m_kind.byProductHeading);
    // Hiding the source before showing the target avoids both grids sharing the layout at once.
    from->grid()->hide();
    to->grid()->show();
}

void OrderReportForm::pickCounterpart()
{
    // The supplier picker serves the 公司名 field, and the customer picker serves every other.
    const auto choice = m_kind.orderCounterpart == QStringLiteral("公司名")
                            ? masterdata::pickSupplier(m_data, masterdata::PartyWants::CodeAndName, this)
                            : masterdata::pickCustomer(m_data, masterdata::PartyWants::CodeAndName, this);
    // A cancelled pick leaves both boxes as they were.
    if (choice) masterdata::writePartyChoice(*choice, m_counterpartBox, m_codeBox);
}

PurchaseOrderReportForm::PurchaseOrderReportForm(Tdata &data, QWidget *parent)
    : OrderReportForm(data, purchaseOrderReport(), QStringLiteral("采购订单报表"), parent)
{
    setObjectName(QStringLiteral("Tfrm_report_cgddgl"));
}

SalesOrderReportForm::SalesOrderReportForm(Tdata &data, QWidget *parent)
    : OrderReportForm(data, salesOrderReport(), QStringLiteral("销售订单报表"), parent)
{
    setObjectName(QStringLiteral("Tfrm_report_selldd"));
}

} // namespace reports
