/*
 * Builds the stock list window and the dialog that chooses its scope. The form shows one
 * SqlListModel in a DataGrid. The text filter, a sign radio, a category press and 刷新 each build a
 * fresh StockQuery and pass it to runQuery. runQuery asks stockQueryStatement for SQL, reloads the
 * model, re-titles the columns and recomputes the footer sums. An empty location means every
 * location; a named one changes some hints, a column caption and the default filter field.
 * StockQueryScopeDialog opens one of the two subclasses modally, then accepts itself.
 */
#include "inventory/windows/StockQueryForm.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/GridExport.h"
#include "foundation/windows/lists/ToolButtons.h"
#include "masterdata/windows/CategoryTreeWidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace inventory {

StockQueryForm::StockQueryForm(Tdata &data, const QString &location, QWidget *parent)
    : QDialog(parent), m_data(data), m_location(location)
{
    setWindowTitle(QStringLiteral("库存查询"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1180, 680);
    // True for a single location's list. It selects the tooltips below, the bar-code column's
    // caption and the default field: index 0 for one location, 1 for all.
    const bool one = !location.isEmpty();
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    QToolButton *close =
        foundation::toolButton("TBO6B", QStringLiteral("关闭"), QStringLiteral("关闭窗体(F10)..."), {}, this);
    QToolButton *refresh =
        foundation::toolButton("SBO2BC", QStringLiteral("刷新"),
                               one ? QStringLiteral("刷新库存资料") : QStringLiteral("刷新当前库存资料"), {}, this);
    QToolButton *exportButton =
        foundation::toolButton("ToolButton1", QStringLiteral("导出"),
                               one ? QStringLiteral("导出库存资料到Excel") : QStringLiteral("导出库存资料"), {}, this);
    const QString fuzzy = one ? QStringLiteral("支持模糊查找") : QStringLiteral("支持模糊查询");
    QToolButton *query = foundation::toolButton("LbSpeedButton1", QStringLiteral("查询"), fuzzy, {}, this);
    m_fieldBox = new QComboBox(this);
    m_fieldBox->setObjectName(QStringLiteral("ComboBox1"));
    m_fieldBox->addItems(stockQueryFields(location));
    m_fieldBox->setCurrentIndex(one ? 0 : 1);
    m_textBox = new QLineEdit(this);
    m_textBox->setObjectName(QStringLiteral("Edit1"));
    m_textBox->setToolTip(fuzzy);
    for (QWidget *w :
         {static_cast<QWidget *>(close), static_cast<QWidget *>(refresh), static_cast<QWidget *>(exportButton)})
        bar->addWidget(w);
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("筛选字段"), this));
    bar->addWidget(m_fieldBox);
    bar->addWidget(m_textBox);
    bar->addWidget(query);
    auto *signs = new QGroupBox(QStringLiteral("商品过滤区"), this);
    auto *signRow = new QHBoxLayout(signs);
    using F = StockQuery::Filter;
    // Each sign radio carries its filter, and 全部 starts checked. A click queries with that filter
    // alone and an empty field and text, so it drops any text or category filter.
    const struct {
        const char *name;
        const char *text;
        F filter;
    } radios[] = {{"rb2", "零库存", F::Zero},
                  {"rb3", "小于0库存", F::Negative},
                  {"rb4", "大于0库存", F::Positive},
                  {"rb5", "全部", F::All}};
    for (const auto &r : radios) {
        auto *b = new QRadioButton(QString::fromUtf8(r.text), signs);
        b->setObjectName(QString::fromLatin1(r.name));
        b->setChecked(r.filter == F::All);
        signRow->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, filter = r.filter] { runQuery({m_location, filter, {}, {}}); });
    }
    bar->addWidget(signs);
    bar->addStretch(1);
    layout->addLayout(bar);

    auto *split = new QSplitter(this);
    m_tree = new CategoryTreeWidget(data, split);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_grid = new DataGrid(split);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    // The model is parented to the dialog; the named columns are the ones the model treats as
    // money.
    m_model = new SqlListModel(this);
    m_model->setMoneyColumns(
        {QStringLiteral("金额"), QStringLiteral("加权价"), QStringLiteral("批价"), QStringLiteral("售价")});
    m_grid->setModel(m_model);
    // Only 数量 and 金额 get footer sums; runQuery refreshes them after every successful load.
    m_grid->setFooter(QStringLiteral("数量"), DataGrid::FooterKind::Sum);
    m_grid->setFooter(QStringLiteral("金额"), DataGrid::FooterKind::Sum);
    // The grid, the splitter's second widget, gets four times the tree's share of extra width.
    split->setStretchFactor(1, 4);
    layout->addWidget(split, 1);
    m_tree->CreateTree(QStringLiteral("商品类别"), QStringLiteral("0"));

    connect(close, &QToolButton::clicked, this, &QDialog::close);
    // 刷新, 查询 and Enter in the text box all rerun the text filter with the current field and text.
    // The constructor's last line does the same to fill the list on opening.
    connect(refresh, &QToolButton::clicked, this, &StockQueryForm::filterByText);
    connect(query, &QToolButton::clicked, this, &StockQueryForm::filterByText);
    connect(m_textBox, &QLineEdit::returnPressed, this, &StockQueryForm::filterByText);
    connect(exportButton, &QToolButton::clicked, this, &StockQueryForm::exportList);
    connect(m_tree, &QTreeWidget::itemPressed, this, &StockQueryForm::categoryPressed);
    filterByText();
}

void StockQueryForm::runQuery(const StockQuery &query)
{
    const Result<SqlStatement> statement = stockQueryStatement(m_data, query);
    // A failed statement or load shows its error and returns before titling, so the titles and
    // footers are left as they were.
    if (!statement) return showError(statement.error());
    if (Result<void> loaded = m_model->load(m_data, statement->sql, statement->values); !loaded)
        return showError(loaded.error());
    titleColumns();
    m_grid->refreshFooters();
}

void StockQueryForm::titleColumns()
{
    // columnIndex gives a negative value for an absent column, and each step below is skipped for
    // such a column.
    const int code = m_model->columnIndex(QStringLiteral("编码"));
    const int barcodeText = m_model->columnIndex(QStringLiteral("条形码"));
    const int location = m_model->columnIndex(QStringLiteral("货位"));
    const int barcode = m_model->columnIndex(QStringLiteral("条码"));
    const int cost = m_model->columnIndex(QStringLiteral("加权价"));
    // These columns are hidden in the view, not dropped from the model, so their values stay in
    // every row.
    for (int hidden : {code, barcodeText, location})
        if (hidden >= 0) m_grid->view()->setColumnHidden(hidden, true);
    // The caption depends on the scope: 条型码 for all locations, 条形码 for one.
    if (barcode >= 0)
        m_model->setHeaderData(barcode, Qt::Horizontal,
                               m_location.isEmpty() ? QStringLiteral("条型码") : QStringLiteral("条形码"));
    if (cost >= 0) m_model->setHeaderData(cost, Qt::Horizontal, QStringLiteral("加权成本均价"));
}

void StockQueryForm::filterByText()
{
    runQuery({m_location, StockQuery::Filter::Text, m_fieldBox->currentText(), m_textBox->text()});
}

void StockQueryForm::categoryPressed(QTreeWidgetItem *item)
{
    // A null item is ignored. The root runs EveryCategory. Any other item runs Category with its
    // code in the text slot of the query, so a press replaces any text or sign filter.
    if (!item) return;
    using F = StockQuery::Filter;
    if (m_tree->isRoot(item)) return runQuery({m_location, F::EveryCategory, {}, {}});
    runQuery({m_location, F::Category, {}, CategoryTreeWidget::codeOf(item)});
}

void StockQueryForm::exportList()
{
    // Nothing is exported when gridHasRowsToExport reports no rows; otherwise the export is titled
    // 库存查询.
    if (!gridHasRowsToExport(m_grid)) return;
    ExportGridToExcel(m_data, QStringLiteral("库存查询"), m_grid);
}

StockQueryScopeDialog::StockQueryScopeDialog(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setWindowTitle(QStringLiteral("库存查询"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("查询类型选择"), this);
    auto *rows = new QVBoxLayout(group);
    m_all = new QRadioButton(QStringLiteral("查询汇总库存"), group);
    m_all->setObjectName(QStringLiteral("rb1"));
    auto *one = new QRadioButton(QStringLiteral("查询仓库明细"), group);
    one->setObjectName(QStringLiteral("rb2"));
    one->setChecked(true);
    auto *label = new QLabel(QStringLiteral("请选择仓库："), group);
    m_locationBox = new QComboBox(group);
    m_locationBox->setObjectName(QStringLiteral("ComboBox1"));
    // A failed fill shows its error, but the dialog is still built, with an empty location box.
    if (Result<void> filled = AddComboItemsByKind(data, AddedList::Locations, m_locationBox); !filled)
        showError(filled.error());
    // Selects the first location if there is one. With none the box has no selection, and 确定 on
    // 查询仓库明细 opens nothing.
    m_locationBox->setCurrentIndex(m_locationBox->count() > 0 ? 0 : -1);
    for (QWidget *w : {static_cast<QWidget *>(m_all), static_cast<QWidget *>(one), static_cast<QWidget *>(label),
                       static_cast<QWidget *>(m_locationBox)})
        rows->addWidget(w);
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
    // Only checking 查询汇总库存 hides the label and box. 查询仓库明细 is checked at the start, so they start
    // visible.
    connect(m_all, &QRadioButton::toggled, this, [label, this](bool all) {
        label->setVisible(!all);
        m_locationBox->setVisible(!all);
    });
    connect(ok, &QPushButton::clicked, this, &StockQueryScopeDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void StockQueryScopeDialog::okClicked()
{
    // With a single location chosen but a blank location text, no list opens. In every case the
    // chooser accepts and closes once any opened list returns.
    if (m_all->isChecked()) {
        TotalStockQueryForm list(m_data, this);
        list.setWindowState(list.windowState() | Qt::WindowMaximized);
        list.exec();
    } else if (!m_locationBox->currentText().trimmed().isEmpty()) {
        LocationStockQueryForm list(m_data, m_locationBox->currentText().trimmed(), this);
        list.setWindowState(list.windowState() | Qt::WindowMaximized);
        list.exec();
    }
    accept();
}

} // namespace inventory
