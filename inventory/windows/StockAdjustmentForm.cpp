/*
 * Handles stock adjustment for one location through three dialogs. The location dialog asks for a
 * location and opens the list window for it modally. The list loads the location's stock through
 * adjustmentListStatement, filtered by the checked radio button and the name box, and a finder
 * panel helps fill the name box. A double click or 修改库存 checks the 库存调整 right, logs the opening,
 * runs StockAdjustmentDialog and reloads the list. The dialog parses the new quantity and passes
 * it to ApplyStockAdjustment.
 */
#include "inventory/windows/StockAdjustmentForm.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/stock/UnitNames.h"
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

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace inventory {

StockAdjustmentLocationDialog::StockAdjustmentLocationDialog(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data)
{
    setWindowTitle(QStringLiteral("库存调整"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("调整仓库选择"), this);
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("请选择仓库："), group));
    m_locationBox = new QComboBox(group);
    m_locationBox->setObjectName(QStringLiteral("ComboBox1"));
    // A failed fill is reported, but the dialog is still built with whatever items were added.
    if (Result<void> filled = AddComboItemsByKind(data, AddedList::Locations, m_locationBox); !filled)
        showError(filled.error());
    row->addWidget(m_locationBox, 1);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &StockAdjustmentLocationDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void StockAdjustmentLocationDialog::okClicked()
{
    const QString location = m_locationBox->currentText().trimmed();
    // An empty or blank choice opens nothing. Either way the dialog accepts, so cancelling the
    // list also closes the location choice.
    if (!location.isEmpty()) {
        StockAdjustmentForm list(m_data, location, this);
        list.exec();
    }
    accept();
}

StockAdjustmentForm::StockAdjustmentForm(Tdata &data, const QString &location, QWidget *parent)
    : QDialog(parent), m_data(data), m_location(location)
{
    setWindowTitle(QStringLiteral("库存调整管理"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 620);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // The toolbar keeps the print button hidden, so printClicked can only be reached by calling it
    // directly.
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("关闭"), QStringLiteral("退出管理"), {}, this);
    QToolButton *refreshButton =
        foundation::toolButton("TBO16C", QStringLiteral("刷新"), QStringLiteral("刷新下面条件记录"), {}, this);
    QToolButton *change =
        foundation::toolButton("TBO18C", QStringLiteral("修改库存"), QStringLiteral("修改库存"), {}, this);
    QToolButton *print =
        foundation::toolButton("SpeedButton1", QStringLiteral("打印"), QStringLiteral("打印预览"), {}, this);
    print->hide();
    QToolButton *exportButton =
        foundation::toolButton("SpeedButton5", QStringLiteral("导出"), QStringLiteral("导出EXCEL"), {}, this);
    for (QToolButton *b : {close, refreshButton, change, print, exportButton})
        bar->addWidget(b);
    auto *group = new QGroupBox(QStringLiteral("商品过滤区"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *radioRow = new QHBoxLayout(group);
    const struct {
        const char *name, *text;
    } radios[] = {{"rb2", "零库存"}, {"rb3", "小于0库存"}, {"rb4", "大于0库存"}, {"rb5", "全部"}, {"rb1", "商品"}};
    for (const auto &r : radios) {
        auto *b = new QRadioButton(QString::fromUtf8(r.text), group);
        b->setObjectName(QString::fromLatin1(r.name));
        radioRow->addWidget(b);
        // Every radio click reruns the query, which also shows or hides the product name filter.
        m_radios << b;
        connect(b, &QRadioButton::clicked, this, &StockAdjustmentForm::refresh);
    }
    // Index 2 is rb4 (大于0库存), so the list first shows only products with stock above zero.
    m_radios.at(2)->setChecked(true);
    m_productFilter = new QWidget(group);
    auto *filterRow = new QHBoxLayout(m_productFilter);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(new QLabel(QStringLiteral("商品名称："), m_productFilter));
    m_nameBox = new QLineEdit(m_productFilter);
    m_nameBox->setObjectName(QStringLiteral("Edit1"));
    m_nameBox->setToolTip(QStringLiteral("使用模糊查找时不要含有 '['']'  大括号哦"));
    auto *find = new QPushButton(QStringLiteral("..."), m_productFilter);
    find->setObjectName(QStringLiteral("BitBtn3"));
    find->setToolTip(QStringLiteral("查找商品"));
    m_fuzzyBox = new QCheckBox(QStringLiteral("使用模糊查找"), m_productFilter);
    m_fuzzyBox->setObjectName(QStringLiteral("CheckBox1"));
    m_fuzzyBox->setChecked(true);
    filterRow->addWidget(m_nameBox);
    filterRow->addWidget(find);
    filterRow->addWidget(m_fuzzyBox);
    radioRow->addWidget(m_productFilter);
    // Hidden until the 商品 radio is chosen; refresh sets its visibility from the filter kind.
    m_productFilter->hide();
    bar->addWidget(group);
    bar->addStretch(1);
    layout->addLayout(bar);

    m_finder = new QWidget(this);
    m_finder->setObjectName(QStringLiteral("Panel4"));
    auto *finderLayout = new QVBoxLayout(m_finder);
    finderLayout->addWidget(new QLabel(QStringLiteral("可输入[编码],[条形码],[品名]任意一种查询"), m_finder));
    m_finderBox = new QLineEdit(m_finder);
    m_finderBox->setObjectName(QStringLiteral("Edit12"));
    finderLayout->addWidget(m_finderBox);
    m_finderGrid = new DataGrid(m_finder);
    m_finderGrid->setObjectName(QStringLiteral("DBGridEh2"));
    m_finderModel = new SqlListModel(this);
    m_finderGrid->setModel(m_finderModel);
    finderLayout->addWidget(m_finderGrid);
    // The finder panel is capped at 220 pixels and hidden until the "..." button opens it.
    m_finder->setMaximumHeight(220);
    m_finder->hide();
    layout->addWidget(m_finder);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setToolTip(QStringLiteral("双击可以修改库存数量"));
    m_model = new SqlListModel(this);
    // These columns are formatted as money. The footer shows a 合计金额 label under 品名 and the sum of
    // 金额.
    m_model->setMoneyColumns(
        {QStringLiteral("金额"), QStringLiteral("进价"), QStringLiteral("批价"), QStringLiteral("售价")});
    m_grid->setModel(m_model);
    m_grid->setFooter(QStringLiteral("品名"), DataGrid::FooterKind::Text, QStringLiteral("合计金额："));
    m_grid->setFooter(QStringLiteral("金额"), DataGrid::FooterKind::Sum);
    layout->addWidget(m_grid, 1);

    connect(close, &QToolButton::clicked, this, &QDialog::close);
    connect(refreshButton, &QToolButton::clicked, this, &StockAdjustmentForm::refresh);
    connect(change, &QToolButton::clicked, this, &StockAdjustmentForm::adjustCurrentRow);
    connect(print, &QToolButton::clicked, this, &StockAdjustmentForm::printClicked);
    connect(exportButton, &QToolButton::clicked, this, &StockAdjustmentForm::exportClicked);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &StockAdjustmentForm::adjustCurrentRow);
    // Every keystroke in the name box and every change to fuzzy matching reloads the list
    // immediately.
    connect(m_nameBox, &QLineEdit::textChanged, this, &StockAdjustmentForm::refresh);
    connect(m_fuzzyBox, &QCheckBox::toggled, this, &StockAdjustmentForm::refresh);
    connect(find, &QPushButton::clicked, this, [this] {
        m_finder->show();
        findProducts();
        m_finderBox->setFocus();
    });
    connect(m_finderBox, &QLineEdit::textChanged, this, &StockAdjustmentForm::findProducts);
    connect(m_finderGrid, &DataGrid::rowDoubleClicked, this, &StockAdjustmentForm::takeFoundProduct);
    // Enter in the box goes to the list, Enter in the list takes its row; the panel hides once left
    m_finderBox->installEventFilter(this);
    m_finderGrid->view()->installEventFilter(this);
    // Focus moving to a widget in this window but outside the panel hides the panel. Focus leaving
    // the window entirely keeps it open.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_finder->isVisible() && now && now->window() == this && !m_finder->isAncestorOf(now)) m_finder->hide();
    });
    // The first load runs under a wait box while the window is still being built.
    runWithWaitBox(this, [this] { refresh(); });
}

// Reads the checked radio and pairs its kind with the name text and fuzzy flag. If nothing is
// checked, a default-constructed filter is returned.
AdjustmentListFilter StockAdjustmentForm::currentFilter() const
{
    using K = AdjustmentListFilter::Kind;
    const K kinds[] = {K::Zero, K::Negative, K::Positive, K::All, K::Product};
    for (int i = 0; i < m_radios.size(); ++i)
        if (m_radios.at(i)->isChecked()) return {kinds[i], m_nameBox->text(), m_fuzzyBox->isChecked()};
    return {};
}

void StockAdjustmentForm::refresh()
{
    const AdjustmentListFilter filter = currentFilter();
    // The name filter row is only visible under the 商品 kind. Its text is still passed to every
    // query.
    m_productFilter->setVisible(filter.kind == AdjustmentListFilter::Kind::Product);
    const Result<SqlStatement> statement = adjustmentListStatement(m_data, m_location, filter);
    // On either failure the message is shown and the grid keeps its previous contents.
    if (!statement) return showError(statement.error());
    if (Result<void> loaded = m_model->load(m_data, statement->sql, statement->values); !loaded)
        return showError(loaded.error());
    // Columns 0 and 3 get fixed headers, which assumes the statement returns the barcode first and
    // the stock fourth. adjustCurrentRow later reads the stock by the 当前库存 header.
    m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("条形码"));
    m_model->setHeaderData(3, Qt::Horizontal, QStringLiteral("当前库存"));
    m_grid->refreshFooters();
    // 编码 is hidden but stays in the model, because adjustCurrentRow reads it to identify the
    // product.
    for (const char *hidden : {"进价", "批价", "售价", "编码"})
        m_grid->view()->setColumnHidden(m_grid->columnOf(QString::fromUtf8(hidden)), true);
}

// The search has three steps. The finder's own statement runs first. If that load fails, every
// active product is listed. If it succeeds with no rows, productSearchStatement widens the search
// using the database dialect.
void StockAdjustmentForm::findProducts()
{
    const SqlStatement s = adjustmentFinderStatement(m_finderBox->text());
    if (!m_finderModel->load(m_data, s.sql, s.values)) {
        // a failed search lists every active product
        const SqlStatement all = adjustmentFinderStatement(QString());
        if (Result<void> loaded = m_finderModel->load(m_data, all.sql, all.values); !loaded) showError(loaded.error());
        return;
    }
    // At least one row from the finder's own search: the wider search is skipped.
    if (m_finderModel->rowCount() > 0) return;
    const SqlStatement wider = productSearchStatement(m_data.dialect(), m_finderBox->text());
    if (Result<void> loaded = m_finderModel->load(m_data, wider.sql, wider.values); !loaded)
        return showError(loaded.error());
    // the wider search's rows in the finder's own columns (编码, 条码, 品名, 批价, 售价)
    for (const char *extra : {"进价", "单位"})
        if (const int c = m_finderGrid->columnOf(QString::fromUtf8(extra)); c >= 0)
            m_finderGrid->view()->setColumnHidden(c, true);
}

void StockAdjustmentForm::takeFoundProduct(int row)
{
    // A row of -1 (no current row when Enter is pressed) does nothing.
    if (row < 0) return;
    // Setting the name box triggers its textChanged connection, which reruns the main list.
    m_nameBox->setText(m_finderGrid->value(row, QStringLiteral("品名")).toString());
    m_finder->hide();
    m_nameBox->setFocus();
}

// Enter is handled only in the finder box and the finder list; all other events go to QDialog's
// filter.
bool StockAdjustmentForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_finderBox) {
                findProducts();
                m_finderGrid->view()->setFocus();
                // Focus moves to the list, and its first row is selected if nothing is current, so
                // a second Enter takes that row.
                if (m_finderGrid->rowCount() > 0 && m_finderGrid->currentRow() < 0) m_finderGrid->selectRow(0);
                return true;
            }
            if (watched == m_finderGrid->view()) {
                takeFoundProduct(m_finderGrid->currentRow());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// No current row, or a row with a blank 编码, gives the 当前没有记录可以修改 prompt. Otherwise the right is
// checked, the opening is logged, and the dialog is run.
void StockAdjustmentForm::adjustCurrentRow()
{
    const int row = m_grid->currentRow();
    const QString code = row < 0 ? QString() : m_grid->value(row, QStringLiteral("编码")).toString().trimmed();
    if (code.isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("当前没有记录可以修改!"));
        return;
    }
    // Stops without a message here if the operator lacks the 库存调整 right.
    if (!checkRight(m_data, QStringLiteral("库存调整"))) return;
    const QString name = m_grid->value(row, QStringLiteral("品名")).toString();
    // The opening is logged before the dialog appears, so it is recorded even if the dialog is
    // then cancelled.
    if (Result<void> logged = LogAdjustmentOpened(m_data, signedInOperator(), name); !logged)
        return showError(logged.error());
    // The dialog receives the row's current stock and unit for display only. The adjustment itself
    // uses the location and code.
    StockAdjustmentDialog dialog(m_data, m_location, code, name,
                                 m_grid->value(row, QStringLiteral("当前库存")).toDouble(),
                                 m_grid->value(row, QStringLiteral("单位")).toString(), this);
    dialog.exec();
    // Reloads whether the dialog was accepted or cancelled, so the grid shows the stock after any
    // change.
    refresh();
}

void StockAdjustmentForm::exportClicked()
{
    // Returns early when gridHasRowsToExport says there are no rows to export.
    if (!gridHasRowsToExport(m_grid)) return;
    ExportGridToExcel(m_data, QStringLiteral("库存查询"), m_grid);
}

void StockAdjustmentForm::printClicked()
{
    // Refreshes first so that the report and the row-count check use the current filter's rows.
    refresh();
    if (m_grid->rowCount() == 0) {
        prompts().information(promptTitle(), QStringLiteral("当前没有记录可打印！"));
        return;
    }
    Result<ReportDataSet> header = companyHeaderDataSet(m_data);
    if (!header) return showError(header.error());
    Report report;
    report.setTitle(QStringLiteral("库存查询信息报表"));
    // The model's rows form the main_q master dataset; the company header is added as a second
    // dataset.
    report.addDataSet(ReportDataSet::fromModel(QStringLiteral("main_q"), *m_model));
    report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("main_q"));
    ShowReportFile(report, QStringLiteral("qmfrf/kccx_report.frf"), this);
}

StockAdjustmentDialog::StockAdjustmentDialog(Tdata &data, const QString &location, const QString &code,
                                             const QString &name, double quantity, const QString &unit, QWidget *parent)
    : QDialog(parent), m_data(data), m_location(location), m_code(code)
{
    setWindowTitle(QStringLiteral("库存调整"));
    auto *layout = new QVBoxLayout(this);
    auto *where = new QLabel(QStringLiteral("当前调整仓库：") + location, this);
    where->setObjectName(QStringLiteral("Label7"));
    layout->addWidget(where);
    auto *form = new QFormLayout;
    // The unit text is worked out once and shown beside both the current and the new quantity.
    const QString unitText = unitTextUnit(unit);
    const auto shown = [this](const char *objectName, const QString &text) {
        auto *box = new QLineEdit(text, this);
        box->setObjectName(QString::fromLatin1(objectName));
        box->setEnabled(false);
        return box;
    };
    form->addRow(QStringLiteral("商品编码"), shown("Edit1", code));
    form->addRow(QStringLiteral("商品名称"), shown("Edit2", name));
    auto *stockRow = new QHBoxLayout;
    // Fifteen significant digits with 'g' format, so 12.5 prints as 12.5 and trailing zeros are
    // dropped.
    stockRow->addWidget(shown("Edit3", QString::number(quantity, 'g', 15)));
    auto *unit5 = new QLabel(unitText, this);
    unit5->setObjectName(QStringLiteral("Label5"));
    stockRow->addWidget(unit5);
    form->addRow(QStringLiteral("库存数量"), stockRow);
    auto *newRow = new QHBoxLayout;
    m_quantityBox = new QLineEdit(this);
    m_quantityBox->setObjectName(QStringLiteral("Edit4"));
    // digits and one "." only: no sign can be typed
    m_quantityBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), m_quantityBox));
    newRow->addWidget(m_quantityBox);
    auto *unit6 = new QLabel(unitText, this);
    unit6->setObjectName(QStringLiteral("Label6"));
    newRow->addWidget(unit6);
    form->addRow(QStringLiteral("调整数量"), newRow);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    // OK is the default button and cancel has auto-default off, so Enter in the quantity box
    // triggers OK.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &StockAdjustmentDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_quantityBox->setFocus();
}

void StockAdjustmentDialog::okClicked()
{
    // A blank quantity asks whether to set the stock to zero. Answering yes writes "0" into the
    // box, and parsing continues.
    if (m_quantityBox->text().trimmed().isEmpty()) {
        if (!prompts().question(QStringLiteral("库存调整"), QStringLiteral("库存调整为零(0)吗？"))) return;
        m_quantityBox->setText(QStringLiteral("0"));
    }
    // The validator allows text such as "." or "5.", so the parse can still fail, and any failure
    // is shown as an error.
    const Result<double> quantity = ParseAdjustedQuantity(m_quantityBox->text());
    if (!quantity) return showError(quantity.error());
    // Dialog stays open on a failed adjustment. Only a success shows 库存调整成功 and accepts.
    const Result<void> done = ApplyStockAdjustment(m_data, signedInOperator(), m_location, m_code, *quantity);
    if (!done) return showError(done.error());
    prompts().information(QStringLiteral("修改库存"), QStringLiteral("库存调整成功！"));
    accept();
}

} // namespace inventory
