/*
 * Runs the salesman performance query into a grid beside a category tree. The constructor builds
 * the buttons, the filter group, the tree and the grid with its footers, fills the three combos
 * and sets the dates to the last 30 days. 查询 and 刷新 run the statement for the whole filter, while
 * a press on a tree node runs it limited to that node's category. Both paths end in showResult,
 * which loads the model behind a wait box and refreshes the footers.
 */
#include "reports/windows/SalesmanPerformanceForm.h"

#include "masterdata/logic/CategoryStore.h"
#include "masterdata/windows/CategoryTreeWidget.h"
#include "masterdata/windows/PartyOutput.h"
#include "masterdata/windows/Pickers.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/dialogs/WaitBox.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace masterdata;

namespace reports {

namespace {
QPushButton *pushButton(const char *objectName, const QString &caption)
{
    // The button is created without a parent; the layout it is added to gives it one.
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(objectName));
    // Without autoDefault, pressing Enter in an edit box does not click one of the dialog's
    // buttons.
    b->setAutoDefault(false);
    return b;
}
} // namespace

SalesmanPerformanceForm::SalesmanPerformanceForm(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_salesman(new QComboBox), m_district(new QComboBox), m_street(new QComboBox),
      m_customer(new QLineEdit), m_customerCode(new QLineEdit), m_from(new QDateEdit), m_to(new QDateEdit),
      m_tree(new CategoryTreeWidget(data)), m_model(new SqlListModel(this)), m_grid(new DataGrid)
{
    setWindowTitle(QStringLiteral("业务员业绩"));
    resize(1180, 680); // the filters in one row and a page of the list's rows, within a 1280×800 screen
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    QPushButton *close = pushButton("btnClose", QStringLiteral("关闭"));
    QPushButton *refresh = pushButton("btnRefresh", QStringLiteral("刷新"));
    QPushButton *exportButton = pushButton("btnExport", QStringLiteral("导出"));
    bar->addWidget(close);
    bar->addWidget(refresh);
    bar->addWidget(exportButton);
    bar->addStretch();
    layout->addLayout(bar);
    layout->addWidget(buildFilters());
    auto *body = new QHBoxLayout;
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    body->addWidget(m_tree);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_model->setMoneyColumns({QStringLiteral("销售金额")});
    m_grid->setModel(m_model);
    // Footers are keyed by column title, so these names must match the titles the statements
    // return.
    m_grid->setFooter(QStringLiteral("品名"), DataGrid::FooterKind::Text, QStringLiteral("合计："));
    m_grid->setFooter(QStringLiteral("销售数量[最小单位统计]"), DataGrid::FooterKind::Sum);
    m_grid->setFooter(QStringLiteral("销售金额"), DataGrid::FooterKind::Sum);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(refresh, &QPushButton::clicked, this, &SalesmanPerformanceForm::runQuery);
    connect(exportButton, &QPushButton::clicked, this,
            [this] { exportPartyGrid(m_data, m_grid, QStringLiteral("业务员业绩")); });
    connect(m_tree, &CategoryTreeWidget::nodeClicked, this, [this](QTreeWidgetItem *item) { // any mouse button
        // The code is read for every node but used only when the node is not the root.
        const QString code = CategoryTreeWidget::codeOf(item);
        runCategory(m_tree->isRoot(item) ? std::nullopt : std::optional<QString>(code));
    });

    // A list that fails to load shows its error and leaves that box empty.
    fillCombo(m_salesman, performanceSalesmen(data));
    fillCombo(m_district, performanceDistricts(data));
    fillCombo(m_street, performanceStreets(data));
    // The range runs from 30 days before today up to today.
    m_from->setDate(today().addDays(-30));
    m_to->setDate(today());
    m_tree->CreateTree(categoryRootCaption(), categoryRootCode());
}

QWidget *SalesmanPerformanceForm::buildFilters()
{
    auto *group = new QGroupBox(QStringLiteral("条件"));
    auto *grid = new QGridLayout(group);
    m_salesman->setObjectName(QStringLiteral("ComboBox1"));
    m_district->setObjectName(QStringLiteral("ComboBox2"));
    m_street->setObjectName(QStringLiteral("ComboBox3"));
    for (QComboBox *box : {m_salesman, m_district, m_street})
        box->setEditable(true);
    // a district or street name of ten characters reads whole
    for (QComboBox *box : {m_district, m_street})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("中")) * 10 + box->sizeHint().width());
    m_customer->setObjectName(QStringLiteral("Edit1"));
    m_customerCode->setObjectName(QStringLiteral("Edit2"));
    m_customerCode->hide();
    m_from->setObjectName(QStringLiteral("DateTimePicker1"));
    m_to->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    QPushButton *find = pushButton("BitBtn2", QStringLiteral("查找客户"));
    QPushButton *query = pushButton("BitBtn1", QStringLiteral("查询"));
    connect(find, &QPushButton::clicked, this, &SalesmanPerformanceForm::pickCustomer);
    connect(query, &QPushButton::clicked, this, &SalesmanPerformanceForm::runQuery);
    grid->addWidget(new QLabel(QStringLiteral("业务员：")), 0, 0);
    grid->addWidget(m_salesman, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("所处片区:")), 0, 2);
    grid->addWidget(m_district, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("所处街区：")), 0, 4);
    // The street box spans columns 5 to 7, reaching the column of the 查询 button in the row below.
    grid->addWidget(m_street, 0, 5, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("客户名称：")), 1, 0);
    grid->addWidget(m_customer, 1, 1);
    grid->addWidget(find, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("起始日期：")), 1, 3);
    grid->addWidget(m_from, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("至")), 1, 5);
    grid->addWidget(m_to, 1, 6);
    grid->addWidget(query, 1, 7);
    grid->addWidget(m_customerCode, 2, 0);
    return group;
}

void SalesmanPerformanceForm::fillCombo(QComboBox *box, const Result<QStringList> &items)
{
    if (!items) return showError(items.error());
    box->addItems(*items);
    // No item is preselected and the edit text is emptied, so the box starts blank.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// A cancelled pick leaves the customer box as it was.
void SalesmanPerformanceForm::pickCustomer()
{
    // The customer box takes the name only.
    if (const auto chosen = masterdata::pickCustomer(m_data, PartyWants::Name, this)) m_customer->setText(chosen->name);
}

PerformanceFilter SalesmanPerformanceForm::filter() const
{
    // The combos' current text is taken, so typed text that matches no item is passed as well.
    return {m_salesman->currentText(),
            m_district->currentText(),
            m_street->currentText(),
            m_customer->text(),
            m_from->date(),
            m_to->date()};
}

void SalesmanPerformanceForm::runQuery()
{
    showResult(performanceStatement(filter()));
}

void SalesmanPerformanceForm::runCategory(const std::optional<QString> &category)
{
    showResult(performanceCategoryStatement(filter(), category));
}

void SalesmanPerformanceForm::showResult(const SqlStatement &statement)
{
    // The wait box is deleted before any error is shown, so it never covers the message.
    auto *wait = new foundation::WaitBox(this);
    wait->popUp();
    Result<void> loaded = m_model->load(m_data, statement.sql, statement.values);
    // All rows are fetched before the footers are recomputed below.
    if (loaded) m_model->fetchAll();
    delete wait;
    if (!loaded) {
        m_model->clear(); // a failed query leaves no rows behind
        showError(loaded.error());
    }
    m_grid->view()->setColumnHidden(0, true); // the product code only groups the rows
    // Column 0 is hidden and the footers are recomputed after a failure too, on the emptied model.
    m_grid->refreshFooters();
}

} // namespace reports
