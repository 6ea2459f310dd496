/*
 * Sets up the shared collector import window for the purchase receipt. The setup gives the widget
 * names, the prompt on how to treat goods already on the receipt, closing after an import, and the
 * callback that passes the read lines to the receipt window.
 */
#include "purchasing/windows/ReceiptCollectorImportForm.h"

#include "purchasing/windows/PurchaseReceiptForm.h"

namespace {
inventory::CollectorFormSetup receiptSetup(purchasing::PurchaseReceiptForm &receipt)
{
    inventory::CollectorFormSetup s;
    s.modeCaption = QStringLiteral("导入数据时，处理已在进货单中商品的数量方式：");
    s.chooseName = QStringLiteral("BitBtn1");
    s.readName = QStringLiteral("BitBtn2");
    s.importName = QStringLiteral("BitBtn3");
    s.countName = QStringLiteral("Label4");
    s.gridName = QStringLiteral("DBGrid1");
    s.closeAfterImport = true;
    // The callback holds a reference to the receipt window, so that window must outlive this
    // import form.
    s.takeLines = [&receipt](const QList<DocumentLine> &lines) { receipt.takeCollectedLines(lines); };
    return s;
}
} // namespace

namespace purchasing {

ReceiptCollectorImportForm::ReceiptCollectorImportForm(Tdata &data, PurchaseReceiptForm &receipt, QWidget *parent)
    : inventory::CollectorImportForm(data, receipt, receiptSetup(receipt), parent)
{
    setObjectName(QStringLiteral("input_pdj_frm"));
}

} // namespace purchasing
