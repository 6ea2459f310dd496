/*
 * Passes every DocumentActions call through to one inner DocumentActions object held by reference,
 * and returns its result unchanged. A derived class overrides only the calls it handles
 * differently. Through m_inner it can still reach the inner action, for example to run its own
 * step before or after the inner save. The inner object is not owned and must outlive this one.
 */
#pragma once

#include "foundation/logic/documents/DocumentActions.h"

// Document actions over inner ones (the document engine): every action is the inner one's, so that a kind's own
// actions derive from this and state only the actions they change.
class ForwardingDocumentActions : public DocumentActions {
  public:
    // Stores only a reference, so the inner actions and any state they keep are shared with every
    // other holder of the same object.
    explicit ForwardingDocumentActions(DocumentActions &inner) : m_inner(inner) {}

    QString newNumber(const DocumentKindInfo &kind) override { return m_inner.newNumber(kind); }
    Result<QString> save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                         const OperatorContext &by) override
    {
        return m_inner.save(kind, draft, mode, by);
    }
    Result<DocumentRecord> load(const DocumentKindInfo &kind, const QString &number) override
    {
        return m_inner.load(kind, number);
    }
    Result<void> remove(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) override
    {
        return m_inner.remove(kind, number, by);
    }
    Result<ApprovalOutcome> approve(const DocumentKindInfo &kind, const QString &number,
                                    const OperatorContext &by) override
    {
        return m_inner.approve(kind, number, by);
    }
    Result<void> approveRefusal(const DocumentKindInfo &kind, const QString &number) override
    {
        return m_inner.approveRefusal(kind, number);
    }
    Result<void> reverse(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) override
    {
        return m_inner.reverse(kind, number, by);
    }
    Result<void> reverseRefusal(const DocumentKindInfo &kind, const QString &number) override
    {
        return m_inner.reverseRefusal(kind, number);
    }
    Result<QString> copy(const DocumentKindInfo &source, const QString &number, const DocumentKindInfo &target,
                         const OperatorContext &by) override
    {
        return m_inner.copy(source, number, target, by);
    }
    Result<QStringList> unapprovedNumbers(const DocumentKindInfo &kind) override
    {
        return m_inner.unapprovedNumbers(kind);
    }
    QStringList lookupSortColumns(const DocumentKindInfo &kind) const override
    {
        return m_inner.lookupSortColumns(kind);
    }
    Result<SqlStatement> lookupStatement(const DocumentKindInfo &kind, const LookupFilter &filter) const override
    {
        return m_inner.lookupStatement(kind, filter);
    }
    SqlStatement linesStatement(const DocumentKindInfo &kind, const QString &number) const override
    {
        return m_inner.linesStatement(kind, number);
    }

  protected:
    // Protected so a derived kind can run its own step and then call the inner action it
    // overrides. Because it is a reference member, copy-assignment of this class is implicitly
    // deleted.
    DocumentActions &m_inner;
};
