#include "masterdata/logic/ProductPick.h"

#include "foundation/logic/documents/CombinedStock.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QRegularExpression>

QString makePickListEntry(const QString &code, const QString &unitText, const QString &location, double retailPrice,
                          const QString &name)
{
    return QStringLiteral("$11#") + code + QStringLiteral("$22#") + gbk::leftBytes(unitText, 2) +
           QStringLiteral("$33#1$55#") + location.trimmed() + QStringLiteral("$66#$77#1$88#") +
           numberText(retailPrice) + QStringLiteral("$99#") + name.trimmed() + QStringLiteral("$00#");
}

void applyPickClick(QStringList &pickList, const QString &entry, int selectedRowCount, bool rowSelected)
{
    if (selectedRowCount == 1) pickList.clear();
    if (rowSelected)
        pickList.append(entry);
    else
        pickList.removeOne(entry);
}

QString pickListField(const QString &entry, const QString &marker)
{
    const int start = entry.indexOf(marker);
    if (start < 0) return {};
    const int from = start + marker.size();
    static const QRegularExpression next(QStringLiteral("\\$\\d\\d#"));
    const int end = entry.indexOf(next, from);
    return entry.mid(from, end < 0 ? -1 : end - from);
}
