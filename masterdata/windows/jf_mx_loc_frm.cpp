/*
 * Shows the points history in a grid backed by PointsHistoryModel, under a toolbar with close,
 * refresh, a date range, a member filter and a search button. The constructor builds the controls,
 * wires the buttons and loads every row once through ToolButton2Click. Refresh reloads all rows,
 * while search asks the model for rows between the two dates that match the filter text. Either
 * path shows the model's error when the load fails.
 */
#include "masterdata/windows/jf_mx_loc_frm.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/DataGrid.h"
#include "foundation/windows/Prompts.h"
#include "masterdata/logic/PointsHistoryModel.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

Tfrm_jf_mx_loc::Tfrm_jf_mx_loc(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_history(new PointsHistoryModel(this)), m_from(new QDateEdit(this)),
      m_to(new QDateEdit(this)), m_filter(new QLineEdit(this)), m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("frm_jf_mx_loc"));
    setWindowTitle(QStringLiteral("积分明细"));
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("ToolButton1"));
    close->setText(QStringLiteral("关闭"));
    auto *refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("ToolButton2"));
    refresh->setText(QStringLiteral("刷新"));
    auto *search = new QPushButton(QStringLiteral("查 询"), this);
    search->setObjectName(QStringLiteral("BitBtn1"));
    // Turned off so pressing Enter in the dialog does not trigger the search.
    search->setAutoDefault(false);
    m_from->setObjectName(QStringLiteral("DateTimePicker1"));
    m_to->setObjectName(QStringLiteral("DateTimePicker2"));
    // from the first day the history can hold to today, so a first search finds every row of the member
    for (QDateEdit *picker : {m_from, m_to}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
    }
    m_from->setDate(QDate(2014, 8, 29));
    m_to->setDate(today());
    m_filter->setObjectName(QStringLiteral("Edit1"));
    m_filter->setPlaceholderText(QStringLiteral("会员名或卡号"));
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(m_history);
    // The footer counts the rows under the 兑换的商品 column.
    m_grid->setFooter(QStringLiteral("兑换的商品"), DataGrid::FooterKind::Count);
    // The column is found by name and hidden after every model reset, so each reload keeps autoid
    // out of sight.
    connect(m_history, &QAbstractItemModel::modelReset, this,
            [this] { m_grid->view()->setColumnHidden(m_history->columnIndex(QStringLiteral("autoid")), true); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(close);
    bar->addWidget(refresh);
    bar->addWidget(new QLabel(QStringLiteral("日期："), this));
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(m_to);
    bar->addWidget(new QLabel(QStringLiteral("会员名或卡号"), this));
    bar->addWidget(m_filter);
    bar->addWidget(search);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(refresh, &QToolButton::clicked, this, &Tfrm_jf_mx_loc::ToolButton2Click);
    connect(search, &QPushButton::clicked, this, &Tfrm_jf_mx_loc::BitBtn1Click);
    resize(900, 500);
    // The full history is loaded before the window is shown; a failure only shows an error and the
    // window still opens.
    ToolButton2Click();
}

void Tfrm_jf_mx_loc::ToolButton2Click()
{
    if (const Result<void> loaded = m_history->loadAll(m_data); !loaded) showError(loaded.error());
}

void Tfrm_jf_mx_loc::BitBtn1Click()
{
    // The dates are passed as the pickers hold them and the filter as typed, so an empty filter
    // reaches the model unchanged.
    const Result<void> loaded = m_history->search(m_data, m_from->date(), m_to->date(), m_filter->text());
    if (!loaded) showError(loaded.error());
}

} // namespace masterdata
