/*
 * Query window for one voucher kind with two pages in a stacked widget: a detail list filtered by
 * the date range and item, and a totals list whose statement takes the kind alone, so the filters
 * do not limit it. reload is the single read path: it first sets the page and button states from
 * the radio choice, then loads only the shown page's model, so the hidden page keeps what it last
 * read. Print and export always use the detail model and grid, which is why switchList disables
 * them while the totals page shows.
 */
#include "finance/windows/VoucherQueryForm.h"

#include "finance/logic/FinanceListModel.h"
#include "finance/logic/FinanceQueries.h"
#include "finance/windows/FinanceWidgets.h"

#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

VoucherQueryForm::VoucherQueryForm(Tdata &data, const FinanceKindInfo &kind, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_vouchers(new FinanceListModel(this)),
      m_totals(new FinanceListModel(this)), m_voucherGrid(new DataGrid), m_totalGrid(new DataGrid),
      m_pages(new QStackedWidget), m_from(dateBox("DateTimePicker1")), m_to(dateBox("DateTimePicker2")),
      m_item(new QComboBox), m_detail(new QRadioButton(QStringLiteral("明细表"))),
      m_summary(new QRadioButton(QStringLiteral("汇总表"))),
      m_print(foundation::toolButton("SpeedButton1", QStringLiteral("打印预览"), {}, kMoneyToolButton)),
      m_export(foundation::toolButton("SpeedButton5", QStringLiteral("导出EXCEL"), {}, kMoneyToolButton))
{
    // The first character of the kind's class word is dropped to form the object name.
    setObjectName(kind.queryClass.toString().mid(1));
    setWindowTitle(kind.queryCaption.toString());
    resize(1100, 640);
    m_vouchers->setMoneyColumns({QStringLiteral("金额")});
    m_totals->setMoneyColumns({QStringLiteral("金额")});
    m_voucherGrid->setObjectName(QStringLiteral("DBGridEh1"));
    m_voucherGrid->setModel(m_vouchers);
    m_voucherGrid->setFooter(kind.numberColumn.toString(), DataGrid::FooterKind::Text, QStringLiteral("合计："));
    m_voucherGrid->setFooter(QStringLiteral("金额"), DataGrid::FooterKind::Sum);
    m_totalGrid->setObjectName(QStringLiteral("DBGridEh2"));
    m_totalGrid->setModel(m_totals);
    m_totalGrid->setFooter(QStringLiteral("项目名称"), DataGrid::FooterKind::Text, QStringLiteral("合计："));
    m_totalGrid->setFooter(QStringLiteral("金额"), DataGrid::FooterKind::Sum);
    // The detail grid is page 0 and the totals grid page 1; switchList relies on this order.
    m_pages->addWidget(m_voucherGrid);
    m_pages->addWidget(m_totalGrid);

    auto *bar = new QToolBar;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("退出管理"), {}, kMoneyToolButton);
    QToolButton *refresh = foundation::toolButton("TBO16C", QStringLiteral("刷新下面条件记录"), {}, kMoneyToolButton);
    for (QToolButton *b : {close, refresh, m_print, m_export})
        bar->addWidget(b);
    m_item->setObjectName(QStringLiteral("ComboBox1"));
    fillPickList(m_data, m_item, kind.itemList, true);
    // This runs before currentTextChanged is connected below, so clearing the choice does not
    // start a read.
    m_item->setCurrentIndex(-1); // nothing chosen: every item
    m_detail->setObjectName(QStringLiteral("RadioButton1"));
    m_summary->setObjectName(QStringLiteral("RadioButton2"));
    m_detail->setChecked(true);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(kind.dateColumn.toString()));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至")));
    filters->addWidget(m_to);
    filters->addWidget(new QLabel(kind.itemColumn.toString()));
    filters->addWidget(m_item, 1);
    auto *listKind = new QGroupBox(QStringLiteral("查询类型"));
    auto *listKindRow = new QHBoxLayout(listKind);
    listKindRow->addWidget(m_detail);
    listKindRow->addWidget(m_summary);
    filters->addWidget(listKind);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(filters);
    layout->addWidget(m_pages, 1);

    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(refresh, &QToolButton::clicked, this, &VoucherQueryForm::reload);
    // Each date or item change rereads the shown page at once.
    for (QDateEdit *d : {m_from, m_to})
        connect(d, &QDateEdit::dateChanged, this, &VoucherQueryForm::reload);
    connect(m_item, &QComboBox::currentTextChanged, this, &VoucherQueryForm::reload);
    // Clicking a radio button, even one already checked, always switches the page; only kinds with
    // querySwitchReloads reread it, otherwise the page shows its last contents until the next
    // reload.
    for (QRadioButton *r : {m_detail, m_summary})
        connect(r, &QRadioButton::clicked, this, [this] {
            switchList();
            if (m_kind.querySwitchReloads) reload();
        });
    // Print is enabled only while the detail page shows, so the reload here always rereads the
    // detail model before printing it.
    connect(m_print, &QToolButton::clicked, this, [this] {
        reload();
        printList(this, m_data, *m_vouchers, m_kind.queryTemplate.toString(), m_kind.queryTitle.toString());
    });
    connect(m_export, &QToolButton::clicked, this,
            [this] { exportList(m_data, m_voucherGrid, m_kind.queryExportName.toString()); });
    connect(this, &QDialog::finished, this, [this] { CloseFormQueries(this); });
    // The first read fills the detail page, since the detail button starts checked.
    reload();
}

bool VoucherQueryForm::detailShown() const
{
    return m_detail->isChecked();
}

void VoucherQueryForm::switchList()
{
    m_pages->setCurrentIndex(detailShown() ? 0 : 1);
    m_print->setEnabled(detailShown());
    m_export->setEnabled(detailShown());
}

void VoucherQueryForm::reload()
{
    switchList();
    // The model, grid and statement are all chosen from the same radio state that switchList has
    // just applied.
    FinanceListModel *model = detailShown() ? m_vouchers : m_totals;
    DataGrid *grid = detailShown() ? m_voucherGrid : m_totalGrid;
    const FinanceStatement s = detailShown()
                                   ? voucherDetailStatement(m_kind, m_from->date(), m_to->date(), m_item->currentText())
                                   : voucherTotalsStatement(m_kind);
    // Unlike the register's refresh, a failed load shows its error and still goes on to fetch,
    // size the columns and recompute the footers.
    if (Result<void> loaded = model->load(m_data, s.sql, s.values); !loaded) showError(loaded.error());
    model->fetchAll();
    grid->view()->horizontalHeader()->setMinimumSectionSize(80); // room for the footers' sums
    // Sizing to contents is bounded below by the 80-pixel minimum set just before it.
    grid->view()->resizeColumnsToContents();
    grid->refreshFooters();
}

} // namespace finance
