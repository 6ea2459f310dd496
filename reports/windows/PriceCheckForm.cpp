/*
 * Shows the sales lines of a date range whose billed price is checked against the expected price,
 * and lets a double click open a line's sale document. runCheck first counts the period's lines to
 * size the progress bar. It then enters the checking state, runs the job through ReportView behind
 * the wait box and reports any lines the job's tally skipped. m_checking is shared between the
 * check and openDocument: while it is set, the toolbar is hidden, the dates are disabled and
 * double clicks are ignored.
 */
#include "reports/windows/PriceCheckForm.h"

#include "reports/logic/PriceCheck.h"
#include "reports/windows/PeriodReportParts.h"
#include "reports/windows/ReportView.h"

#include "sales/windows/SaleForm.h"

#include "inventory/logic/documents/DocumentEngine.h"

#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace reports {

PriceCheckForm::PriceCheckForm(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("Tjgsh_frm"));
    setWindowTitle(QStringLiteral("销售出货价格审核"));
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("ToolBar1"));
    auto *refresh = foundation::toolButton(QStringLiteral("SBO2BC"), QStringLiteral("刷新"), QStringLiteral("刷新数据"),
                                           kReportToolButton, this);
    auto *exportButton = foundation::toolButton(QStringLiteral("ToolButton1"), QStringLiteral("导出"),
                                                QStringLiteral("导出到EXCEL"), kReportToolButton, this);
    auto *close = foundation::toolButton(QStringLiteral("TBO6B"), QStringLiteral("关闭"), QStringLiteral("关闭窗体"),
                                         kReportToolButton, this);
    auto *tools = new QHBoxLayout(m_toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *b : {refresh, exportButton, close})
        tools->addWidget(b);
    tools->addStretch(1);

    m_from = reportDateBox(QStringLiteral("dt1"), 0, this);
    m_to = reportDateBox(QStringLiteral("dt2"), 0, this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pb1"));
    // A 0..0 range turns the bar into a busy indicator until runCheck gives it a real maximum.
    m_progress->setRange(0, 0);
    m_progress->hide();
    m_busy = new QLabel(QStringLiteral("正在核查，请稍后...."), this);
    m_busy->hide();
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("日期从："), this));
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(m_to);
    dates->addWidget(m_progress, 1);
    dates->addWidget(m_busy);
    dates->addStretch(1);
    auto *explain =
        new QLabel(QStringLiteral("说明：如果[销售开单出货价格]过于小于[正常应该销售的价格]，那就需要注意了，"
                                  "除非是促销，否则不可能为0或者相差太大."),
                   this);
    explain->setWordWrap(true);
    explain->setStyleSheet(QStringLiteral("color: #b00000"));

    auto *grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("DBGridEh1"));
    grid->setToolTip(QStringLiteral("双击可以进行修改"));
    m_view = new ReportView(data, grid, this);
    m_view->setColumns(priceCheckColumns());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addLayout(dates);
    layout->addWidget(explain);
    layout->addWidget(grid, 1);

    connect(refresh, &QToolButton::clicked, this, &PriceCheckForm::runCheck);
    connect(exportButton, &QToolButton::clicked, this, &PriceCheckForm::exportRows);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::rowDoubleClicked, this, &PriceCheckForm::openDocument);
    connect(m_view->runner(), &ReportRunner::rowsRead, this, [this](qint64 lines) {
        m_busy->setText(QStringLiteral("正在核查，请稍后....(%1)").arg(lines));
        // counts up to the period's lines; the rows read back afterwards never take it back
        if (m_progress->maximum() > 0)
            m_progress->setValue(qMax(m_progress->value(), int(qMin<qint64>(lines, m_progress->maximum()))));
    });
    resize(900, 560);
}

void PriceCheckForm::setChecking(bool on)
{
    m_checking = on;
    m_toolbar->setVisible(!on);
    m_from->setEnabled(!on);
    m_to->setEnabled(!on);
    m_progress->setVisible(on);
    m_busy->setVisible(on);
    // The busy text is reset so that a count left from the previous run does not show at the start
    // of the next one.
    m_busy->setText(QStringLiteral("正在核查，请稍后...."));
}

void PriceCheckForm::runCheck()
{
    // If the count fails, the error is shown and the form never enters the checking state.
    const Result<qint64> lines = priceCheckLineCount(m_data, dateOf(m_from), dateOf(m_to));
    if (!lines) return showError(lines.error());
    // QProgressBar takes an int, so a larger count is clamped to INT_MAX; a count of 0 leaves the
    // bar busy.
    m_progress->setRange(0, int(qMin<qint64>(*lines, std::numeric_limits<int>::max())));
    m_progress->setValue(0);
    setChecking(true);
    // The decimal mask comes from the open account set's settings, with 0.00 when none is stored.
    const QString mask = TAccountSettings::forOpenSet().read(TAccountSettings::DecimalMask, QStringLiteral("0.00"));
    // The tally is shared with the job so that it can be read here after run returns.
    auto tally = std::make_shared<PriceCheckTally>();
    const ReportOutcome::Status status = m_view->run(priceCheckJob(dateOf(m_from), dateOf(m_to), mask, tally));
    setChecking(false);
    // Skipped lines are reported only after a completed run; an empty message means there is
    // nothing to report.
    if (status == ReportOutcome::Status::Done)
        if (const QString skipped = skippedLinesMessage(*tally); !skipped.isEmpty())
            prompts().information(promptTitle(), skipped);
}

void PriceCheckForm::exportRows()
{
    m_view->exportRows(QStringLiteral("销售出货价格核查表"));
}

void PriceCheckForm::openDocument(int row)
{
    if (m_checking || row < 0) return;
    // The first column's trimmed text is taken as the document number.
    const QString number = m_view->model()->rows().value(row, 0).toString().trimmed();
    Result<std::optional<bool>> approved = saleApproved(m_data, number);
    // A failed lookup and an unknown number both end here without a message.
    if (!approved || !approved->has_value()) return; // nothing to open
    inventory::DocumentEngine engine(m_data);
    // The sale form is parented to the active window when there is one, and to this form
    // otherwise.
    sales::SaleForm sale(m_data, engine, qApp->activeWindow() ? qApp->activeWindow() : this);
    // An approved document opens for reversal; one not yet approved opens for approval.
    sale.openBill(number, **approved ? TDocumentEntryForm::OpenMode::Reverse : TDocumentEntryForm::OpenMode::Approve);
    sale.exec();
}

} // namespace reports
