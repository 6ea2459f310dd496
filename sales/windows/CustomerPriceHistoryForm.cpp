/*
 * Shows one customer's earlier selling prices for one product in a modal grid. showFor builds the
 * query with sales::priceHistoryStatement, loads it and fetches every row. It opens the dialog
 * only when at least one row comes back, and otherwise frees the model and shows an error or a
 * no-history prompt. Once the dialog is built, it owns the model through reparenting.
 */
#include "sales/windows/CustomerPriceHistoryForm.h"

#include "sales/logic/PriceHistory.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/GridExport.h"

#include <QToolBar>
#include <QVBoxLayout>

namespace sales {

CustomerPriceHistoryForm::CustomerPriceHistoryForm(Tdata &data, SqlListModel *rows, QWidget *parent)
    : QDialog(parent), m_data(data), m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("frm_history_khsj"));
    setWindowTitle(QStringLiteral("客户商品历史出货价格"));
    auto *bar = new QToolBar(this);
    QAction *close = bar->addAction(QStringLiteral("关闭"), this, &QDialog::reject);
    close->setObjectName(QStringLiteral("TBO6B"));
    close->setToolTip(QStringLiteral("关闭窗体(F10)..."));
    // Exporting is skipped when gridHasRowsToExport reports nothing to write.
    QAction *exportRows = bar->addAction(QStringLiteral("导出"), this, [this] {
        if (gridHasRowsToExport(m_grid)) ExportGridToExcel(m_data, QStringLiteral("客户商品历史出货价格"), m_grid);
    });
    exportRows->setObjectName(QStringLiteral("ToolButton1"));
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    // Reparenting makes the model go with the dialog, so the caller does not delete it after this
    // point.
    rows->setParent(this);
    rows->setMoneyColumns({QStringLiteral("售价")});
    m_grid->setModel(rows);
    // The footer under 售价 counts rows rather than summing prices.
    m_grid->setFooter(QStringLiteral("售价"), DataGrid::FooterKind::Count);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_grid);
    resize(640, 420);
}

void CustomerPriceHistoryForm::showFor(Tdata &data, const QString &customerName, const QString &productCode,
                                       QWidget *parent)
{
    auto *rows = new SqlListModel;
    rows->setReadsAll(true);
    const SqlStatement s = sales::priceHistoryStatement(customerName, productCode);
    if (Result<void> loaded = rows->load(data, s.sql, s.values); !loaded) {
        // The model is not yet owned by any dialog, so it is deleted here before the error is
        // shown.
        delete rows;
        return showError(loaded.error());
    }
    rows->fetchAll();
    if (rows->rowCount() == 0) {
        // An empty result frees the model and shows a prompt instead of an empty window.
        delete rows;
        prompts().information(promptTitle(), QStringLiteral("当前商品没有历史售价"));
        return;
    }
    // The dialog lives on the stack: exec blocks, and the model is freed with the window when it
    // leaves scope.
    CustomerPriceHistoryForm window(data, rows, parent);
    window.exec();
}

} // namespace sales
