#pragma once

#include "foundation/logic/text/Money.h"

#include <QList>
#include <QString>

// The head of a document as its entry window shows it (the columns of 进货主 and the heads shaped like it).
struct DocumentHead {
    QString number;           // 单号
    QString orderNumber;      // 发票号: the order the document was made from, "" for none
    QString location;         // 货位
    QString remark;           // 备注
    QString partyCode;        // 供应商 (the kind's partyCode column)
    QString partyName;        // 公司名
    QString summary;          // 摘要
    QString account;          // 账户
    Money rounding;           // 本次付款: the amount taken off the total (去零头)
    QString invoiceNumber;    // 发票号码
    QString note;             // 附加说明
    double quantityTotal = 0; // 数量合计
    Money amountTotal;        // 金额合计: the sum of the lines' amounts (the engine computes it on save)
    bool approved = false;    // 审核标志
    QString date;             // 日期 "yyyy-mm-dd"
    QString time;             // 时间 "hh:mm:ss"
    QString operatorName;     // 操作员
    Money advance;            // 预发生款
    QString deliveryDate;     // 交货日期 "yyyy-mm-dd" of an order, "" for none
    bool finished = false;    // an order's 完成标志 is "已完成" (read on load; a save writes 未完成)
    QString salesman;         // 业务员 (heads that have the column)
};

// One line of a document. The window fills the entered fields; the engine derives the rest on save.
struct DocumentLine {
    // entered
    QString productCode;        // 编码
    QString enteredUnit;        // 大单位: the unit as entered (one of the product's units)
    double enteredQuantity = 0; // 件数量: quantity in that unit
    QString location;           // 入库仓库 (the kind's lineLocationColumn)
    double discount = 1;        // 进率: discount factor, 1 = none
    double enteredPrice = 0;    // 件进价: price per entered unit
    QString name;               // 品名
    QString remark;             // 保质期 (the grid's 备注 column)
    QString productionDate;     // 生产日期 "yyyy-mm-dd", "" for none
    // derived on save (shown on load)
    int sequence = 0;         // 序号, 1-based in grid order
    double quantity = 0;      // 数量: in smallest units
    double price = 0;         // 进价: per smallest unit
    Money amount;             // 金额: enteredQuantity × enteredPrice × discount
    double previousPrice = 0; // 原进价: the product's 进价 before this save
    QString barcode;          // 条码
    QString unit;             // 单位
    double isNew = 0;         // 新进
    QString colour;           // 颜色
    QString barcodeText;      // 条形码
    QString outLocation;      // a transfer's 出货仓库 (location holds its 入库仓库)
    // a stocktake line: the location's book quantity ("12个") and value, and the count's gain or loss ("-3个")
    QString bookQuantity;
    double bookAmount = 0;
    QString gainLoss;
};

// Moved in memory as it stands (its members are): a growing list of lines copies none of their texts.
Q_DECLARE_TYPEINFO(DocumentLine, Q_RELOCATABLE_TYPE);

struct DocumentRecord {
    DocumentHead head;
    QList<DocumentLine> lines;
};

// What an approval did, for the window's message after the commit.
struct ApprovalOutcome {
    bool ledgerBooked = false; // a payable or receivable row was written now
    Money ledgerAmount;        // the signed amount of that row
    bool ledgerOwed = false;   // the total was above 0: the row stands, written now or already there before
};
