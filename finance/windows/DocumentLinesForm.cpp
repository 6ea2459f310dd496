/*
 * Shows one document's goods lines, read-only. ShowDocumentLines asks documentLinesQuery for a
 * statement and heading, and when one comes back it opens DocumentLinesForm modally. The form
 * loads the statement into a list model with 金额 formatted as money and shows the result under the
 * right-aligned bold heading.
 */
#include "finance/windows/DocumentLinesForm.h"

#include "finance/windows/FinanceWidgets.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

DocumentLinesForm::DocumentLinesForm(Tdata &data, const DocumentLinesQuery &query, QWidget *parent)
    : QDialog(parent), m_lines(new SqlListModel(this)), m_grid(new DataGrid), m_heading(new QLabel(query.heading))
{
    setObjectName(QStringLiteral("frm_spmx"));
    setWindowTitle(QStringLiteral("明细查看"));
    resize(760, 420);
    m_heading->setObjectName(QStringLiteral("Panel2"));
    m_heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_heading->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold;"));
    QToolButton *close = foundation::toolButton("SpeedButton8", QStringLiteral("关闭"), {}, kMoneyToolButton);
    auto *bar = new QHBoxLayout;
    bar->addWidget(close);
    bar->addWidget(m_heading, 1);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_lines->setMoneyColumns({QStringLiteral("金额")});
    // A load error is shown, but the window is still built and the model is still attached to the
    // grid.
    if (Result<void> loaded = m_lines->load(data, query.statement.sql, query.statement.values); !loaded)
        showError(loaded.error());
    m_grid->setModel(m_lines);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    // Closing accepts the dialog; the window has no other action.
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
}

void ShowDocumentLines(QWidget *parent, Tdata &data, const QString &number, LineSide side)
{
    const std::optional<DocumentLinesQuery> query = documentLinesQuery(number, side);
    // When no query comes back, the call returns without showing a window.
    if (!query) return;
    DocumentLinesForm window(data, *query, parent);
    window.exec();
}

} // namespace finance
