#pragma once

#include "foundation/logic/documents/ForwardingDocumentActions.h"

class Tdata;

namespace inventory {

// The document actions of order kinds (a descriptor row with a completionColumn): each action runs the inner
// actions (the document engine) inside one transaction of its own and adds what orders carry beyond the
// shared document shape: 完成标志 and 交货日期 on the head, 完成数量/完成金额 on the lines of kinds that mark
// progress. Every other kind is passed through unchanged.
class OrderDocumentActions final : public ForwardingDocumentActions {
  public:
    OrderDocumentActions(Tdata &data, DocumentActions &inner) : ForwardingDocumentActions(inner), m_data(data) {}

    // A Change of an order that was approved or finished since the window loaded it is refused with words:
    // a stale edit never overwrites it. A draft without a delivery date keeps the stored one.
    Result<QString> save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                         const OperatorContext &by) override;
    // A kind whose approval reopens the order writes 完成标志 "未完成", unless an approved document of a kind
    // that completes such orders still names it: a delivered order is never offered for delivery again.
    Result<ApprovalOutcome> approve(const DocumentKindInfo &kind, const QString &number,
                                    const OperatorContext &by) override;
    // Refused for a finished order when the kind says so; otherwise the inner reversal (完成标志 unchanged).
    Result<void> reverse(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) override;
    // A finished order of such a kind is refused; otherwise the inner refusal.
    Result<void> reverseRefusal(const DocumentKindInfo &kind, const QString &number) override;
    // Orders: the list shows 交货日期 and 完成标志; approved-only lists the orders a receipt can still be made
    // from (approved and not finished).
    Result<SqlStatement> lookupStatement(const DocumentKindInfo &kind, const LookupFilter &filter) const override;

  private:
    Tdata &m_data;
};

// A new unsaved document of kind `into` from an approved order not yet finished (the order lookup's 导入>>),
// and what the kind takes from the order's head besides: its party, account, 货位, 摘要, 附加说明, 发票号码,
// 业务员 and 预发生款 (with its number and state; its other fields are not read).
struct OrderDraft {
    DocumentRecord draft;
    DocumentHead order;
};
// The draft holds the order's party, its number as the order number, its 发票号码, and one line per order line
// in 序号 order (code, entered unit and quantity, location, discount, entered price, amount, name, and the
// remark where `into` keeps the order's remark column). Nothing is written; approving the saved document
// finishes the order. Refused for an unapproved or finished order, NotFound for a missing one.
Result<OrderDraft> draftFromApprovedOrder(const Tdata &data, const DocumentKindInfo &order,
                                          const DocumentKindInfo &into, const QString &orderNumber);

} // namespace inventory
