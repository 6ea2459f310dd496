#include "foundation/windows/lists/ComboFillers.h"

#include <QComboBox>

namespace {

// Marks an item that showComboText added for a stored value the list lacks.
constexpr int kKeptValueRole = Qt::UserRole + 0x4b56;

Result<void> addItems(const Result<QStringList> &items, QComboBox *combo, bool clearFirst)
{
    if (!items) return items.error();
    if (!combo) return {};
    if (clearFirst) combo->clear();
    combo->addItems(*items);
    return {};
}

} // namespace

Result<void> FillComboByKind(const Tdata &data, MoneyList list, QComboBox *combo)
{
    return addItems(fillComboItems(data, list), combo, true);
}

Result<void> AddComboItemsByKind(const Tdata &data, AddedList list, QComboBox *combo)
{
    return addItems(addComboItems(data, list), combo, false);
}

Result<void> FillSiteCombo(const Tdata &data, QComboBox *combo)
{
    return addItems(siteComboItems(data), combo, false);
}

void showComboText(QComboBox *combo, const QString &text)
{
    if (combo->isEditable()) return combo->setCurrentText(text);
    // a value kept for the record shown before is no item of the list: it goes with that record
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, kKeptValueRole).toBool() && combo->itemText(i) != text) combo->removeItem(i);
    if (text.isEmpty()) return combo->setCurrentIndex(-1);
    int at = combo->findText(text);
    if (at < 0) {
        combo->addItem(text);
        at = combo->count() - 1;
        combo->setItemData(at, true, kKeptValueRole);
    }
    combo->setCurrentIndex(at);
}
