/*
 * Runs the lending window on the menu order window's shape. borrowerLineServices strips the
 * customer search and picker from the stock line services, and the constructor passes lending
 * texts, the lending report and its template. buildLendingHead then adds 管理性质, 归还日期, 备注, the
 * add-borrower button and 欠货提示. Enter in the name or code box reaches takeBorrower, which may call
 * remindOwedGoods. That sets m_owedBorrower, so pagingNumbers walks that borrower's open loans
 * until openLookup clears it. 管理性质 is stored in head.account and 备注 in head.summary.
 */
#include "sales/windows/LendingForm.h"

#include "sales/windows/LendingLookup.h"

#include "inventory/logic/Lending.h"
#include "inventory/logic/StockDocumentPrint.h"
#include "inventory/windows/StockLineServices.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "printing/windows/ShowReportFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

namespace {
// The party here is a borrower: no customer list under the box, no customer picker.
DocumentLineServices borrowerLineServices(Tdata &data)
{
    DocumentLineServices services = stockLineServices(data, true);
    // Nulled so the line grid offers neither a customer list nor a customer picker for the
    // borrower.
    services.searchParties = nullptr;
    services.pickParty = nullptr;
    return services;
}
} // namespace

LendingForm::LendingForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : CustomerOrderMenuForm(data, actions,
                            Shape{documentKind(TDocumentKind::dkLendReturn), borrowerLineServices(data),
                                  [] {
                                      EntryTexts t = orderTexts();
                                      t.caption = QStringLiteral("商品借出归还管理");
                                      t.lookupCaption = QStringLiteral("查询");
                                      t.closeQuestion = QStringLiteral("您现正在录入商品借出归还单,要退出吗？");
                                      t.partyPrompt.clear();
                                      t.partyNameCaption = QStringLiteral("借货人名");
                                      t.partyCodeCaption = QStringLiteral("借货人编号");
                                      t.orderCaption = QStringLiteral("发票号");
                                      // The titles list is indexed one below the grid's column
                                      // numbers, so the Amount column's title sits at Amount - 1.
                                      t.lineTitles[DocumentLineGrid::Amount - 1] = QStringLiteral("实借金额");
                                      return t;
                                  }(),
                                  QStringLiteral("商品借出归还信息报表"), inventory::lendingTemplate(),
                                  QStringLiteral("借货人查询")},
                            parent)
{
    setObjectName(QStringLiteral("frm_spjcgh_new"));
    setOrderBoxTyped(); // 发票号 is typed here
    hideHeadBox(HeadBox::Invoice);
    buildLendingHead();
    delete findChild<QPushButton *>(QStringLiteral("BitBtn1")); // the customer picker's "..." has nothing to pick
    connect(partyNameBox(), &QLineEdit::returnPressed, this, &LendingForm::chooseBorrower);
    // Enter in the code box looks the borrower up by exact code. No match goes to takeBorrower
    // with an empty code, which reports the missing borrower and clears both boxes. A match is
    // taken with remind false, so no owed-goods reminder follows.
    connect(partyCodeBox(), &QLineEdit::returnPressed, this, [this] {
        Result<std::optional<inventory::Borrower>> found = inventory::borrowerByCode(this->data(), partyCode());
        if (!found) return showError(found.error());
        if (!*found) return takeBorrower(QString(), QString(), false);
        takeBorrower((*found)->code, (*found)->name, false);
    });
    dollarActsAsEnter(partyCodeBox());
}

void LendingForm::afterNewStarted()
{
    CustomerOrderMenuForm::afterNewStarted();
    // Enabled after the base class's own start step, so this setting is the one that remains in
    // effect.
    partyCodeBox()->setEnabled(true);
}

void LendingForm::afterEditStarted()
{
    CustomerOrderMenuForm::afterEditStarted();
    partyCodeBox()->setEnabled(true);
}

void LendingForm::buildLendingHead()
{
    QWidget *panel = headPanel();
    partyNameBox()->setToolTip(QStringLiteral("按回车键选择借货人"));
    accountBox()->show();
    accountBox()->addItems({QStringLiteral("借出"), QStringLiteral("归还")});
    // No kind is preselected. An untouched new document therefore saves an empty account (see
    // readHeadExtras).
    accountBox()->setCurrentIndex(-1);
    placeHeadBox(QStringLiteral("管理性质"), accountBox(), 2, 0);
    remarkBox()->show();
    // Ten promise periods, from one to ten days, fill the shared remark box that serves as 归还日期.
    for (const char *period :
         {"一天内", "二天内", "三天内", "四天内", "五天内", "六天内", "七天内", "八天内", "九天内", "十天内"})
        remarkBox()->addItem(QString::fromUtf8(period));
    remarkBox()->setCurrentIndex(-1);
    placeHeadBox(QStringLiteral("归还日期"), remarkBox(), 2, 1);
    m_noteBox = new QComboBox(panel);
    m_noteBox->setObjectName(QStringLiteral("ComboBox6"));
    // Editable, so a free note can be saved besides the three offered ones.
    m_noteBox->setEditable(true);
    m_noteBox->addItems({QStringLiteral("已经丢失"), QStringLiteral("已经损坏"), QStringLiteral("其它")});
    m_noteBox->setCurrentIndex(-1);
    placeHeadBox(QStringLiteral("备注"), m_noteBox, 2, 2);
    auto *add = new QPushButton(QStringLiteral("增加借货人"), panel);
    add->setObjectName(QStringLiteral("SBO4BC_a1"));
    add->setToolTip(QStringLiteral("新增加借货人资料"));
    m_owedHint = new QCheckBox(QStringLiteral("欠货提示"), panel);
    m_owedHint->setObjectName(QStringLiteral("CheckBox1"));
    m_owedHint->setToolTip(QStringLiteral("提示现在借货人有没有归还货物"));
    // Ticked by default, so choosing a borrower by name offers the reminder unless the user
    // unticks it.
    m_owedHint->setChecked(true);
    placeHeadBox(QString(), add, 3, 0);
    placeHeadBox(QString(), m_owedHint, 3, 1);
    connect(add, &QPushButton::clicked, this, &LendingForm::addBorrower);
}

void LendingForm::chooseBorrower()
{
    // A lookup error is shown and nothing is taken. No match reports the missing borrower, and
    // exactly one match is taken with the reminder.
    Result<QList<inventory::Borrower>> found = inventory::findBorrowers(data(), partyName());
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
    // Row 0 is preselected, so activating without moving takes the first borrower. Closing the
    // dialog any other way takes nobody.
    rows->setCurrentRow(0);
    layout->addWidget(rows);
    connect(rows, &QListWidget::itemActivated, &list, &QDialog::accept);
    if (list.exec() != QDialog::Accepted || rows->currentRow() < 0) return;
    const inventory::Borrower &chosen = found->at(rows->currentRow());
    takeBorrower(chosen.code, chosen.name, true);
}

std::optional<GridParty> LendingForm::partyNamed(const QString &name)
{
    // Borrowers matching the name are turned into grid parties, and onePartyNamed picks among
    // them. A lookup error is shown and yields no party.
    Result<QList<inventory::Borrower>> found = inventory::findBorrowers(data(), name);
    if (!found) {
        showError(found.error());
        return std::nullopt;
    }
    QList<GridParty> parties;
    for (const inventory::Borrower &b : *found)
        parties << GridParty{b.code, b.name};
    return onePartyNamed(parties, name);
}

void LendingForm::takeBorrower(const QString &code, const QString &name, bool remind)
{
    // An empty code means no borrower was found; the boxes are cleared and focus returns to the
    // name.
    if (code.isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("没有此借货人资料!"));
        partyNameBox()->clear();
        partyCodeBox()->clear();
        partyNameBox()->setFocus();
        return;
    }
    partyNameBox()->setText(name);
    partyCodeBox()->setText(code);
    // Only a name choice asks for the reminder, and only while 欠货提示 is ticked.
    if (remind && m_owedHint->isChecked()) remindOwedGoods(code);
}

void LendingForm::remindOwedGoods(const QString &code)
{
    Result<QStringList> owed = inventory::openLoanNumbers(data(), code);
    if (!owed) return; // the reminder passes its errors over
    if (owed->isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("此人没有欠货!"));
        return;
    }
    if (!prompts().question(QStringLiteral("借货管理"),
                            QStringLiteral("此借货人已经有借出货物,并且没有归还,您是否要查看什么货物没有归还？")))
        return;
    // The current document is abandoned first. m_owedBorrower is then set so that refreshNumbers
    // asks pagingNumbers for this borrower's open loans, and LoadDocument(1) loads from that
    // refreshed list.
    AbandonDocument();
    m_owedBorrower = code;
    refreshNumbers();
    LoadDocument(1);
}

Result<QStringList> LendingForm::pagingNumbers()
{
    // With no borrower chosen, paging walks every unapproved document of the lending kind.
    if (m_owedBorrower.isEmpty()) return documentActions().unapprovedNumbers(kind());
    return inventory::openLoanNumbers(data(), m_owedBorrower);
}

void LendingForm::addBorrower()
{
    // The right is checked before the borrower window is opened. A window that is not registered
    // gets a message instead.
    if (!checkRight(data(), QStringLiteral("增加借货人信息"))) return;
    if (!openRegisteredWindow(QStringLiteral("Tfrm_jhrzlgl"), this, data()))
        prompts().information(promptTitle(), QStringLiteral("借货人资料管理窗口不可用"));
}

void LendingForm::showHeadExtras(const DocumentHead &head)
{
    CustomerOrderMenuForm::showHeadExtras(head);
    // any kind but "借出" shows as "归还"
    accountBox()->setCurrentText(head.account.trimmed() == QStringLiteral("借出") ? QStringLiteral("借出")
                                                                                  : QStringLiteral("归还"));
    // The note box shows head.summary, where readHeadExtras stores 备注. An empty account, for
    // example, shows as 归还.
    m_noteBox->setCurrentText(head.summary);
}

void LendingForm::readHeadExtras(DocumentHead &head) const
{
    CustomerOrderMenuForm::readHeadExtras(head);
    head.summary = m_noteBox->currentText().trimmed();
    // With no kind chosen the account is saved empty, and on reload it shows as 归还.
    head.account = accountBox()->currentIndex() < 0 ? QString() : accountBox()->currentText();
}

void LendingForm::clearHeadExtras()
{
    // 管理性质, 备注 and the promised 归还日期 carry over to the next document
    const QString period = remarkBox()->currentText();
    // The period is read before the base clear and put back after it, so the clearing cannot lose
    // it.
    CustomerOrderMenuForm::clearHeadExtras();
    remarkBox()->setCurrentText(period);
}

void LendingForm::openLookup()
{
    m_owedBorrower.clear(); // a hand-over from the lookup replaces the borrower's list
    refreshNumbers();
    // The lookup queries at once and runs modally. Its entry form is this window, so a hand-over
    // loads here.
    LendingLookup lookup(data(), documentActions(), this, this);
    lookup.queryClicked();
    lookup.exec();
}

void LendingForm::printDocument()
{
    // Both the borrower's code and name must be present before anything is printed.
    if (partyCode().trimmed().isEmpty() || partyName().trimmed().isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("对不起你借货人资料没有正确输入，不能打印!"));
        return;
    }
    // The report takes the current number, the borrower's name and the chosen return period as the
    // remark.
    Result<Report> report = inventory::lendingReport(data(), currentNumber(), partyName(), remarkBox()->currentText());
    if (!report) return showError(report.error());
    ShowReportFile(report.value(), inventory::lendingTemplate(), this);
}

} // namespace sales
