#pragma once

#include "purchasing/windows/PurchaseDocumentForm.h"

namespace purchasing {

// The purchase receipt window (进货入库): the purchase entry window with its print and design menu, the order
// import and the data-collector import.
// Form: Tfrm_input_modi
class PurchaseReceiptForm : public PurchaseDocumentForm {
    Q_OBJECT
  public:
    PurchaseReceiptForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    // 导入采购订单: refused while editing; otherwise the open orders are offered and the chosen one becomes a new
    // unsaved receipt.
    void importOrder();
    // The open purchase order `orderNumber` as a new unsaved receipt (its head, its lines in 序号 order);
    // refused while a receipt is being edited. False when nothing was imported (the user was told why).
    bool ImportOrderLines(const QString &orderNumber);
    // 从盘点机/PAD导入进货数据: a receipt with a supplier first, then the collector window.
    void importCollector();
    // The lines after the collector window fed rows into them.
    void takeCollectedLines(const QList<DocumentLine> &lines);
    // ▲ 设计打印报表: the report designer on the receipt's template and rows.
    void designReport();

  protected:
    void openLookup() override;
    void openCopyLookup() override;
    void printDocument() override;
    void exportDocument() override;

  private:
    void buildMenu();
    // An order's draft as the new receipt, its spare row showing 0.00 in the number columns.
    void startFromOrder(const DocumentRecord &draft);
};

} // namespace purchasing
