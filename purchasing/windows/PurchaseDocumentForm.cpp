/*
 * Adds the purchase-specific parts to the shared document entry window. The constructor passes
 * purchaseLineServices to the base and adds the 摘要 combo and 附加说明 edit to the head panel, both
 * disabled. The base calls the three head-extras overrides to show, read and clear these boxes.
 * fillLists loads the price format and the location and account lists.
 */
#include "purchasing/windows/PurchaseDocumentForm.h"

#include "purchasing/windows/ReceiptServices.h"

#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/ComboFillers.h"

#include <QComboBox>
#include <QLineEdit>

namespace purchasing {

// The 摘要 items are fixed by the caller and the box is editable, so any other text can still be
// typed.
PurchaseDocumentForm::PurchaseDocumentForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                                           EntryTexts texts, const QString &summaryCaption,
                                           const QStringList &summaryItems, QWidget *parent)
    : TDocumentEntryForm(data, kind, actions, purchaseLineServices(data), std::move(texts), parent)
{
    setGridHint(QStringLiteral("如需增加行,请持续按(Enter)回车键，请按(Enter)回车键确认输入的数据!"));
    keepRefusedUnitDigit();
    m_summaryBox = new QComboBox(headPanel());
    m_summaryBox->setObjectName(QStringLiteral("ComboBox4"));
    m_summaryBox->setEditable(true);
    m_summaryBox->addItems(summaryItems);
    m_noteBox = new QLineEdit(headPanel());
    m_noteBox->setObjectName(QStringLiteral("Edit14"));
    placeHeadBox(summaryCaption, m_summaryBox, 2, 1);
    placeHeadBox(QStringLiteral("附加说明"), m_noteBox, 2, 2);
    m_summaryBox->setEnabled(false);
    m_noteBox->setEnabled(false);
}

void PurchaseDocumentForm::showHeadExtras(const DocumentHead &head)
{
    m_summaryBox->setCurrentText(head.summary);
    m_noteBox->setText(head.note);
}

void PurchaseDocumentForm::readHeadExtras(DocumentHead &head) const
{
    // Both values are stored trimmed.
    head.summary = m_summaryBox->currentText().trimmed();
    head.note = m_noteBox->text().trimmed();
}

void PurchaseDocumentForm::clearHeadExtras()
{
    m_noteBox->clear();
}

void PurchaseDocumentForm::fillLists()
{
    // The price mask comes from the open account set's DecimalMask, defaulting to "0.00".
    setPriceMask(TAccountSettings::forOpenSet().read(TAccountSettings::DecimalMask, QStringLiteral("0.00")));
    // A failed list fill is shown but does not stop the remaining fills.
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::Locations, lineLocations()); !filled)
        showError(filled.error());
    if (Result<void> filled = FillComboByKind(data(), MoneyList::AccountSubjects, accountBox()); !filled)
        showError(filled.error());
    accountBox()->setCurrentIndex(-1); // a new document takes none until one is loaded or chosen
    // The lines take their location choices from the list just filled.
    useLineLocations(lineLocations());
}

} // namespace purchasing
