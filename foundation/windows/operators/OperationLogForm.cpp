/*
 * Runs a maximized dialog that lists, exports and deletes operation-log rows. Four filter boxes
 * feed operationLogStatement, and its SQL and bound values load into an SqlListModel shown by the
 * DataGrid. A hidden panel has its own date range, nature and operator boxes for
 * deleteOperationLog. The toolbar's 删除 starts disabled and only a user query that finds rows
 * enables it. It just shows the panel, whose 删 除 deletes, refreshes the list if any load
 * succeeded, and hides the panel. m_queried records that at least one load succeeded.
 */
#include "foundation/windows/operators/OperationLogForm.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/dialogs/WaitBox.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/ListExport.h"
#include "foundation/windows/lists/ToolButtons.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace foundation {

namespace {
// Sets the object name and returns the same pointer with its own type, so a widget can be created
// and named in one expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QDateEdit *dateBox(const char *name, const QDate &date)
{
    auto *d = named(new QDateEdit(date), name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QComboBox *listBox(const char *name, const QStringList &items)
{
    auto *box = named(new QComboBox, name);
    box->addItems(items);
    box->setCurrentIndex(-1); // nothing chosen counts as 全部
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width is based on eight characters rather than on the longest item.
    box->setMinimumContentsLength(8);
    return box;
}
} // namespace

OperationLogForm::OperationLogForm(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_model(new SqlListModel(this)), m_grid(named(new DataGrid, "DBGridEh1"))
{
    setObjectName(QStringLiteral("frm_option_system_rz"));
    setWindowTitle(QStringLiteral("系统操作日志查询"));
    setWindowState(Qt::WindowMaximized);
    // When the operators cannot be read, both operator boxes offer only 全部, and no error is shown
    // here.
    const QStringList operators = operationLogOperators(data).valueOr({QStringLiteral("全部")});
    const QStringList natures = {QStringLiteral("重要"), QStringLiteral("一般"), QStringLiteral("全部")};
    const QDate now = today();
    // Query defaults run from 30 days before today to today.
    m_from = dateBox("dt1", now.addDays(-30));
    m_to = dateBox("dt2", now);
    // Deletion defaults run from 30 days back to 10 days back, so the newest ten days lie outside
    // the default range.
    m_deleteFrom = dateBox("dt3", now.addDays(-30));
    m_deleteTo = dateBox("dt4", now.addDays(-10));
    m_operator = listBox("ComboBox1", operators);
    m_nature = listBox("ComboBox2", natures);
    m_deleteNature = listBox("ComboBox3", natures);
    m_deleteOperator = listBox("ComboBox4", operators);
    m_grid->setModel(m_model);

    auto *bar = new QToolBar;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("退出"), QStringLiteral("退出管理"));
    QToolButton *query = foundation::toolButton("TBO16C", QStringLiteral("刷新"), QStringLiteral("刷新下面条件记录"));
    QToolButton *exportButton =
        foundation::toolButton("SpeedButton5", QStringLiteral("导出"), QStringLiteral("导出EXCEL"));
    m_deleteButton = foundation::toolButton("TBO19C", QStringLiteral("删除"), QStringLiteral("删除日志"));
    // Stays disabled until queryClicked finds at least one row.
    m_deleteButton->setEnabled(false);
    for (QToolButton *b : {close, query, exportButton, m_deleteButton})
        bar->addWidget(b);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("操作日期：")));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至")));
    filters->addWidget(m_to);
    filters->addWidget(new QLabel(QStringLiteral("操作员工号：")));
    filters->addWidget(m_operator);
    filters->addWidget(new QLabel(QStringLiteral("操作性质：")));
    filters->addWidget(m_nature);
    filters->addStretch();

    auto *panel = named(new QGroupBox(QStringLiteral("删除日志选项")), "Panel2");
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(new QLabel(QStringLiteral("删除日期范围：")));
    panelLayout->addWidget(m_deleteFrom);
    panelLayout->addWidget(new QLabel(QStringLiteral("至")));
    panelLayout->addWidget(m_deleteTo);
    panelLayout->addWidget(new QLabel(QStringLiteral("操作性质：")));
    panelLayout->addWidget(m_deleteNature);
    panelLayout->addWidget(new QLabel(QStringLiteral("操作员工号：")));
    panelLayout->addWidget(m_deleteOperator);
    auto *remove = named(new QPushButton(QStringLiteral("删 除")), "Button1");
    auto *cancel = named(new QPushButton(QStringLiteral("取 消")), "Button2");
    panelLayout->addWidget(remove);
    panelLayout->addWidget(cancel);
    panel->hide();
    m_deletePanel = panel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(filters);
    layout->addWidget(panel);
    layout->addWidget(m_grid, 1);

    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(query, &QToolButton::clicked, this, &OperationLogForm::queryClicked);
    connect(exportButton, &QToolButton::clicked, this,
            [this] { exportListToExcel(m_data, m_grid, QStringLiteral("系统操作日志查询")); });
    // This button only reveals the panel; rows are deleted only by the panel's 删 除.
    connect(m_deleteButton, &QToolButton::clicked, panel, &QWidget::show);
    connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    connect(remove, &QPushButton::clicked, this, &OperationLogForm::deleteClicked);
    // The list opens on the opening filters (the last 30 days, every operator), titled even when empty;
    // 删除 waits for the user's own query.
    load();
}

bool OperationLogForm::load()
{
    QVariantList values;
    // operationLogStatement fills values with the parameters bound into sql.
    const QString sql = operationLogStatement(
        {m_from->date(), m_to->date(), m_operator->currentText(), m_nature->currentText()}, values);
    // The wait box covers loading and fetching and is deleted before any error box appears.
    auto *wait = new WaitBox(this);
    wait->popUp();
    const Result<void> loaded = m_model->load(m_data, sql, values);
    // fetchAll runs only after a successful load.
    if (loaded) m_model->fetchAll();
    delete wait;
    if (!loaded) {
        showError(loaded.error());
        return false;
    }
    // Set only on success. The constructor's opening load also sets it, so deleteClicked refreshes
    // the list even if 刷新 was never pressed.
    m_queried = true;
    return true;
}

void OperationLogForm::queryClicked()
{
    if (!load()) return;
    // An empty result only warns: 删除 keeps whatever state it had before.
    if (m_grid->rowCount() == 0)
        return prompts().warning(QStringLiteral("日志查询"), QStringLiteral("没有查到此日期范围内符合的日志操作"));
    m_deleteButton->setEnabled(true);
}

void OperationLogForm::deleteClicked()
{
    // The deletion uses the panel's own boxes, not the query filters above the list.
    const OperationLogFilter filter{m_deleteFrom->date(), m_deleteTo->date(), m_deleteOperator->currentText(),
                                    m_deleteNature->currentText()};
    if (Result<int> done = deleteOperationLog(m_data, signedInOperator(), filter); !done)
        return showError(done.error());
    if (m_queried) {
        // The reload's outcome only decides whether rows are fetched; the success message follows
        // either way.
        if (Result<void> reloaded = m_model->reload(m_data); reloaded) m_model->fetchAll();
    }
    prompts().information(promptTitle(), QStringLiteral("删除日志成功!"));
    // The panel hides only after a successful deletion; on an error it stays open with its
    // choices.
    m_deletePanel->hide();
}

} // namespace foundation
