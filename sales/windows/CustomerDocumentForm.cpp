/*
 * Base for the customer order and return windows. It adds a salesman box and re-prices lines when
 * the customer code changes during editing. It keeps 备注, 交货日期 and 摘要 from the last shown document
 * so a save writes them back. Print and design requests go to the CustomerDocumentPrinting
 * functions with the window's title and template. The form and its line services share one
 * SaleLineContext, so pricing set here reaches new lines. Subclasses call fillHeadLists after
 * building their boxes.
 */
#include "sales/windows/CustomerDocumentForm.h"

#include "sales/windows/CustomerDocumentPrinting.h"

#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/ComboFillers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// The sale's line services are built on the same context that the form stores, so both read and
// write one pricing state.
CustomerDocumentForm::CustomerDocumentForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                                           DocumentLineServices services, EntryTexts texts,
                                           std::shared_ptr<SaleLineContext> context, QString printTitle,
                                           QString templatePath, QWidget *parent)
    : TDocumentEntryForm(data, kind, actions, services.findProduct ? services : saleLineServices(data, context),
                         std::move(texts), parent),
      m_context(std::move(context)), m_printTitle(std::move(printTitle)), m_templatePath(std::move(templatePath))
{
    m_salesmanBox = new QComboBox(headPanel());
    m_salesmanBox->setObjectName(QStringLiteral("ComboBox1"));
    partyNameBox()->setToolTip(QStringLiteral("输入客户速记码 或 直接输入客户名称或按 [回车键] 选择客户"));
    findChild<QPushButton *>(QStringLiteral("BitBtn1"))->setToolTip(QStringLiteral("查找客户"));
    // Code changes that happen while a stored document is only being shown are ignored, so its
    // prices and account stay as saved.
    connect(partyCodeBox(), &QLineEdit::textChanged, this, [this](const QString &code) {
        if (isEditing()) takeParty(code);
    });
}

void CustomerDocumentForm::takeParty(const QString &code)
{
    // The customer's prices go into the shared context. When no customer matches the code, the
    // account box keeps its current choice.
    const Result<std::optional<sales::SaleCustomer>> customer =
        priceLinesFor(data(), *m_context, code, usesPriceHistory());
    if (!customer) return showError(customer.error());
    if (*customer) showComboText(accountBox(), (*customer)->account);
}

void CustomerDocumentForm::afterEditStarted()
{
    // Codes typed or shown before editing started were ignored, so the shown code is taken once
    // editing begins.
    takeParty(partyCode());
}

void CustomerDocumentForm::showHeadExtras(const DocumentHead &head)
{
    // Kept so that readHeadExtras can return the columns that no box shows.
    m_shownHead = head;
    showComboText(m_salesmanBox, head.salesman); // an empty salesman shows empty, never the last one
}

void CustomerDocumentForm::readHeadExtras(DocumentHead &head) const
{
    head.salesman = m_salesmanBox->currentText().trimmed();
    // These come from the last shown document. After clearHeadExtras they are empty, so a new
    // document starts without them.
    head.note = m_shownHead.note;
    head.deliveryDate = m_shownHead.deliveryDate;
    head.summary = m_shownHead.summary;
}

void CustomerDocumentForm::clearHeadExtras()
{
    // the boxes nobody sees start empty: no stale 备注 reaches the new document
    remarkBox()->setCurrentText(QString());
    m_salesmanBox->setCurrentIndex(-1);
    m_shownHead = DocumentHead();
    // No customer is set, and whether history prices apply is read again from usesPriceHistory.
    m_context->pricing = {QString(), QString(), usesPriceHistory()};
}

void CustomerDocumentForm::printDocument()
{
    // Printing needs both the code and the name; getchm() later uses the name.
    if (partyCode().trimmed().isEmpty() || partyName().trimmed().isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("对不起你客户资料没有正确输入，不能打印!"));
        return;
    }
    // The preview offers page set-up. An empty number prints nothing.
    printCustomerDocument(data(), kind(), currentNumber(), partyName().trimmed(), m_printTitle, m_templatePath,
                          PreviewPageSetup::Offered, this);
}

void CustomerDocumentForm::designReport()
{
    // Unlike printing, the designer opens without a customer check.
    designCustomerDocument(data(), kind(), currentNumber(), partyName().trimmed(), m_templatePath, this);
}

void CustomerDocumentForm::addDesignEntry(const QString &caption)
{
    addDesignButton(caption, QStringLiteral("设计报表"))
        ->addAction(QStringLiteral("设计打印报表"), this, [this] { designReport(); })
        ->setObjectName(QStringLiteral("N1"));
}

void CustomerDocumentForm::fillHeadLists()
{
    // The line locations and the head locations are filled from the same list.
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::Locations, lineLocations()); !filled)
        showError(filled.error());
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::Locations, locationBox()); !filled)
        showError(filled.error());
    locationBox()->setCurrentIndex(-1);
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::Salesmen, m_salesmanBox); !filled)
        showError(filled.error());
    m_salesmanBox->setCurrentIndex(-1); // no salesman until a document names one
    // 结账方式: the ways of paying (科目名称 of 银行账户) in their stored order, as the sale offers them
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::AccountSubjects, accountBox()); !filled)
        showError(filled.error());
    accountBox()->setCurrentIndex(-1); // a new document takes none until one is loaded or chosen
    useLineLocations(lineLocations());
    // Prices are formatted with the account set's decimal mask, "0.00" when it is not set.
    setPriceMask(TAccountSettings::forOpenSet().read(TAccountSettings::DecimalMask, QStringLiteral("0.00")));
}
