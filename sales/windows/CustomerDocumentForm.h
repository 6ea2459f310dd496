#pragma once

#include "foundation/windows/documents/TDocumentEntryForm.h"
#include "sales/windows/SaleServices.h"

#include <memory>

class QComboBox;

// What the customer-side entry windows without the sale's extras (orders, returns) share: lines priced by the
// sale's price rule for the customer shown, the salesman box, the head columns no box of theirs shows kept
// through a change, the print and its design on the window's template, and "删除成功!" after a deletion.
class CustomerDocumentForm : public TDocumentEntryForm {
    Q_OBJECT
  public:
    // ▲ 设计打印报表 (N1): the report designer on the window's template and the shown document.
    virtual void designReport();

  protected:
    // `services` empty: the sale's line services for `context`.
    CustomerDocumentForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                         DocumentLineServices services, EntryTexts texts, std::shared_ptr<SaleLineContext> context,
                         QString printTitle, QString templatePath, QWidget *parent);

    // The party of the shown code became the document's: its prices and account (the customer here).
    virtual void takeParty(const QString &code);
    // Whether the customer's last prices are used for new lines.
    virtual bool usesPriceHistory() const { return true; }
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void printDocument() override;
    void afterEditStarted() override;
    // Adds the ▲ design button with its one item N1.
    void addDesignEntry(const QString &caption);
    // Fills the lists of the head and the lines: the locations (none chosen in the head), the salesmen and the
    // ways of paying (none chosen); selects the default line location and reads the price format.
    void fillHeadLists();

    std::shared_ptr<SaleLineContext> m_context;
    QComboBox *m_salesmanBox; // ComboBox1 业务员
    DocumentHead m_shownHead; // the document last shown: the columns no box holds are saved back from it

  private:
    QString m_printTitle;
    QString m_templatePath;
};
