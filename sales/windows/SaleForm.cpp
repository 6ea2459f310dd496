/*
 * The sale entry window, built on TDocumentEntryForm with SaleDocumentActions wrapping the engine.
 * A SaleLineContext is shared with the line services and carries the customer's pricing and the
 * production-date flag, updated by takeCustomer and the check boxes. Saving asks the options
 * callback for the zero-stock tick and the salesman, and a reported shortage zeroes that line's
 * quantity. After saving, a ticked cash sale runs the cash dialog, the posting and the drawer;
 * after approval, a ticked 审核单据后收款 opens the receipt window. Orders, collector lines and copies
 * come in through their own lookups.
 */
#include "sales/windows/SaleForm.h"

#include "sales/logic/SaleCashPayment.h"
#include "sales/logic/SaleCustomers.h"
#include "sales/logic/SaleSave.h"
#include "sales/logic/SaleStockCheck.h"
#include "sales/windows/CustomerOrderLookup.h"
#include "sales/windows/CustomerPriceHistoryForm.h"
#include "sales/windows/SaleCollectorImportForm.h"
#include "sales/windows/SaleLookup.h"
#include "sales/windows/SalePrintStyleDialog.h"
#include "sales/windows/SalePrinting.h"

#include "sales/logic/OrderIntoSale.h"

#include "inventory/logic/documents/OrderDocumentActions.h"
#include "inventory/windows/StockEntryHelpers.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/devices/CashDrawer.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/settings/ModuleDefaults.h"
#include "foundation/windows/dialogs/CashSaleDialog.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace sales {

namespace {
using G = DocumentLineGrid;

EntryTexts sellTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("商品销售出库");
    t.lookupCaption = QStringLiteral("查询销售单");
    t.approveCaption = QStringLiteral("审核单据");
    t.copyCaption = QStringLiteral("复制销售单");
    t.closeQuestion = QStringLiteral("您现正在开销售单,要退出吗？");
    t.abandonCopyQuestion = QStringLiteral("当前放弃的销售单是复制旧单产生的，需要删除吗？");
    t.closeCopyQuestion = QStringLiteral("当前放弃的销售单是复制旧单产生的，需要删除吗？");
    t.importBusy = QStringLiteral("当前正在编辑销售单，请保存或取消后再使用导入功能!");
    t.partyPrompt = QStringLiteral("请先正确输入客户名称!");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.partyCodeCaption = QStringLiteral("客户编号");
    t.orderCaption = QStringLiteral("订单号");
    t.lineTitles = {QStringLiteral("速记码"),   QStringLiteral("单位"),     QStringLiteral("数量"),
                    QStringLiteral("出货仓库"), QStringLiteral("折扣"),     QStringLiteral("售价"),
                    QStringLiteral("实收金额"), QStringLiteral("品名规格"), QStringLiteral("生产日期"),
                    QStringLiteral("备注")};
    t.dateColumn = G::Free9;
    return t;
}

// The toolbar's hints; 功能 is this window's ToolButton4.
const char *const kHints[][2] = {
    {"TBO6B", "关闭窗体"},
    {"TBO5B", "新增一张销售单"},
    {"TBO18C", "编辑当前销售单据"},
    {"SBO1BC", "保存当前编辑的销售单"},
    {"SBO2BC", "放弃新增或修改"},
    {"SBO1BC9", "表格增加一行"},
    {"SBO1BC10", "删除表格当前行"},
    {"TBO16C", "打印当前销售单"},
    {"TBO7B", "查询以往历史销售订单"},
    {"TBO17C", "审核单据后,库存将减少"},
    {"TBO88C", "反审销售单后，库存将增加."},
    {"TBO1B", "移动到首张销售单"},
    {"TBO2B", "移动到上一张销售单"},
    {"TBO3B", "移动到下张销售单"},
    {"TBO4B", "移动到尾张销售单"},
    {"ToolButton1", "这个功能可以将以往已审核的销售出货单复制过来作为新单编辑"},
    {"ToolButton4", "更多功能点这下拉菜单"},
};

QCheckBox *checkBox(const char *name, const QString &text, bool ticked, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(ticked);
    return box;
}
} // namespace

// The public constructor creates the owned actions and a fresh line context, then delegates.
SaleForm::SaleForm(Tdata &data, DocumentActions &engine, QWidget *parent)
    : SaleForm(data, std::make_unique<sales::SaleDocumentActions>(data, engine), std::make_shared<SaleLineContext>(),
               parent)
{}

// The base class is constructed first and receives *actions, the object itself. Moving the
// unique_ptr into m_saleActions afterwards does not move that object, so the base's reference
// stays valid. context is likewise still set when saleLineServices receives it.
SaleForm::SaleForm(Tdata &data, std::unique_ptr<sales::SaleDocumentActions> actions,
                   std::shared_ptr<SaleLineContext> context, QWidget *parent)
    : TDocumentEntryForm(data, documentKind(TDocumentKind::dkSale), *actions, saleLineServices(data, context),
                         sellTexts(), parent),
      m_saleActions(std::move(actions)), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frm_sell"));
    buildBoxes();
    fillLists();
    buildMenu();
    // Read at save time, so the ticks and salesman in effect at that moment are the ones used.
    m_saleActions->options = [this] {
        return sales::SaleSaveOptions{m_allowZeroStock->isChecked(), m_salesmanBox->currentText().trimmed()};
    };
    // The engine reports a shortage by record line index; zeroLineQuantity maps that index back to
    // a grid row.
    m_saleActions->onShortage = [this](int line) { zeroLineQuantity(line); };
    // Code changes made outside editing are ignored here; showHeadExtras fills 性质 and the debt for
    // shown documents.
    connect(partyCodeBox(), &QLineEdit::textChanged, this, [this](const QString &code) {
        if (isEditing()) takeCustomer(code);
    });
    button(QStringLiteral("TBO19C"))->hide(); // a saved sale is never deleted from this window
    // Renamed before setToolbarHints so the kHints entry for ToolButton4 finds this button.
    button(QStringLiteral("ToolButton2"))->setObjectName(QStringLiteral("ToolButton4"));
    setToolbarHints(*this, kHints);
    buildDesignMenu();
    dollarActsAsEnter(barcodeBox());
}

void SaleForm::buildDesignMenu()
{
    QMenu *menu = addDesignButton(QStringLiteral("▲"), QStringLiteral("设计报表"));
    QAction *designSale = menu->addAction(QStringLiteral("设计销售报表"));
    designSale->setObjectName(QStringLiteral("N1"));
    // The sales report design item is present but never enabled here.
    designSale->setEnabled(false);
    menu->addAction(QStringLiteral("选择报表格式"), this,
                    [this] {
                        SalePrintStyleDialog chooser(this);
                        chooser.exec();
                    })
        ->setObjectName(QStringLiteral("N18"));
    menu->addAction(QStringLiteral("设计报表标题"), this,
                    [this] {
                        if (checkRight(data(), QStringLiteral("更改公司信息")))
                            openRegisteredWindow(QStringLiteral("Tfrm_reprot"), this, data());
                    })
        ->setObjectName(QStringLiteral("N3"));
    // the label beside ▲ opens the same menu
    auto *design = findChild<QToolButton *>(QStringLiteral("Label33"));
    // A second tool button opening the same menu is inserted right after Label33 in its parent's
    // layout, which is cast to QBoxLayout.
    auto *edit = new QToolButton(design->parentWidget());
    edit->setObjectName(QStringLiteral("Label36"));
    edit->setText(QStringLiteral("|编辑报表格式"));
    edit->setAutoRaise(true);
    edit->setPopupMode(QToolButton::InstantPopup);
    edit->setMenu(menu);
    auto *bar = static_cast<QBoxLayout *>(design->parentWidget()->layout());
    bar->insertWidget(bar->indexOf(design) + 1, edit);
}

void SaleForm::buildBoxes()
{
    QWidget *panel = headPanel();
    m_kindBox = new QLineEdit(panel);
    m_kindBox->setObjectName(QStringLiteral("Edit13"));
    m_kindBox->setReadOnly(true);
    m_kindBox->setToolTip(QStringLiteral("客户售价性质"));
    m_debtBox = new QLineEdit(panel);
    m_debtBox->setObjectName(QStringLiteral("Edit14"));
    m_debtBox->setReadOnly(true);
    m_salesmanBox = new QComboBox(panel);
    m_salesmanBox->setObjectName(QStringLiteral("ComboBox1"));
    // like the shared head boxes: enabled only while a document is edited
    for (QWidget *box : std::initializer_list<QWidget *>{m_kindBox, m_debtBox, m_salesmanBox})
        box->setEnabled(false);
    m_summaryBox = new QComboBox(panel);
    m_summaryBox->setObjectName(QStringLiteral("ComboBox4"));
    m_summaryBox->addItem(sales::kSaleSummary);
    m_summaryBox->setEditable(true); // keeps a loaded 摘要 ("复制销售单") that is not its item
    m_summaryBox->hide();
    accountBox()->show();
    remarkBox()->show(); // 销售主.备注
    partyNameBox()->setToolTip(QStringLiteral("输入客户速记码 或 直接输入客户名称或按 [回车键] 选择客户"));
    findChild<QPushButton *>(QStringLiteral("BitBtn1"))->setToolTip(QStringLiteral("查找客户"));
    m_payButton = new QToolButton(panel);
    m_payButton->setObjectName(QStringLiteral("LbSpeedButton1"));
    m_payButton->setText(QStringLiteral("我要收款"));
    connect(m_payButton, &QToolButton::clicked, this, &SaleForm::takePayment);
    placeHeadBox(QStringLiteral("结账方式"), accountBox(), 2, 1);
    placeHeadBox(QStringLiteral("业务员"), m_salesmanBox, 2, 2);
    placeHeadBox(QStringLiteral("性质"), m_kindBox, 3, 0);
    placeHeadBox(QStringLiteral("合计欠款金额"), m_debtBox, 3, 1);
    placeHeadBox(QStringLiteral("备注"), remarkBox(), 3, 2);
    placeHeadBox(QString(), m_payButton, 3, 3);

    auto *checks = new QWidget(panel);
    auto *row = new QHBoxLayout(checks);
    row->setContentsMargins(0, 0, 0, 0);
    // The defaults are customer history prices and zero-stock sales ticked, and the other three
    // boxes unticked.
    m_useHistory = checkBox("CheckBox4", QStringLiteral("使用客户历史售价"), true, checks);
    m_allowZeroStock = checkBox("lkcxs", QStringLiteral("允许零库存销售"), true, checks);
    m_payAfterApproval = checkBox("CheckBox6", QStringLiteral("审核单据后收款"), false, checks);
    m_showDates = checkBox("CheckBox7", QStringLiteral("显示生产日期"), false, checks);
    m_cashSale = checkBox("CheckBox5", QStringLiteral("本单现金收款"), false, checks);
    connect(m_cashSale, &QCheckBox::toggled, this, &SaleForm::cashSaleToggled);
    for (QCheckBox *b : {m_useHistory, m_allowZeroStock, m_payAfterApproval, m_showDates, m_cashSale})
        row->addWidget(b);
    row->addStretch();
    // Created ticked, hidden and parented to the form itself, so they exist by name without being
    // shown.
    for (auto [name, text] : {std::pair{"CheckBox2", QStringLiteral("售价更改")},
                              std::pair{"CheckBox3", QStringLiteral("仓库不存在,系统不警告")}})
        checkBox(name, text, true, this)->hide();
    placeHeadBox(QString(), checks, 4, 0, 4);
    // The toggles write straight into the shared context, so line pricing and the date column
    // follow the current tick.
    connect(m_useHistory, &QCheckBox::toggled, this, [this](bool on) { m_context->pricing.useHistory = on; });
    connect(m_showDates, &QCheckBox::toggled, this, [this](bool on) { m_context->showProductionDate = on; });
    // 我要收款 is enabled only when the receipt window is registered.
    m_payButton->setEnabled(hasRegisteredWindow(QStringLiteral("Tfrm_xsskgl_addsk")));
}

void SaleForm::fillLists()
{
    // Each list reports its own error and filling goes on with the next.
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::Locations, lineLocations()); !filled)
        showError(filled.error());
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::Salesmen, m_salesmanBox); !filled)
        showError(filled.error());
    m_salesmanBox->setCurrentIndex(-1); // no salesman until a document names one
    // 结账方式 offers the ways of paying (科目名称 of 银行账户), which customers' 结账方式 hold
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::AccountSubjects, accountBox()); !filled)
        showError(filled.error());
    accountBox()->setCurrentIndex(-1); // a new document takes none until one is loaded or chosen
    const TAccountSettings settings = TAccountSettings::forOpenSet();
    useLineLocations(lineLocations());
    // The price mask comes from the open set's settings, with "0.00" when none is stored.
    setPriceMask(settings.read(TAccountSettings::DecimalMask, QStringLiteral("0.00")));
}

void SaleForm::buildMenu()
{
    QMenu *menu = functionMenu();
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *addRow = menu->addAction(QStringLiteral("新增一行 (键盘按回车(Enter)键也可以直接增行)"), this,
                                      &TDocumentEntryForm::AddLine);
    addRow->setObjectName(QStringLiteral("N10"));
    QAction *clearRow = menu->addAction(QStringLiteral("删除当前行"), this, &TDocumentEntryForm::ClearLine);
    clearRow->setObjectName(QStringLiteral("N11"));
    menu->addSeparator();
    QAction *order = menu->addAction(QStringLiteral("导入销售订单"), this, &SaleForm::importOrder);
    order->setObjectName(QStringLiteral("N14"));
    QAction *copy = menu->addAction(QStringLiteral("复制销售单"), this, &SaleForm::openCopyLookup);
    copy->setObjectName(QStringLiteral("N13"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("查看本客户当前商品历史售价"), this, &SaleForm::showPriceHistory)
        ->setObjectName(QStringLiteral("N4"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("设置打印报表公司抬头及电话"), this,
                    [this] {
                        if (checkRight(data(), QStringLiteral("更改公司信息")))
                            openRegisteredWindow(QStringLiteral("Tfrm_reprot"), this, data());
                    })
        ->setObjectName(QStringLiteral("N16"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("导出当前数据"), this, &SaleForm::exportDocument)
        ->setObjectName(QStringLiteral("N6"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("从(盘点机/PAD)导入销售数据"), this, &SaleForm::importCollector)
        ->setObjectName(QStringLiteral("N8"));
    // Re-evaluated each time the menu opens. Row actions appear only while editing, and copying or
    // importing an order is disabled while a document is edited.
    connect(menu, &QMenu::aboutToShow, this, [this, addRow, clearRow, copy, order] {
        addRow->setVisible(isEditing());
        clearRow->setVisible(isEditing());
        copy->setEnabled(!isEditing());
        order->setEnabled(!isEditing());
    });
}

void SaleForm::importCollector()
{
    // A new document is started when none is being edited. If both the name and the code are
    // empty, the prompt appears and that new document stays open.
    if (!isEditing()) NewDocument();
    if (partyName().trimmed().isEmpty() && partyCode().trimmed().isEmpty()) {
        prompts().information(promptTitle(), texts().partyPrompt);
        partyNameBox()->setFocus();
        return;
    }
    // beside the sale, which stays disabled until the collector closes
    inventory::CollectorImportForm::openModeless(*this, QStringLiteral("frm_sell_pdj"), [this] {
        return new sales::SaleCollectorImportForm(data(), *this, this);
    });
}

void SaleForm::importOrder()
{
    // Ignored while editing, because the import replaces the window's document.
    if (isEditing()) return;
    // the approved orders not yet completed, through the order lookup's import
    inventory::OrderDocumentActions orderActions(data(), documentActions());
    CustomerOrderLookup orders(data(), orderActions, TDocumentLookupForm::Mode::Copy, nullptr, this);
    orders.queryApprovedClicked();
    if (orders.exec() != QDialog::Accepted) return;
    const Result<DocumentRecord> draft = sales::saleFromApprovedOrder(data(), orders.chosenOrder());
    if (!draft) {
        // A new empty sale is started before the error is shown.
        NewDocument(); // the new sale stays, unsaved and empty
        return showError(draft.error());
    }
    startFrom(*draft);
    // while the lines fit the window (title row included, fewer than 13 rows) the spare row reads as cleared
    const int spare = lineGrid()->lineCount() - 1;
    // For example, with 5 lines lineCount is 5, and 5 + 1 < 13, so row 4 is cleared if its code is
    // blank. With 12 lines nothing is cleared.
    if (lineGrid()->lineCount() + 1 < 13 && lineGrid()->cell(spare, G::Code).trimmed().isEmpty())
        lineGrid()->clearLine(spare);
    // the customer is read again by its code: its price kind, account and debt
    takeCustomer(partyCode());
}

void SaleForm::takeCollectedLines(const QList<DocumentLine> &lines)
{
    // Totals are recomputed after the collected lines are shown, so the head reflects them.
    showLines(lines);
    recomputeTotals();
}

void SaleForm::takeCustomer(const QString &code)
{
    // An empty code resets 性质 and the debt, and prices with no customer while keeping the history
    // tick.
    if (code.trimmed().isEmpty()) {
        m_kindBox->clear();
        m_debtBox->setText(QStringLiteral("0.00"));
        m_context->pricing = {QString(), QString(), m_useHistory->isChecked()};
        return;
    }
    const Result<sales::SaleCustomer> customer = sales::customerByCode(data(), code);
    if (!customer) return showError(customer.error());
    m_kindBox->setText(customer->priceKind);
    showComboText(accountBox(), customer->account);
    m_context->pricing = {customer->code, customer->priceKind, m_useHistory->isChecked()};
    // The debt is looked up by the customer's name, not by its code.
    refreshDebt(customer->name);
}

void SaleForm::refreshDebt(const QString &customerName)
{
    // Only a null string, such as the default argument, falls back to the current party name; an
    // empty non-null name is queried as it is.
    const Result<Money> debt = sales::customerDebt(data(), customerName.isNull() ? partyName() : customerName);
    if (!debt) return showError(debt.error());
    m_debtBox->setText(formatMoney(debt->toDouble(), priceMask()));
}

void SaleForm::inputsEnabledChanged(bool enabled)
{
    // 审核单据后收款 stays usable even when the inputs are disabled. The cash box also needs a registered
    // cash dialog.
    m_payAfterApproval->setEnabled(true);
    // finance provides the cash dialog; without it the box stays off
    m_cashSale->setEnabled(enabled && bool(cashSaleDialog()));
}

void SaleForm::showHeadExtras(const DocumentHead &head)
{
    m_summaryBox->setCurrentText(head.summary);
    showComboText(m_salesmanBox, head.salesman); // an empty salesman shows empty, never the last one
    // a saved or loaded sale shows its customer's 性质, as it showed while the sale was entered
    m_kindBox->clear();
    // A failed customer read here leaves 性质 empty and shows no message.
    if (!head.partyCode.trimmed().isEmpty())
        if (const Result<sales::SaleCustomer> customer = sales::customerByCode(data(), head.partyCode); customer)
            m_kindBox->setText(customer->priceKind);
    refreshDebt();
}

void SaleForm::readHeadExtras(DocumentHead &head) const
{
    // Only 摘要 is read into the head; the salesman reaches the save through the options callback.
    head.summary = m_summaryBox->currentText().trimmed();
}

void SaleForm::clearHeadExtras()
{
    m_kindBox->clear();
    m_salesmanBox->setCurrentIndex(-1);
    m_debtBox->setText(QStringLiteral("0.00"));
    // Pricing falls back to no customer but keeps the current history tick.
    m_context->pricing = {QString(), QString(), m_useHistory->isChecked()};
}

int SaleForm::lineOfRow(int row) const
{
    // the record holds only the grid's rows with a product code, in grid order
    int line = -1;
    for (int r = 0; r <= row && r < lineGrid()->lineCount(); ++r) {
        const QString code = lineGrid()->cell(r, G::Code).trimmed();
        if (code.isEmpty() || code == QStringLiteral("0")) {
            if (r == row) return -1;
            continue;
        }
        ++line;
    }
    return line;
}

void SaleForm::zeroLineQuantity(int line)
{
    // Finds the grid row whose record index is line; when no row matches, nothing changes.
    for (int r = 0; r < lineGrid()->lineCount(); ++r)
        if (lineOfRow(r) == line) {
            lineGrid()->setCell(r, G::Quantity, QStringLiteral("0"));
            recomputeTotals();
            return;
        }
}

void SaleForm::lineLocationEntered(LineLocationList *list, int row)
{
    const int line = lineOfRow(row);
    // The check runs only for the line location list, only when zero-stock sales are not allowed,
    // and only for a row with a product.
    if (list == lineLocations() && !m_allowZeroStock->isChecked() && line >= 0) {
        // When the grid gives no lines the check is skipped and the base handling still runs.
        if (const std::optional<QList<DocumentLine>> lines = gridLines()) {
            const Result<std::optional<sales::StockShortage>> shortage =
                sales::CheckStockAvailable(data(), *lines, line);
            if (!shortage) {
                showError(shortage.error());
            } else if (*shortage) {
                // A shortage is warned about and its quantity set to 0 before the base handling
                // continues.
                prompts().warning(promptTitle(), (*shortage)->message);
                zeroLineQuantity(line);
            }
        }
    }
    TDocumentEntryForm::lineLocationEntered(list, row);
}

void SaleForm::cashSaleToggled(bool on)
{
    // Unticking needs no check.
    if (!on) return;
    // a cash sale is approved at once: without that right the box stays off
    if (!checkRight(data(), QStringLiteral("审核单据"))) {
        m_cashSale->setChecked(false);
        return;
    }
    const Result<TModuleDefaults> defaults = readModuleDefaults(data());
    if (!defaults) {
        m_cashSale->setChecked(false);
        return showError(defaults.error());
    }
    // the account is what the cash sale needs; the defaults window lets the user choose it
    if (defaults->saleAccount.isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("请先设置销售出库的默认基础资料!"));
        m_cashSale->setChecked(false);
        openRegisteredWindow(QStringLiteral("Tfrm_Default"), this, data());
        return;
    }
    // The default sale account is kept for the cash dialog that runs after saving.
    m_receiveAccount = defaults->saleAccount;
}

void SaleForm::afterSaved(const QString &number)
{
    const std::optional<Money> total = Money::parse(totalText());
    // An empty rounding counts as 0. For example, a total of 105.50 less 0.50 gives 105.00 due.
    const std::optional<Money> rounding = Money::parse(roundingText().trimmed().isEmpty() ? "0" : roundingText());
    // Nothing happens for an unsaved sale, an unticked box, a missing cash dialog or an unparsable
    // amount.
    if (number.isEmpty() || !m_cashSale->isChecked() || !cashSaleDialog() || !total || !rounding) return;
    const Money due = *total - *rounding;
    if (!due.isPositive()) return;
    // asked before any money is typed: the payment approves the sale
    if (!checkRight(data(), QStringLiteral("审核单据"),
                    QStringLiteral("对不起,你没有审核单据的权限,本单已保存,不能现金收款,请您联系-系统管理员")))
        return;
    const std::optional<CashSalePayment> paid =
        cashSaleDialog()(this, data(), due, m_receiveAccount, [this] { printDocument(); });
    if (!paid) return;
    // The posting is recorded with the signed-in operator.
    const Result<void> posted = sales::payCashSale(data(), *m_saleActions, number, *paid, signedInOperator());
    if (!posted) return showError(posted.error());
    // the drawer opens only once the sale is paid; a port that fails is shown, the sale stays paid
    if (paid->openDrawer)
        if (Result<void> drawer = OpenCashDrawer(ProgramFolder()); !drawer) showError(drawer.error());
    // The document is reloaded to show the paid state. If that fails, the approved state is set
    // directly and a message follows; the toolbar is settled either way.
    const Result<void> shown = readDocument(number);
    if (!shown) showApprovedState(true);
    SetToolbarState(ToolbarState::Settled);
    if (!shown) sayDone(QStringLiteral("本单已收款。"), shown);
}

void SaleForm::afterEditStarted()
{
    // The loaded customer is read again, so pricing, 性质 and the debt follow its code while
    // editing.
    takeCustomer(partyCode());
}

void SaleForm::afterApproved(const ApprovalOutcome &)
{
    if (m_payAfterApproval->isChecked()) takePayment();
}

void SaleForm::takePayment()
{
    // The shown debt is refreshed, then read again for the check. Only an exact zero stops here; a
    // negative debt goes on to the receipt window.
    refreshDebt();
    const Result<Money> debt = sales::customerDebt(data(), partyName());
    if (!debt) return showError(debt.error());
    if (debt->cents() == 0) {
        prompts().information(promptTitle(), QStringLiteral("此客户没有欠款!"));
        return;
    }
    if (!checkRight(data(), QStringLiteral("销售收款管理"))) return;
    // the receipt entry belongs to finance; until it registers, 我要收款 does nothing
    openRegisteredWindow(QStringLiteral("Tfrm_xsskgl_addsk"), this, data(), partyName().trimmed());
    // The debt is read again after the receipt window call.
    refreshDebt();
}

void SaleForm::openLookup()
{
    // A full lookup whose hand-over loads into this window.
    SaleLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Full, this, this);
    lookup.queryClicked();
    lookup.exec();
}

void SaleForm::openCopyLookup()
{
    if (isEditing()) return;
    // Copy mode lists approved sales only, and the chosen one becomes a new sale here.
    SaleLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Copy, this, this);
    lookup.queryApprovedClicked();
    lookup.exec();
}

void SaleForm::printDocument()
{
    // Both the customer's code and name are needed before printing.
    if (partyCode().trimmed().isEmpty() || partyName().trimmed().isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("对不起你客户资料没有正确输入，不能打印!"));
        return;
    }
    printSale(data(), currentNumber(), partyName().trimmed(), this);
}

void SaleForm::exportDocument()
{
    exportSale(data(), currentNumber());
}

void SaleForm::showPriceHistory()
{
    const int row = lineGrid()->currentLine();
    // With no current line the history is shown with an empty product code.
    const QString code = row >= 0 ? lineGrid()->cell(row, G::Code).trimmed() : QString();
    CustomerPriceHistoryForm::showFor(data(), partyName().trimmed(), code, this);
}

} // namespace sales
