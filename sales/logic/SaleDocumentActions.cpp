/*
 * Only a sale's save is diverted, to saveSale, using the window's current options or the defaults
 * when none are set. A stock shortage reports its line through onShortage and becomes a Refused
 * error, so no number is returned.
 */
#include "sales/logic/SaleDocumentActions.h"

namespace sales {

Result<QString> SaleDocumentActions::save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                                          const OperatorContext &by)
{
    if (kind.kind != TDocumentKind::dkSale) return m_inner.save(kind, draft, mode, by);
    const SaleSaveOptions chosen = options ? options() : SaleSaveOptions{};
    Result<SaleSaveOutcome> done = saveSale(m_data, m_inner, draft, mode, chosen, by);
    if (!done) return done.error();
    if (done->shortage) {
        if (onShortage) onShortage(done->shortage->row);
        return makeError(done->shortage->message, {}, ErrorKind::Refused);
    }
    return done->number;
}

} // namespace sales
