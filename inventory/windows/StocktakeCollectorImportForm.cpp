/*
 * Binds the generic collector import window to a stocktaking sheet. stocktakeSetup fills in the
 * table, the widget names, a batch of 30, closing after import, and a callback that passes
 * imported lines to the sheet's takeCollectedLines.
 */
#include "inventory/windows/StocktakeCollectorImportForm.h"

#include "inventory/windows/StocktakeForm.h"

namespace inventory {

namespace {
CollectorFormSetup stocktakeSetup(StocktakeForm &sheet)
{
    CollectorFormSetup s;
    s.table = stocktakeCollectorTable();
    s.modeCaption = QStringLiteral("导入数据时，处理已在盘点单中商品的数量方式：");
    s.chooseName = QStringLiteral("RzButton1");
    s.readName = QStringLiteral("RzButton2");
    s.importName = QStringLiteral("RzButton3");
    s.closeName = QStringLiteral("RzButton4");
    s.countName = QStringLiteral("Label11");
    s.gridName = QStringLiteral("ad1");
    s.closeAfterImport = true;
    s.batch = 30;
    s.headline = QStringLiteral("导入盘点机/PAD的数据");
    // The sheet is captured by reference, so it must outlive this window; StocktakeForm creates
    // the window with itself as parent.
    s.takeLines = [&sheet](const QList<DocumentLine> &lines) { sheet.takeCollectedLines(lines); };
    return s;
}
} // namespace

StocktakeCollectorImportForm::StocktakeCollectorImportForm(Tdata &data, StocktakeForm &sheet, QWidget *parent)
    : CollectorImportForm(data, sheet, stocktakeSetup(sheet), parent)
{
    setObjectName(QStringLiteral("frm_pdj"));
}

} // namespace inventory
