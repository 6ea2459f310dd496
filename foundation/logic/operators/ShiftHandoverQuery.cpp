/*
 * Builds the statement for the shift-handover viewer over jiaoban_tab and names its money columns.
 */
#include "foundation/logic/operators/ShiftHandoverQuery.h"

#include "foundation/logic/Clock.h"

#include <QStringList>

QString shiftHandoverStatement(const QDate &from, const QDate &to, QVariantList &values)
{
    // Appends the two bounds in placeholder order, after any values the list already holds. The
    // first is the start of the first day and the second the last second of the last day, so both
    // days are included.
    values << dateText(from) + QStringLiteral(" 00:00:00") << dateText(to) + QStringLiteral(" 23:59:59");
    return QStringLiteral(
        "select jb_datetime as 交班时间,jab_option as 交班人,jeb_option as 接班人,jb_shoukuan as 交班销售额,"
        "jb_xianjin as 交班现金,byje as 交班差额,jb_hbyje as 上班备用金,jb_byje as 接班备用金,jb_memo as 备注 "
        "from jiaoban_tab where jb_datetime>=? and jb_datetime<=? order by jb_datetime desc");
}

// These texts match the aliases given to the money columns in the statement.
QStringList shiftHandoverMoneyTitles()
{
    return {QStringLiteral("交班销售额"), QStringLiteral("交班现金"), QStringLiteral("交班差额"),
            QStringLiteral("上班备用金"), QStringLiteral("接班备用金")};
}
