/*
 * A maximised query window lists till shift handovers between two dates. The grid shows a
 * SqlListModel whose money columns are set before it is attached. Nothing loads until 刷新, which
 * builds the statement from the two dates, loads it, fetches every row and refreshes the grid
 * footers. 导出 passes the grid to the Excel export.
 */
#include "foundation/windows/operators/ShiftHandoverForm.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/operators/ShiftHandoverQuery.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/ListExport.h"
#include "foundation/windows/lists/ToolButtons.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace foundation {

namespace {
// Both date boxes start on the clock's today, so a first 刷新 asks for a range that starts and ends
// today.
QDateEdit *dateBox(const char *name)
{
    auto *d = new QDateEdit(today());
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}
} // namespace

ShiftHandoverForm::ShiftHandoverForm(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_model(new SqlListModel(this)), m_grid(new DataGrid), m_from(dateBox("dt1")),
      m_to(dateBox("dt2"))
{
    setObjectName(QStringLiteral("frm_jjb"));
    setWindowTitle(QStringLiteral("前台POS交接班数据查询"));
    setWindowState(Qt::WindowMaximized);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_model->setMoneyColumns(shiftHandoverMoneyTitles());
    m_grid->setModel(m_model);

    auto *bar = new QToolBar;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("关闭"), QStringLiteral("关闭窗体"));
    QToolButton *refresh = foundation::toolButton("SBO2BC", QStringLiteral("刷新"), QStringLiteral("刷新数据"));
    QToolButton *exportButton =
        foundation::toolButton("ToolButton1", QStringLiteral("导出"), QStringLiteral("导出到EXCEL"));
    for (QToolButton *b : {close, refresh, exportButton})
        bar->addWidget(b);
    auto *range = new QGroupBox(QStringLiteral("交班时间"));
    auto *rangeLayout = new QHBoxLayout(range);
    rangeLayout->addWidget(new QLabel(QStringLiteral("日期：")));
    rangeLayout->addWidget(m_from);
    rangeLayout->addWidget(new QLabel(QStringLiteral("至")));
    rangeLayout->addWidget(m_to);
    rangeLayout->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(range);
    layout->addWidget(m_grid, 1);

    // 关闭 rejects the dialog; nothing here accepts it.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(refresh, &QToolButton::clicked, this, &ShiftHandoverForm::refreshClicked);
    connect(exportButton, &QToolButton::clicked, this,
            [this] { exportListToExcel(m_data, m_grid, QStringLiteral("销售出货价格核查表")); });
}

void ShiftHandoverForm::refreshClicked()
{
    QVariantList values;
    // The statement fills values with its bound parameters, which must travel with it into load.
    const QString sql = shiftHandoverStatement(m_from->date(), m_to->date(), values);
    // A failed load is shown and stops before fetching, so the footers are not recomputed.
    if (Result<void> loaded = m_model->load(m_data, sql, values); !loaded) return showError(loaded.error());
    // Fetching everything first lets refreshFooters see every row rather than only those loaded so
    // far.
    m_model->fetchAll();
    m_grid->refreshFooters();
}

} // namespace foundation
