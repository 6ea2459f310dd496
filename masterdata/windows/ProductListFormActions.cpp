// The product list's tool-bar and pop-up actions.
#include "masterdata/logic/ProductListModel.h"
#include "masterdata/logic/ProductListQuery.h"
#include "masterdata/logic/ProductRemoval.h"
#include "masterdata/logic/ProductStore.h"
#include "masterdata/windows/CategoryEditorForm.h"
#include "masterdata/windows/Pickers.h"
#include "masterdata/windows/ProductEditorForm.h"
#include "masterdata/windows/ProductListForm.h"

#include "masterdata/logic/CategoryStore.h"

#include "masterdata/windows/CategoryTreeWidget.h"
#include "masterdata/windows/PartyOutput.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/GridExport.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QLineEdit>

namespace masterdata {

// Compares a scalar stamp read before and after the editor. For example, 41 before and 42 after
// reloads the list. An unreadable stamp before, or a failed read after, also reloads. Equal values
// leave the list as it was.
void ProductListForm::newClicked()
{
    if (!allowed(productRight())) return;
    const SqlStatement stamp = productsAddedStamp();
    const QVariant before = m_data.scalar(stamp.sql, stamp.values).valueOr(QVariant());
    {
        // The editor lives in its own block, so it is destroyed before the stamp is read again.
        ProductEditorForm editor(m_data, this);
        editor.openNew();
        editor.exec();
    }
    // reload only when a product was added (or the stamp cannot be read)
    const Result<QVariant> after = m_data.scalar(stamp.sql, stamp.values);
    if (!after || !before.isValid() || after->toLongLong() != before.toLongLong()) showSortedList();
}

// The order matters: till mode first, then picking, and only then the row and the right. The three
// boxes are filled from the current row, so the runSearch after the editor searches with those
// texts. It runs even when openChange fails.
void ProductListForm::changeClicked()
{
    if (m_tillMode) return;         // the till's browser only shows products: a double click changes nothing
    if (picking()) return accept(); // the picked rows go to the entry window
    const int row = m_grid->currentRow();
    if (row < 0 || m_grid->rowCount() == 0) return;
    if (!allowed(productRight())) return;
    const QString code = m_model->valueAt(row, QStringLiteral("编码")).toString();
    m_code->setText(code);
    m_shorthand->setText(m_model->valueAt(row, QStringLiteral("条码")).toString());
    m_name->setText(m_model->valueAt(row, QStringLiteral("品名")).toString());
    {
        ProductEditorForm editor(m_data, this);
        if (editor.openChange(code)) editor.exec();
    }
    runSearch();
}

// The question is asked before the row is checked, so with no current row the operator is asked
// and nothing is deleted.
void ProductListForm::deleteClicked()
{
    if (!allowed(productRight())) return;
    const int row = m_grid->currentRow();
    if (!prompts().questionDefaultNo(QStringLiteral("商品删除"), QStringLiteral("确实要删除当前选择的商品吗")) ||
        row < 0)
        return;
    // The success message and the sorted list follow only a successful deletion.
    Result<int> deleted = deleteProducts(m_data, signedInOperator(), codesOf({row}));
    if (!deleted) return showError(deleted.error());
    prompts().information(promptTitle(), QStringLiteral("删除成功！"));
    showSortedList();
}

// Unlike the single deletion, this shows no success message; an empty selection returns after the
// question.
void ProductListForm::deleteSelectedClicked()
{
    // The batch deletion needs the same right as the single one.
    if (!allowed(productRight())) return;
    const QList<int> rows = m_grid->selectedRows();
    if (!prompts().questionDefaultNo(QStringLiteral("商品删除"), QStringLiteral("请确认是否要删除当前选择的商品?")) ||
        rows.isEmpty())
        return;
    Result<int> deleted = deleteProducts(m_data, signedInOperator(), codesOf(rows));
    if (!deleted) return showError(deleted.error());
    // runSearch clears the search boxes after it builds its statement.
    runSearch(); // the search again, with the boxes as they are
}

// The codes are read before the picker opens. BatchCategoryCode is cleared first, so a cancelled
// pick returns with it empty. After the change the model reloads its current statement and 记录数 is
// counted by rows.
void ProductListForm::changeCategoryClicked()
{
    if (!allowed(productRight())) return;
    const QStringList codes = codesOf(m_grid->selectedRows());
    BatchCategoryCode.clear();
    if (const auto chosen = pickCategory(m_data, this)) BatchCategoryCode = chosen->code;
    if (BatchCategoryCode.isEmpty()) return;
    Result<int> changed = changeProductsCategory(m_data, signedInOperator(), codes, BatchCategoryCode);
    if (!changed) return showError(changed.error());
    prompts().information(promptTitle(), QStringLiteral("修改成功!"));
    Result<void> reloaded = m_model->reload(m_data);
    if (!reloaded) return showError(reloaded.error());
    showCount();
}

// The print is logged before the checks, so it is logged even when nothing is printed.
void ProductListForm::printClicked()
{
    if (!allowed(QStringLiteral("打印商品资料"))) return;
    if (Result<void> logged = logProductPrint(m_data, signedInOperator()); !logged) return showError(logged.error());
    // the rows of a category click, or of a search made after one; a search alone is not enough
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node) return prompts().information(promptTitle(), QStringLiteral("请先过滤商品资料!"));
    // Printing from the root drops any stored condition.
    if (m_tree->isRoot(node)) ProductListCondition = {};
    SqlListModel rows; // whether there is anything to print, before the template is asked for
    // The first query leaves out 进价 and only tests for rows. The second, after the question,
    // chooses the columns and the template, proceduct.frf with 进价 and proceduct1.frf without.
    const SqlStatement listed = productPrintStatement(ProductListCondition, false);
    if (Result<void> loaded = rows.load(m_data, listed.sql, listed.values); !loaded) return showError(loaded.error());
    if (rows.rowCount() == 0) return prompts().information(promptTitle(), QStringLiteral("当前没有资料可打印!"));
    // The && stops early, so the 进价 question is asked only of operators who hold the right.
    const bool withPurchase = holdsRight(m_data, QStringLiteral("可查看商品进价")) &&
                              prompts().question(QStringLiteral("商品打印"), QStringLiteral("你要打印商品的进价吗"));
    const SqlStatement printed = productPrintStatement(ProductListCondition, withPurchase);
    showPartyReport(this, m_data, withPurchase ? QStringLiteral("proceduct.frf") : QStringLiteral("proceduct1.frf"),
                    QStringLiteral("商品资料"), printed, PreviewPageSetup::NotOffered);
}

void ProductListForm::exportClicked()
{
    // Exports only when the grid has rows to export.
    if (!gridHasRowsToExport(m_grid)) return;
    ExportGridToExcel(m_data, QStringLiteral("商品信息"), m_grid);
}

void ProductListForm::importClicked()
{
    // The import writes products, so it needs the product right too.
    if (!allowed(productRight())) return;
    // Tfrm_spzlpump is the product import form; the tree and the list are rebuilt after it
    // returns, and also when it could not be opened.
    if (!openRegisteredWindow(QStringLiteral("Tfrm_spzlpump"), this, m_data))
        prompts().information(promptTitle(), QStringLiteral("商品导入窗口尚未安装!"));
    CreateTree(categoryRootCaption(), categoryRootCode());
    showSortedList();
}

void ProductListForm::editCategoriesClicked()
{
    if (!allowed(productRight())) return;
    {
        CategoryEditorForm editor(m_data, this);
        editor.exec();
    }
    // The tree is rebuilt after the editor closes, so category changes show at once.
    CreateTree(categoryRootCaption(), categoryRootCode());
}

} // namespace masterdata
