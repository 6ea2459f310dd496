#pragma once

#include "foundation/logic/documents/DocumentActions.h"
#include "sales/logic/SaleSave.h"

#include <functional>

class Tdata;

namespace sales {

// The sale's actions for the shared windows: every action is the engine's, except that a save runs saveSale
// with the options the sales window holds (the stock test, the salesman, the customer prices).
class SaleDocumentActions final : public DocumentActions {
  public:
    SaleDocumentActions(Tdata &data, DocumentActions &engine) : m_data(data), m_engine(engine) {}

    // What the window holds at the moment of saving.
    std::function<SaleSaveOptions()> options;
    // Told the line (index among the record's lines) that failed the stock test; the save is refused.
    std::function<void(int line)> onShortage;

    QString newNumber(const DocumentKindInfo &kind) override { return m_engine.newNumber(kind); }
    Result<QString> save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                         const OperatorContext &by) override;
    Result<DocumentRecord> load(const DocumentKindInfo &kind, const QString &number) override
    {
        return m_engine.load(kind, number);
    }
    Result<void> remove(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) override
    {
        return m_engine.remove(kind, number, by);
    }
    Result<ApprovalOutcome> approve(const DocumentKindInfo &kind, const QString &number,
                                    const OperatorContext &by) override
    {
        return m_engine.approve(kind, number, by);
    }
    Result<void> approveRefusal(const DocumentKindInfo &kind, const QString &number) override
    {
        return m_engine.approveRefusal(kind, number);
    }
    Result<void> reverse(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) override
    {
        return m_engine.reverse(kind, number, by);
    }
    Result<void> reverseRefusal(const DocumentKindInfo &kind, const QString &number) override
    {
        return m_engine.reverseRefusal(kind, number);
    }
    Result<QString> copy(const DocumentKindInfo &source, const QString &number, const DocumentKindInfo &target,
                         const OperatorContext &by) override
    {
        return m_engine.copy(source, number, target, by);
    }
    Result<QStringList> unapprovedNumbers(const DocumentKindInfo &kind) override
    {
        return m_engine.unapprovedNumbers(kind);
    }
    QStringList lookupSortColumns(const DocumentKindInfo &kind) const override
    {
        return m_engine.lookupSortColumns(kind);
    }
    Result<SqlStatement> lookupStatement(const DocumentKindInfo &kind, const LookupFilter &filter) const override
    {
        return m_engine.lookupStatement(kind, filter);
    }
    SqlStatement linesStatement(const DocumentKindInfo &kind, const QString &number) const override
    {
        return m_engine.linesStatement(kind, number);
    }

  private:
    Tdata &m_data;
    DocumentActions &m_engine;
};

} // namespace sales
