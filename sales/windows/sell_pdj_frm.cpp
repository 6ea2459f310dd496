/*
 * Sets up the shared collector import form for a sale: the sale collector table, the mode caption,
 * and the object names of the buttons, count label and grid. It also gives the form a callback
 * that hands the imported lines to the sale window that opened it, and the form closes after an
 * import.
 */
#include "sales/windows/sell_pdj_frm.h"

#include "sales/windows/sell_frm.h"

namespace {
inventory::CollectorFormSetup saleSetup(Tfrm_sell &sale)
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
    // The lambda keeps a reference to the sale window, so that window must outlive this import
    // form.
    s.takeLines = [&sale](const QList<DocumentLine> &lines) { sale.takeCollectedLines(lines); };
    return s;
}
} // namespace

Tfrm_sell_pdj::Tfrm_sell_pdj(Tdata &data, Tfrm_sell &sale, QWidget *parent)
    : inventory::CollectorImportForm(data, sale, saleSetup(sale), parent)
{
    setObjectName(QStringLiteral("frm_sell_pdj"));
    // Adds a minimize button and removes the maximize button from whatever flags the base form
    // set.
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint) & ~Qt::WindowMaximizeButtonHint);
}
