/*
 * Configures the shared document lookup for both purchase order kinds. orderLookupTexts chooses
 * captions, hidden columns and renamed titles by whether the kind is the menu order kind. The
 * constructor takes over the copy button RzButton5: a click records the current order number and
 * closes the dialog accepted, instead of copying. Callers read chosenOrder() after exec returns
 * accepted. printDetail sets the detail print's title by kind, and pickParty fills the party name
 * box from the supplier picker.
 */
#include "purchasing/windows/PurchaseOrderLookup.h"

#include "purchasing/logic/PurchaseDocumentPrint.h"
#include "purchasing/windows/PurchaseDocumentPrinting.h"

#include "masterdata/windows/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
LookupTexts orderLookupTexts(TDocumentKind kind)
{
    LookupTexts t;
    t.caption = kind == TDocumentKind::dkPurchaseOrderMenu ? QStringLiteral("采购订单单据查询")
                                                           : QStringLiteral("采购订单查询");
    t.partyCodeCaption = QStringLiteral("供商编码");
    t.partyNameCaption = QStringLiteral("供商名称");
    t.dateCaption =
        kind == TDocumentKind::dkPurchaseOrderMenu ? QStringLiteral("采购日期") : QStringLiteral("进货日期");
    t.copyButton = QStringLiteral("RzButton5");
    t.copyCaption = QStringLiteral("导入>>");
    t.returnButton = QStringLiteral("RzButton1");
    t.statementPrint = false;
    t.approvedQueryButton = QStringLiteral("RzButton4"); // the import query: approved orders not yet finished
    // the columns, titles and hidden ones of the lists as the order lookups show them
    const bool menu = kind == TDocumentKind::dkPurchaseOrderMenu;
    // These columns stay hidden for both kinds; the lines below add the kind-specific ones.
    t.hiddenHeadColumns = {QStringLiteral("货位"), QStringLiteral("数量合计"), QStringLiteral("备注"),
                           QStringLiteral("预发生款")};
    // the delivery date and completion are the menu order window's columns
    if (!menu) t.hiddenHeadColumns << QStringLiteral("交货日期") << QStringLiteral("完成标志");
    // Maps a stored column name to the title shown. The plain order lookup shows the 发票号 column as
    // 订单号.
    t.headTitles = {{QStringLiteral("发票号"), menu ? QStringLiteral("发票号") : QStringLiteral("订单号")},
                    {QStringLiteral("本次付款"), QStringLiteral("去零头")},
                    {QStringLiteral("预发生款"), QStringLiteral("去零头")}};
    if (menu) t.headTitles.insert(QStringLiteral("日期"), QStringLiteral("下单日期"));
    t.hiddenLineColumns = {QStringLiteral("单位"), QStringLiteral("原进价"), QStringLiteral("进价")};
    if (menu) t.hiddenLineColumns << QStringLiteral("数量");
    t.lineTitles = {{QStringLiteral("进率"), QStringLiteral("折扣")},
                    {QStringLiteral("入库仓库"), QStringLiteral("存放仓库")}};
    // Only the plain order lookup gets the supplier picker; the menu lookup does not.
    t.partyPicker = !menu;
    return t;
}
} // namespace

namespace purchasing {

PurchaseOrderLookup::PurchaseOrderLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                                         QWidget *parent, TDocumentKind kind)
    : TDocumentLookupForm(data, documentKind(kind), actions, orderLookupTexts(kind), mode, entry, parent)
{
    setObjectName(QStringLiteral("loc_cgdd_frm"));
    // 导入>> chooses the order instead of copying it: the receipt window makes the new receipt from it
    auto *importButton = findChild<QPushButton *>(QStringLiteral("RzButton5"));
    importButton->setToolTip(QStringLiteral("导入进货单编辑"));
    // Drops this lookup's own handlers on the button before connecting the new one, so a click
    // runs only the choose-and-accept lambda and no longer copies.
    importButton->disconnect(this);
    connect(importButton, &QPushButton::clicked, this, [this] {
        m_chosen = currentNumber();
        // With no current row the number is empty and the dialog stays open.
        if (!m_chosen.isEmpty()) accept();
    });
}

void PurchaseOrderLookup::printDetail(const QString &number)
{
    // The title depends only on the kind: the menu kind prints as 采购订单信息报表, the plain kind as
    // 商品进货信息报表.
    const QString title = m_kind.kind == TDocumentKind::dkPurchaseOrderMenu ? QStringLiteral("采购订单信息报表")
                                                                            : QStringLiteral("商品进货信息报表");
    printPurchaseDocument(m_data, m_kind, number, title, purchasing::orderTemplate(), PreviewPageSetup::NotOffered,
                          this);
}

void PurchaseOrderLookup::pickParty()
{
    const std::optional<masterdata::PartyChoice> chosen =
        masterdata::pickSupplier(m_data, masterdata::PartyWants::Name, this);
    // If the picker is cancelled the box keeps its text; a chosen name is trimmed before it is
    // shown.
    if (chosen) m_partyName->setText(chosen->name.trimmed());
}

} // namespace purchasing
