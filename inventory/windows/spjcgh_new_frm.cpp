/*
 * Sets up the lending-and-return entry window on the shared document entry form. Borrower lookup
 * by name or code fills the party boxes. When 欠货提示 is on, choosing a borrower can narrow the
 * unapproved-document paging to that borrower's open loans, held in m_owedBorrower until the
 * lookup clears it. The head gains three boxes: 管理性质, written as the account; 归还日期, a return
 * period shown from the remark; and 备注, written as the summary. Lines can only go out of the
 * login's location, and printing needs both borrower boxes filled.
 */
#include "inventory/windows/spjcgh_new_frm.h"

#include "inventory/logic/Lending.h"
#include "inventory/logic/StockDocumentPrint.h"
#include "inventory/windows/StockEntryHelpers.h"
#include "inventory/windows/StockLineServices.h"
#include "inventory/windows/spjcgh_new_locate_frm.h"

#include "foundation/windows/DataGrid.h"
#include "foundation/windows/OperatorSession.h"
#include "foundation/windows/Prompts.h"
#include "foundation/windows/ShowReportFile.h"
#include "foundation/windows/WindowRegistry.h"
#include "foundation/windows/documents/DocumentLineGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using G = DocumentLineGrid;

namespace {
// The 发票号 caption goes to the order box, which the constructor makes editable. The date sits in
// G::Free10 as free text, and the constructor hides that column.
EntryTexts lendingTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("商品借出归还管理");
    t.lookupCaption = QStringLiteral("查询");
    t.approveCaption = QStringLiteral("审核单据");
    t.closeQuestion = QStringLiteral("您现正在录入商品借出归还单,要退出吗？");
    t.partyNameCaption = QStringLiteral("借货人名");
    t.partyCodeCaption = QStringLiteral("借货人编号");
    t.orderCaption = QStringLiteral("发票号");
    t.lineTitles = {QStringLiteral("速记码"),   QStringLiteral("单位"),     QStringLiteral("数量"),
                    QStringLiteral("出货仓库"), QStringLiteral("折扣"),     QStringLiteral("售价"),
                    QStringLiteral("实借金额"), QStringLiteral("品名规格"), QStringLiteral("备注/条形码"),
                    QStringLiteral("备注二")};
    t.dateColumn = G::Free10;
    t.dateIsFreeText = true;
    return t;
}

// Pairs of toolbar button object name and hint text, handed to setToolbarHints at the end of the
// constructor.
const char *const kHints[][2] = {
    {"TBO6B", "退出管理"},       {"TBO5B", "新增单据"},       {"TBO18C", "修改单据"},        {"SBO1BC", "保存单据"},
    {"SBO2BC", "放弃此单据"},    {"TBO19C", "删除当前单据"},  {"TBO16C", "打印预览单据"},    {"TBO1B", "首张未审核单"},
    {"TBO2B", "上一张未审核单"}, {"TBO3B", "下一张未审核单"}, {"TBO4B", "最后一张未审核单"}, {"TBO7B", "借货人查询"},
    {"TBO17C", "审核单据"},      {"TBO88C", "反审核单据"},
};
} // namespace

Tfrm_spjcgh_new::Tfrm_spjcgh_new(Tdata &data, DocumentActions &actions, QWidget *parent)
    : TDocumentEntryForm(data, documentKind(TDocumentKind::dkLendReturn), actions, stockLineServices(data, true),
                         lendingTexts(), parent)
{
    setObjectName(QStringLiteral("frm_spjcgh_new"));
    // The separate invoice box is hidden below, so the editable order box carries the 发票号.
    m_orderBox->setReadOnly(false);
    hideStockHeadBox(m_invoiceBox, QStringLiteral("发票号码"));
    auto *panel = m_partyCode->parentWidget();
    m_partyName->setToolTip(QStringLiteral("按回车键选择借货人"));
    m_accountBox->show();
    // No entry is selected at first; readHeadExtras turns index -1 into an empty account.
    m_accountBox->addItems({QStringLiteral("借出"), QStringLiteral("归还")});
    m_accountBox->setCurrentIndex(-1);
    placeHeadBox(QStringLiteral("管理性质"), m_accountBox, 2, 0);
    m_remarkBox->show();
    // Return periods as fixed choices. Index -1 leaves the box empty until showHeadExtras loads a
    // document's remark into it.
    for (const char *period :
         {"一天内", "二天内", "三天内", "四天内", "五天内", "六天内", "七天内", "八天内", "九天内", "十天内"})
        m_remarkBox->addItem(QString::fromUtf8(period));
    m_remarkBox->setCurrentIndex(-1);
    placeHeadBox(QStringLiteral("归还日期"), m_remarkBox, 2, 1);
    // Editable, so any text can be typed besides the three presets; readHeadExtras stores it
    // trimmed as the summary.
    m_summaryBox = new QComboBox(panel);
    m_summaryBox->setObjectName(QStringLiteral("ComboBox6"));
    m_summaryBox->setEditable(true);
    m_summaryBox->addItems({QStringLiteral("已经丢失"), QStringLiteral("已经损坏"), QStringLiteral("其它")});
    m_summaryBox->setCurrentIndex(-1);
    placeHeadBox(QStringLiteral("备注"), m_summaryBox, 2, 2);
    auto *add = new QPushButton(QStringLiteral("增加借货人"), panel);
    add->setObjectName(QStringLiteral("SBO4BC_a1"));
    add->setToolTip(QStringLiteral("新增加借货人资料"));
    m_owedHint = new QCheckBox(QStringLiteral("欠货提示"), panel);
    m_owedHint->setObjectName(QStringLiteral("CheckBox1"));
    m_owedHint->setToolTip(QStringLiteral("提示现在借货人有没有归还货物"));
    // On by default. takeBorrower reminds only when this is checked and the caller asks for a
    // reminder.
    m_owedHint->setChecked(true);
    placeHeadBox(QString(), add, 3, 0);
    placeHeadBox(QString(), m_owedHint, 3, 1);
    connect(add, &QPushButton::clicked, this, &Tfrm_spjcgh_new::addBorrower);
    connect(m_partyName, &QLineEdit::returnPressed, this, &Tfrm_spjcgh_new::chooseBorrower);
    // Enter in the code box looks up one borrower by exact code. A missing code goes to
    // takeBorrower with an empty code, which prompts and clears both boxes. A found one is filled
    // in without the owed-goods reminder.
    connect(m_partyCode, &QLineEdit::returnPressed, this, [this] {
        Result<std::optional<inventory::Borrower>> found = inventory::borrowerByCode(m_data, m_partyCode->text());
        if (!found) return showError(found.error());
        if (!*found) return takeBorrower(QString(), QString(), false);
        takeBorrower((*found)->code, (*found)->name, false);
    });

    // the lines go out of the login's location only
    m_lineLocations->clear();
    // The location list and the grid's "locations" property both hold the single login location.
    m_lineLocations->addItem(loginState().LoginLocation);
    m_lineLocations->setCurrentIndex(0);
    lineGrid()->setProperty("locations", QStringList{loginState().LoginLocation});
    lineGrid()->setColumnHidden(G::Free10, true);
    m_barcodeBox->hide();
    // The barcode label is found by its caption among all child labels and hidden with the barcode
    // box.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == QStringLiteral("条码扫描处")) label->hide();
    button(QStringLiteral("ToolButton2"))->hide();
    setToolbarHints(*this, kHints);
    // a reversal ends the window's work on that document
    connect(button(QStringLiteral("TBO88C")), &QToolButton::clicked, this, [this] {
        if (m_stateBox->text() == QStringLiteral("未审核") && !currentNumber().isEmpty()) close();
    });
}

// Searches borrowers by the typed name. An error is shown. No match goes to the same refusal as an
// unknown code, and exactly one match is taken with the reminder. Several matches open a modal
// list. For example, three matches give three rows of "code  name  address  phone", with row 0
// preselected.
void Tfrm_spjcgh_new::chooseBorrower()
{
    Result<QList<inventory::Borrower>> found = inventory::findBorrowers(m_data, m_partyName->text());
    if (!found) return showError(found.error());
    if (found->isEmpty()) return takeBorrower(QString(), QString(), false);
    if (found->size() == 1) return takeBorrower(found->first().code, found->first().name, true);
    // several: the list (Panel2) chooses one
    QDialog list(this);
    list.setObjectName(QStringLiteral("Panel2"));
    list.setWindowTitle(QStringLiteral("借货人"));
    auto *layout = new QVBoxLayout(&list);
    auto *rows = new QListWidget(&list);
    rows->setObjectName(QStringLiteral("DBGrid1"));
    for (const inventory::Borrower &b : *found)
        rows->addItem(QStringLiteral("%1  %2  %3  %4").arg(b.code, b.name, b.address, b.phone));
    rows->setCurrentRow(0);
    layout->addWidget(rows);
    // Activating a row accepts the list; closing the list any other way is treated as a cancel.
    connect(rows, &QListWidget::itemActivated, &list, &QDialog::accept);
    // On cancel, or with no current row, the boxes keep what was typed. Rows were added in the
    // order of found, so the row index picks the matching borrower.
    if (list.exec() != QDialog::Accepted || rows->currentRow() < 0) return;
    const inventory::Borrower &chosen = found->at(rows->currentRow());
    takeBorrower(chosen.code, chosen.name, true);
}

void Tfrm_spjcgh_new::takeBorrower(const QString &code, const QString &name, bool remind)
{
    // An empty code means no borrower matched. Both boxes are cleared and focus goes back to the
    // name for retyping.
    if (code.isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("没有此借货人资料!"));
        m_partyName->clear();
        m_partyCode->clear();
        m_partyName->setFocus();
        return;
    }
    m_partyName->setText(name);
    m_partyCode->setText(code);
    if (remind && m_owedHint->isChecked()) remindOwedGoods(code);
}

// Errors from the open-loan query are dropped without a prompt. With no open loans the operator is
// told so. Otherwise, after a yes, the current document is abandoned and paging switches to this
// borrower's open loan numbers.
void Tfrm_spjcgh_new::remindOwedGoods(const QString &code)
{
    Result<QStringList> owed = inventory::openLoanNumbers(m_data, code);
    if (!owed) return; // the reminder passes its errors over
    if (owed->isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("此人没有欠货!"));
        return;
    }
    if (!prompts().question(QStringLiteral("借货管理"),
                            QStringLiteral("此借货人已经有借出货物,并且没有归还,您是否要查看什么货物没有归还？")))
        return;
    AbandonDocument();
    // Set before the refresh. While it is non-empty, pagingNumbers returns this borrower's open
    // loans instead of all unapproved documents.
    m_owedBorrower = code;
    refreshNumbers();
    LoadDocument(1);
}

Result<QStringList> Tfrm_spjcgh_new::pagingNumbers()
{
    // Empty m_owedBorrower gives every unapproved document of this kind. It is set by
    // remindOwedGoods and cleared only by openLookup.
    if (m_owedBorrower.isEmpty()) return m_actions.unapprovedNumbers(m_kind);
    return inventory::openLoanNumbers(m_data, m_owedBorrower);
}

void Tfrm_spjcgh_new::addBorrower()
{
    // Needs the 增加借货人信息 right. The borrower editor is opened by its registered name, and a prompt
    // is shown when it cannot be opened.
    if (!checkRight(m_data, QStringLiteral("增加借货人信息"))) return;
    if (!openRegisteredWindow(QStringLiteral("Tfrm_jhrzlgl"), this, m_data))
        prompts().information(promptTitle(), QStringLiteral("借货人资料管理窗口不可用"));
}

void Tfrm_spjcgh_new::showHeadExtras(const DocumentHead &head)
{
    // any kind but "借出" shows as "归还"
    m_accountBox->setCurrentText(head.account.trimmed() == QStringLiteral("借出") ? QStringLiteral("借出")
                                                                                  : QStringLiteral("归还"));
    m_summaryBox->setCurrentText(head.summary);
    m_remarkBox->setCurrentText(head.remark);
}

void Tfrm_spjcgh_new::readHeadExtras(DocumentHead &head) const
{
    head.summary = m_summaryBox->currentText().trimmed();
    // Index -1 saves an empty account. When the document is shown again, showHeadExtras displays
    // that empty account as 归还.
    head.account = m_accountBox->currentIndex() < 0 ? QString() : m_accountBox->currentText();
}

void Tfrm_spjcgh_new::openLookup()
{
    // The owed-loans paging is dropped and the numbers refreshed before the lookup opens. This
    // window is passed to the lookup as the entry form for hand-over.
    m_owedBorrower.clear(); // a hand-over from the lookup replaces the borrower's list
    refreshNumbers();
    Tfrm_spjcgh_new_locate lookup(m_data, m_actions, TDocumentLookupForm::Mode::Full, this, this);
    // Runs the lookup's BitBtn1Click before the dialog is shown modally.
    lookup.BitBtn1Click();
    lookup.exec();
}

void Tfrm_spjcgh_new::printDocument()
{
    // Both borrower boxes must be non-blank after trimming, or nothing is printed.
    if (m_partyCode->text().trimmed().isEmpty() || m_partyName->text().trimmed().isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("对不起你借货人资料没有正确输入，不能打印!"));
        return;
    }
    Result<ReportDataSet> rows = inventory::lendingPrintDataSet(m_data, currentNumber());
    if (!rows) return showError(rows.error());
    // The trimmed borrower name and the return period chosen in 归还日期 go into the report header.
    Result<Report> report = inventory::stockDocumentReport(m_data, *rows, QStringLiteral("商品借出归还信息报表"),
                                                           m_partyName->text().trimmed(), m_remarkBox->currentText());
    if (!report) return showError(report.error());
    ShowReportFile(report.value(), inventory::lendingTemplate(), this);
}
