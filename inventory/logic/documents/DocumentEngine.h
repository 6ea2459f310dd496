#pragma once

#include "foundation/logic/documents/DocumentActions.h"

#include <QHash>
#include <QStringList>

class Tdata;

namespace inventory {

// The one engine behind every document kind: saves, approves, reverses, copies and lists any kind from its
// DocumentKindInfo row. Stock goes through StockPosting, money through LedgerPosting.
class DocumentEngine final : public DocumentActions {
  public:
    explicit DocumentEngine(Tdata &data) : m_data(data) {}

    QString newNumber(const DocumentKindInfo &kind) override;
    Result<QString> save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                         const OperatorContext &by) override;
    Result<DocumentRecord> load(const DocumentKindInfo &kind, const QString &number) override;
    Result<void> remove(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) override;
    Result<ApprovalOutcome> approve(const DocumentKindInfo &kind, const QString &number,
                                    const OperatorContext &by) override;
    Result<void> approveRefusal(const DocumentKindInfo &kind, const QString &number) override;
    Result<void> reverse(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) override;
    Result<void> reverseRefusal(const DocumentKindInfo &kind, const QString &number) override;
    Result<QString> copy(const DocumentKindInfo &source, const QString &number, const DocumentKindInfo &target,
                         const OperatorContext &by) override;

    Result<QStringList> unapprovedNumbers(const DocumentKindInfo &kind) override;
    QStringList lookupSortColumns(const DocumentKindInfo &kind) const override;
    Result<SqlStatement> lookupStatement(const DocumentKindInfo &kind, const LookupFilter &filter) const override;
    SqlStatement linesStatement(const DocumentKindInfo &kind, const QString &number) const override;

  private:
    // A table's columns, read from the catalogue once per engine (a save inserts by them, a lookup shows them).
    const QStringList &columnsOf(QStringView table) const;

    Tdata &m_data;
    mutable QHash<QString, QStringList> m_columns;
};

} // namespace inventory
