#pragma once

#include "foundation/logic/Result.h"

#include <QString>

// The change a cash dialog shows: received − due in general number format, "0" when either does not read.
QString cashChangeText(const QString &received, const QString &due);

// The receipt tail output1.txt: "收款： " + received + " 找零：" + change, one space, the footer (销售单脚注1),
// then four lines of one space; every line ends with CR LF.
QString receiptTailText(const QString &received, const QString &change, const QString &footer);
// Writes output1.txt in the folder anew, in GBK, with the footer of the folder's posset.ini: whole, or on failure
// the old file stays (writeFileAtomically).
Result<void> writeReceiptTail(const QString &folder, const QString &received, const QString &change);
