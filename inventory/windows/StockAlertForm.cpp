/*
 * Holds two alert windows. StockAlertForm lists products from RebuildStockAlert for one location
 * or all, highlights rows, and can print or export them. It waits until first shown to build the
 * list under a wait box, and only then lets location changes refresh it. ExpiryAlertForm lists the
 * results of ExpiredProducts for today's date and can export them. The file-local itemRow turns a
 * list of texts into model items for both grids.
 */
#include "inventory/windows/StockAlertForm.h"

#include "inventory/logic/StockAlerts.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/dialogs/WaitBox.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/GridExport.h"
#include "foundation/windows/lists/ToolButtons.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportDataSet.h"
#include "printing/windows/ShowReportFile.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace inventory {

namespace {
// Makes one QStandardItem per text, in order, ready to be appended to the model as a row.
QList<QStandardItem *> itemRow(const QStringList &texts)
{
    QList<QStandardItem *> row;
    for (const QString &t : texts)
        row << new QStandardItem(t);
    return row;
}
} // namespace

StockAlertForm::StockAlertForm(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setWindowTitle(QStringLiteral("库存报警管理"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 620);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("关闭"), QStringLiteral("关闭窗体"), {}, this);
    QToolButton *refresh =
        foundation::toolButton("TBO16C", QStringLiteral("刷新"), QStringLiteral("刷新数据"), {}, this);
    QToolButton *print =
        foundation::toolButton("SpeedButton1", QStringLiteral("打印"), QStringLiteral("打印当前报表"), {}, this);
    QToolButton *exportButton =
        foundation::toolButton("SpeedButton5", QStringLiteral("导出"), QStringLiteral("导出EXCEL"), {}, this);
    for (QToolButton *b : {close, refresh, print, exportButton})
        bar->addWidget(b);
    bar->addSpacing(20);
    auto *banner = new QLabel(QStringLiteral("库存警示明细"), this);
    bar->addWidget(banner);
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("请选择仓库："), this));
    m_locationBox = new QComboBox(this);
    m_locationBox->setObjectName(QStringLiteral("ComboBox1"));
    // Index 0 is 全部仓库; rebuild maps it to an empty location, which asks for every location.
    m_locationBox->addItem(QStringLiteral("全部仓库"));
    if (Result<void> filled = AddComboItemsByKind(data, AddedList::Locations, m_locationBox); !filled)
        showError(filled.error());
    bar->addWidget(m_locationBox);
    auto *filter = new QGroupBox(QStringLiteral("过滤区"), this);
    auto *filterRow = new QHBoxLayout(filter);
    auto *below = new QRadioButton(QStringLiteral("显示低于库存下限"), filter);
    below->setObjectName(QStringLiteral("rb2"));
    below->setChecked(true);
    filterRow->addWidget(below);
    bar->addWidget(filter);
    bar->addStretch(1);
    layout->addLayout(bar);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("单位"), QStringLiteral("名称"),
                                        QStringLiteral("当前库存"), QStringLiteral("库存上限"),
                                        QStringLiteral("库存下限"), QStringLiteral("超过库存上限"),
                                        QStringLiteral("低于库存下限")});
    m_grid->setModel(m_model);
    // Columns 4 (库存上限) and 6 (超过库存上限) are hidden but their values still fill the model.
    m_grid->view()->setColumnHidden(4, true);
    m_grid->view()->setColumnHidden(6, true);
    layout->addWidget(m_grid, 1);
    connect(close, &QToolButton::clicked, this, &QDialog::close);
    connect(refresh, &QToolButton::clicked, this, &StockAlertForm::refreshClicked);
    connect(print, &QToolButton::clicked, this, &StockAlertForm::printClicked);
    connect(exportButton, &QToolButton::clicked, this, &StockAlertForm::exportClicked);
    // Before the first show the flag is false, so a location change then does not start a rebuild.
    connect(m_locationBox, &QComboBox::currentIndexChanged, this, [this] {
        if (m_shown) refreshClicked();
    });
}

void StockAlertForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows, such as restoring the window, do not rebuild again.
    if (m_shown) return;
    m_shown = true;
    runWithWaitBox(this, [this] { rebuild(); });
}

void StockAlertForm::refreshClicked()
{
    rebuild();
}

bool StockAlertForm::rebuild()
{
    // A current index of 0 (全部仓库) or -1 (an empty combo) both give an empty location.
    const QString location = m_locationBox->currentIndex() <= 0 ? QString() : m_locationBox->currentText();
    const Result<QList<StockAlertRow>> rows = RebuildStockAlert(m_data, location, signedInOperator());
    if (!rows) {
        showError(rows.error());
        return false;
    }
    // The rows are kept so that printClicked can build the report from the same rows the grid
    // shows.
    m_rows = *rows;
    // Clears the old rows only after a successful rebuild; on failure the previous rows stay
    // shown.
    m_model->setRowCount(0);
    for (const StockAlertRow &r : *rows) {
        QList<QStandardItem *> row =
            itemRow({r.code, r.unit, r.name, r.stock, r.upperLimit, r.lowerLimit, r.excess, r.shortfall});
        // a row with any 超过库存上限 text (never empty: "0个" when none) is painted yellow on red
        if (!r.excess.isEmpty())
            for (QStandardItem *item : row) {
                item->setBackground(Qt::yellow);
                item->setForeground(Qt::red);
            }
        m_model->appendRow(row);
    }
    // After each rebuild the grid scrolls back to its leftmost column.
    m_grid->view()->horizontalScrollBar()->setValue(0);
    return true;
}

void StockAlertForm::printClicked()
{
    // Rebuilds first and stops if that fails. An empty result gives the 当前没有记录可打印 prompt instead
    // of an empty report.
    if (!rebuild()) return;
    if (m_model->rowCount() == 0) {
        prompts().information(promptTitle(), QStringLiteral("当前没有记录可打印！"));
        return;
    }
    Result<ReportDataSet> header = companyHeaderDataSet(m_data);
    if (!header) return showError(header.error());
    Report report;
    report.setTitle(QStringLiteral("库存报警信息报表"));
    report.addDataSet(stockAlertDataSet(m_rows)); // the rows of the rebuild just shown
    report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("main_q"));
    ShowReportFile(report, QStringLiteral("qmfrf/kcbj1_report.frf"), this);
}

void StockAlertForm::exportClicked()
{
    // Returns early when gridHasRowsToExport says there are no rows to export.
    if (!gridHasRowsToExport(m_grid)) return;
    ExportGridToExcel(m_data, QStringLiteral("库存报警"), m_grid);
}

// The columns follow the ExpiredProduct fields in the order refreshClicked appends them.
ExpiryAlertForm::ExpiryAlertForm(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setWindowTitle(QStringLiteral("生产日期过期警示"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 620);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("关闭"), QStringLiteral("关闭窗体"), {}, this);
    QToolButton *refresh =
        foundation::toolButton("SBO2BC", QStringLiteral("刷新"), QStringLiteral("刷新数据"), {}, this);
    QToolButton *exportButton =
        foundation::toolButton("ToolButton1", QStringLiteral("导出"), QStringLiteral("导出EXCEL"), {}, this);
    for (QToolButton *b : {close, refresh, exportButton})
        bar->addWidget(b);
    bar->addStretch(1);
    layout->addLayout(bar);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("条码"), QStringLiteral("品名"),
                                        QStringLiteral("供应商"), QStringLiteral("生产日期"),
                                        QStringLiteral("保质期")});
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);
    connect(close, &QToolButton::clicked, this, &QDialog::close);
    connect(refresh, &QToolButton::clicked, this, &ExpiryAlertForm::refreshClicked);
    connect(exportButton, &QToolButton::clicked, this, [this] {
        if (gridHasRowsToExport(m_grid)) ExportGridToExcel(m_data, QStringLiteral("过期产品"), m_grid);
    });
    // The first load runs directly in the constructor, with no wait box and no waiting for the
    // first show.
    refreshClicked();
}

void ExpiryAlertForm::refreshClicked()
{
    // Uses today() from the clock module each time, so a refresh after midnight counts against the
    // new date.
    const Result<QList<ExpiredProduct>> rows = ExpiredProducts(m_data, today());
    if (!rows) return showError(rows.error());
    // The old rows are removed only after the query succeeds; on error the previous list stays
    // shown.
    m_model->setRowCount(0);
    for (const ExpiredProduct &p : *rows)
        m_model->appendRow(itemRow({p.code, p.barcode, p.name, p.supplier, p.productionDate, p.shelfLife}));
}

} // namespace inventory
