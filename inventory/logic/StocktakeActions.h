#pragma once

#include "foundation/logic/documents/ForwardingDocumentActions.h"

class Tdata;

namespace inventory {

// The stocktaking sheet (盘点主/盘点子): one location, counted quantities, the book quantity and value read
// from the location's table and the gain or loss of each product, worked out at save. Approval, reversal and
// deletion are the engine's (the kind's StockEffect::Stocktake posting); the rest is the sheet's own shape.
class StocktakeActions final : public ForwardingDocumentActions {
  public:
    StocktakeActions(Tdata &data, DocumentActions &engine) : ForwardingDocumentActions(engine), m_data(data) {}

    // Needs the entry right. The head's location must be one of 货位 ("请选择货位", "此货位不存在!"). Lines
    // whose product is missing or retired are dropped; a unit the product lacks refuses the save. Each kept
    // line stores its count as entered, 进价 per its unit, the count's value, the location's book quantity and
    // value, and its product's gain or loss (the product's counted total minus the book). A sheet without a
    // valid line is kept with one empty line and zero totals.
    Result<QString> save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                         const OperatorContext &by) override;
    Result<DocumentRecord> load(const DocumentKindInfo &kind, const QString &number) override;
    // Sheets are not copied.
    Result<QString> copy(const DocumentKindInfo &, const QString &, const DocumentKindInfo &,
                         const OperatorContext &) override;
    Result<QStringList> unapprovedNumbers(const DocumentKindInfo &kind) override;
    QStringList lookupSortColumns(const DocumentKindInfo &kind) const override;
    // The filter's partyName matches 附加说明.
    Result<SqlStatement> lookupStatement(const DocumentKindInfo &kind, const LookupFilter &filter) const override;
    SqlStatement linesStatement(const DocumentKindInfo &kind, const QString &number) const override;

  private:
    Tdata &m_data;
};

// A product's book stock at a location as a sheet shows it: "12个" (0 and the smallest unit when the table
// has no row for it) and its value.
struct BookStock {
    QString quantityText;
    double amount = 0;
};
Result<BookStock> stocktakeBook(const Tdata &data, const QString &location, const QString &code);

} // namespace inventory
