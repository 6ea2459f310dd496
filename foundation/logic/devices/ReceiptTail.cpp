/*
 * Computes the change the cash dialog shows and builds the receipt tail text. writeReceiptTail
 * reads the footer from the folder's posset.ini on each call and writes the text in GBK.
 */
#include "foundation/logic/devices/ReceiptTail.h"

#include "foundation/logic/text/Money.h"

#include "foundation/logic/devices/TillSettings.h"
#include "foundation/logic/text/AtomicFile.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QDir>

QString cashChangeText(const QString &received, const QString &due)
{
    const std::optional<Money> r = Money::parse(received), d = Money::parse(due);
    // An amount that does not read gives "0", not an error, even when the other amount reads.
    if (!r || !d) return QStringLiteral("0");
    return (*r - *d).toString();
}

QString receiptTailText(const QString &received, const QString &change, const QString &footer)
{
    const QString crlf = QStringLiteral("\r\n");
    // Both amounts are trimmed. The footer goes in as it stands, so any spaces or line breaks of
    // its own are kept.
    QString text = QStringLiteral("收款： ") + received.trimmed() + QStringLiteral(" 找零：") + change.trimmed() + crlf;
    text += QStringLiteral(" ") + crlf + footer + crlf;
    for (int i = 0; i < 4; ++i)
        text += QStringLiteral(" ") + crlf;
    return text;
}

Result<void> writeReceiptTail(const QString &folder, const QString &received, const QString &change)
{
    const QString footer = TTillSettings(folder).SaleFooter1();
    return writeFileAtomically(QDir(folder).filePath(QStringLiteral("output1.txt")),
                               gbk::encode(receiptTailText(received, change, footer)));
}
