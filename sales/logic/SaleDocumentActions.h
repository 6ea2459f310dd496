#pragma once

#include "foundation/logic/documents/ForwardingDocumentActions.h"
#include "sales/logic/SaleSave.h"

#include <functional>

class Tdata;

namespace sales {

// The sale's actions for the shared windows: every action is the engine's, except that a save runs saveSale
// with the options the sales window holds (the stock test, the salesman, the customer prices).
class SaleDocumentActions final : public ForwardingDocumentActions {
  public:
    SaleDocumentActions(Tdata &data, DocumentActions &engine) : ForwardingDocumentActions(engine), m_data(data) {}

    // What the window holds at the moment of saving.
    std::function<SaleSaveOptions()> options;
    // Told the line (index among the record's lines) that failed the stock test; the save is refused.
    std::function<void(int line)> onShortage;

    Result<QString> save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                         const OperatorContext &by) override;

  private:
    Tdata &m_data;
};

} // namespace sales
