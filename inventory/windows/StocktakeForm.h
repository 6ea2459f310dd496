#pragma once

#include "foundation/windows/documents/TDocumentEntryForm.h"

class QLineEdit;

namespace inventory {

// 库存盘点管理: the stocktaking sheet of one location. The location is chosen first and then locked; each line
// shows the location's book quantity and value; saving works out each product's gain or loss; approval makes
// the counts the location's stock and a reversal (handed over by the lookup) undoes it and closes the window.
// Form: Tfrm_kcpd_modi
class StocktakeForm : public TDocumentEntryForm {
    Q_OBJECT
  public:
    // `actions`: the stocktake's actions (the opener keeps them alive as long as the window).
    StocktakeForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    // 盘点机导入 (SButton1).
    void collectorImportClicked();
    // The collector's lines (in the grid's order, the merged ones changed).
    void takeCollectedLines(const QList<DocumentLine> &lines);
    void designReport();

    static constexpr int kGainLossColumn = 11;

  protected:
    // Keys in the bar-code box before the location is chosen are refused.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void openLookup() override;
    void printDocument() override;
    void showLineExtras(int row, const DocumentLine &line) override;
    // 修改: the sheet keeps its location
    void afterEditStarted() override;
    // 新增 (its button or 盘点机导入 with no sheet in hand): the location is chosen before any line.
    void afterNewStarted() override;

  private:
    void locationChosen();
    // 查找产品, 删除本行 and + (BitBtn2, BitBtn4, BitBtn5) wait for the sheet's location.
    void setRowButtonsEnabled(bool enabled);
    bool locationChosenForSheet() const;
    void showBook(int row);

    QLineEdit *m_noteBox; // Edit14 附加说明
};

} // namespace inventory
