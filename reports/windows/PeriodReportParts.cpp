/*
 * Builds the date and warehouse boxes that the report windows share, and reads a date box back as
 * text.
 */
#include "reports/windows/PeriodReportParts.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/lists/ComboFillers.h"

#include <QComboBox>
#include <QDateEdit>

namespace reports {

QDateEdit *reportDateBox(const QString &name, int daysBack, QWidget *parent)
{
    // A daysBack of 30 gives today minus 30 days; 0 gives today.
    auto *d = new QDateEdit(today().addDays(-daysBack), parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QString dateOf(const QDateEdit *box)
{
    return dateText(box->date());
}

QComboBox *warehouseBox(Tdata &data, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("ComboBox2"));
    (void)AddComboItemsByKind(data, AddedList::Locations,
                              c); // a failure leaves the list empty; the empty entry still follows
    // The empty entry follows the locations, and index -1 leaves currentText empty until the user
    // picks one.
    c->addItem(QString());
    c->setCurrentIndex(-1);
    c->setMinimumWidth(120);
    return c;
}

} // namespace reports
