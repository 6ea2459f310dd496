#pragma once

#include "foundation/windows/documents/TDocumentEntryForm.h"

namespace inventory {

// 库存调拨管理: each line moves a product out of one location (调出仓库) into another (调入仓库) at its 进价.
// The two lists refuse equal choices; a line's quantity is tested against its out-location's stock when the
// in-location is entered and again at save. Approval moves the stock and writes two 库存3 rows per line.
// Form: Tfrm_kcdb
class StockTransferForm : public TDocumentEntryForm {
    Q_OBJECT
  public:
    StockTransferForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);
    void designReport();
    // CheckStockAvailable: the row's quantity becomes 0 (after the warning) when its out-location lacks stock.
    bool CheckStockAvailable(int row);

  protected:
    void openLookup() override;
    void printDocument() override;
    void readLineExtras(int row, DocumentLine &line) const override;
    void showLineExtras(int row, const DocumentLine &line) override;
    void lineLocationEntered(LineLocationList *list, int row) override;
    bool acceptLineLocation(LineLocationList *list, int row, const QString &text) override;

  private:
    void locationChanged(int row, int column);

    LineLocationList *m_inLocations; // Panel11: the in-location of the lines
};

} // namespace inventory
