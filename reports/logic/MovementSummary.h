#pragma once

#include "reports/logic/ReportRunner.h"

#include <QString>

namespace reports {

// One kind of document the period movement summary sums, in the order of its column pairs.
struct MovementKind {
    QString header, lines, warehouseColumn; // the line's warehouse column
    QString quantityName, amountName;       // 采购进货数量, 采购进货金额
};
const QList<MovementKind> &movementKinds();

struct MovementFilter {
    QString from, to;    // "yyyy-mm-dd", both included
    QString warehouse;   // ComboBox2
    QString productName; // Edit1: the run by the boxes only
};

QList<ReportColumn> movementColumns();
// The run by the boxes: one statement, every value bound; a product listed when one kind moved a positive
// quantity. Nothing is created in the database, so another run cannot change this run's rows.
ReportJob movementJob(const MovementFilter &filter);
// The run by a category (exactly that code; the root, `categoryCode` empty, gives every product with a
// category): the product-name box does not apply; every column of 商品 follows, hidden.
// Fails when the catalogue cannot be read.
Result<ReportJob> movementCategoryJob(const Tdata &data, const MovementFilter &filter, const QString &categoryCode);

} // namespace reports
