/*
 * Approves the demo data's pending documents kind by kind. For each kind it reads the unapproved
 * numbers dated before the cut-off. A kind the engine does not post is only flagged approved; any
 * other kind goes to DocumentEngine::approve with the clock pinned to the document's date. The
 * first failing read, update or approval stops the walk and returns its error.
 */
#include "inventory/logic/DemoDocuments.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/documents/DocumentEngine.h"

#include <QDateTime>

namespace inventory {

Result<void> approveDemoDocuments(Tdata &data)
{
    DocumentEngine engine(data);
    // every kind the reports read, those that bring goods in first; transfers and stocktakes last
    for (const TDocumentKind kind :
         {TDocumentKind::dkPurchaseReceipt, TDocumentKind::dkOtherIn, TDocumentKind::dkSalesReturn,
          TDocumentKind::dkPurchaseReturn, TDocumentKind::dkSale, TDocumentKind::dkOtherOut, TDocumentKind::dkTransfer,
          TDocumentKind::dkStocktake}) {
        const DocumentKindInfo &info = documentKind(kind);
        // Dates are compared as yyyy-MM-dd text, so the string bound orders correctly. Only
        // numbers starting with the kind's prefix followed by "2" are taken, lowest number first.
        Result<QSqlQuery> q = data.read(QStringLiteral("select 单号,%2 from %1 where 审核标志=0 and %2<'2026-12-05' "
                                                       "and 单号 like ? order by 单号")
                                            .arg(info.numberTable, info.columns.date),
                                        {info.prefix.toString() + QStringLiteral("2%")});
        if (!q) return q.error();
        // All numbers are collected before any write, so no update or approval runs while this
        // select is still being read.
        QList<std::pair<QString, QString>> due;
        for (QSqlQuery rows = std::move(q).value(); rows.next();)
            due.append({rows.value(0).toString(), rows.value(1).toString()});
        for (const auto &[number, date] : due) {
            if (!info.isEngineKind()) {
                // a kind the engine does not post yet is recorded as approved history, without stock movements
                Result<int> marked =
                    data.write(QStringLiteral("update %1 set 审核标志=1 where 单号=?").arg(info.numberTable), {number});
                if (!marked) return marked.error();
                continue;
            }
            // During the approval the clock reads 17:00 on the document's own date. The provider
            // is cleared before the error check, so a failed approval leaves no pinned clock
            // behind.
            const QDateTime at(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")), QTime(17, 0));
            clock_seam::setNowProvider([at] { return at; });
            Result<ApprovalOutcome> done =
                engine.approve(info, number, OperatorContext{QStringLiteral("001"), QStringLiteral("张经理")});
            clock_seam::setNowProvider({});
            if (!done) return done.error();
        }
    }
    return {};
}

} // namespace inventory
