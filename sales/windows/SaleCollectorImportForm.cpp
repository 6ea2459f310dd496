/*
 * Sets up the shared collector import for sales. saleSetup fills in the collector table, the mode
 * caption, the widget names and a takeLines callback that passes imported lines to the sale form.
 * The import closes after importing. The constructor names the window and allows it to be
 * minimised but not maximised.
 */
#include "sales/windows/SaleCollectorImportForm.h"

#include "sales/windows/SaleForm.h"

namespace sales {

namespace {
inventory::CollectorFormSetup saleSetup(sales::SaleForm &sale)
{
    inventory::CollectorFormSetup s;
    s.table = inventory::saleCollectorTable();
    s.modeCaption = QStringLiteral("导入数据时，处理已在销售单中商品的数量方式：");
    s.chooseName = QStringLiteral("RzButton1");
    s.readName = QStringLiteral("RzButton2");
    s.importName = QStringLiteral("RzButton3");
    s.closeName = QStringLiteral("RzButton4");
    s.countName = QStringLiteral("Label11");
    s.gridName = QStringLiteral("DBGridEh1");
    s.closeAfterImport = true;
    // The lambda holds a reference to the sale, so the sale form must outlive this import form.
    s.takeLines = [&sale](const QList<DocumentLine> &lines) { sale.takeCollectedLines(lines); };
    return s;
}
} // namespace

SaleCollectorImportForm::SaleCollectorImportForm(Tdata &data, SaleForm &sale, QWidget *parent)
    : inventory::CollectorImportForm(data, sale, saleSetup(sale), parent)
{
    setObjectName(QStringLiteral("frm_sell_pdj"));
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint) & ~Qt::WindowMaximizeButtonHint);
}

} // namespace sales
