/*
 * Runs the member list window: a list editor over MemberListModel whose boxes and sex and
 * discount-type choices become a TMember for the save, update and delete logic. Choosing a row
 * fills the boxes and records its card in m_editedCard, and newEntry clears it again; that card
 * goes to checkMemberSave and updateMember. After each save or delete the list is reloaded or
 * searched, and any load error is shown through showListResult.
 */
#include "masterdata/windows/MemberForm.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/text/Money.h"
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/MemberListModel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace masterdata {

namespace {
const QString kBalance = QStringLiteral("购物目的"); // the column that holds the stored value
// The discount-type column; the hidden box Edit11 holds it, and m_typeBox copies its text there.
const QString kDiscountType = QStringLiteral("会员售价");

ListEditorSpec memberSpec()
{
    using A = ListAction;
    ListEditorSpec spec{QStringLiteral("frm_hyxx"), QStringLiteral("会员信息管理"), QStringLiteral("DBGrid1"), {}, {}};
    spec.buttons = {{QStringLiteral("SpeedButton1"), QStringLiteral("关闭"), A::Close},
                    {QStringLiteral("SpeedButton7"), QStringLiteral("开始"), A::New, QStringLiteral("新增会员")},
                    {QStringLiteral("SpeedButton5"), QStringLiteral("保存"), A::Save},
                    {QStringLiteral("SpeedButton6"), QStringLiteral("删除"), A::Delete},
                    {QStringLiteral("SpeedButton4"), QStringLiteral("查询"), A::Search},
                    {QStringLiteral("ToolButton1"), QStringLiteral("会员卡充值"), A::Custom},
                    {QStringLiteral("ToolButton2"), QStringLiteral("积分兑换"), A::Custom},
                    {QStringLiteral("ToolButton3"), QStringLiteral("积分调整"), A::Custom},
                    {QStringLiteral("ToolButton4"), QStringLiteral("会员积分明细"), A::Custom}};
    // Box order is the order Enter walks them; the hidden last box mirrors the discount-type list.
    const char *const boxes[][3] = {{"Edit1", "快捷码*：", "快捷码"},
                                    {"Edit2", "持卡人姓名*：", "持卡人姓名"},
                                    {"Edit3", "身份证号*：", "身份证号"},
                                    {"Edit4", "电话*：", "电话"},
                                    {"Edit5", "会员生日：", "手提电话"},
                                    {"Edit6", "会员卡号*：", "卡号"},
                                    {"Edit7", "持卡人通信地址：", "持卡人通信地址"},
                                    {"Edit8", "积分：", "邮编"},
                                    {"Edit9", "会员等级：", "会员等级"},
                                    {"Edit10", "会员卡账上余额：", "购物目的"},
                                    {"Edit11", "", "会员售价"}};
    for (const auto &b : boxes) {
        const QString column = QString::fromUtf8(b[2]);
        spec.boxes.append({QString::fromLatin1(b[0]), QString::fromUtf8(b[1]), column});
        // The points (邮编) and stored-value (购物目的) boxes are read-only, so they cannot be typed
        // into here.
        spec.boxes.last().readOnly = column == MemberForm::kPoints || column == kBalance;
    }
    spec.panelName = QStringLiteral("Panel1");
    spec.enterMovesOn = true;
    spec.hiddenColumns = {QStringLiteral("性别")};
    return spec;
}
} // namespace

// Wires the four tool buttons, keeps Save off until newEntry, adds the sex and type choices and
// the hidden discount panel, locks the boxes in mode 0 and loads every member.
MemberForm::MemberForm(Tdata &data, QWidget *parent) : ListEditor(data, memberSpec(), new MemberListModel, parent)
{
    const struct {
        const char *name;
        void (MemberForm::*slot)();
    } tools[] = {{"ToolButton1", &MemberForm::topUpClicked},
                 {"ToolButton2", &MemberForm::redeemPointsClicked},
                 {"ToolButton3", &MemberForm::adjustPointsClicked},
                 {"ToolButton4", &MemberForm::pointsHistoryClicked}};
    // These names must match the ToolButton entries in memberSpec, since button() finds each one
    // by name.
    for (const auto &t : tools)
        connect(button(QString::fromLatin1(t.name)), &QAbstractButton::clicked, this, t.slot);
    // Save stays disabled until newEntry enables it.
    button(ListAction::Save)->setEnabled(false);
    grid()->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    addEntryChoices();
    addAboveList(buildDiscountPanel());
    // Enter walks the boxes: no push button may take it as the default button.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Starts in mode 0, the same state a successful save returns to; newEntry switches to mode 1
    // before it focuses the first box.
    SetFormEditsState(0);
    showListResult(memberList()->loadAll(m_data));
    // no row is chosen until the user chooses one: the list taking the focus leaves the boxes empty
    grid()->view()->setCurrentIndex(QModelIndex());
    setWindowState(Qt::WindowMaximized);
}

MemberListModel *MemberForm::memberList() const
{
    // The constructor passes a MemberListModel to ListEditor as m_list, so this downcast holds.
    return static_cast<MemberListModel *>(m_list);
}

void MemberForm::addEntryChoices()
{
    // The choices go into the same grid as the boxes: labels and combos at row 3, columns 2 to 5,
    // and the discount button at row 4, column 5.
    QWidget *panel = entryLayout()->parentWidget();
    edit(kBalance)->setStyleSheet(QStringLiteral("color: red;"));
    m_sexBox = new QComboBox(panel);
    m_sexBox->setObjectName(QStringLiteral("ComboBox1"));
    m_sexBox->addItems({QStringLiteral("男"), QStringLiteral("女")});
    m_typeBox = new QComboBox(panel);
    m_typeBox->setObjectName(QStringLiteral("ComboBox2"));
    m_typeBox->addItems({QStringLiteral("普通会员折扣"), QStringLiteral("黄金会员折扣")});
    // Picking a discount type copies its text into the hidden 会员售价 box, so the two stay in step.
    connect(m_typeBox, &QComboBox::currentTextChanged, edit(kDiscountType), &QLineEdit::setText);
    auto *discountButton = new QPushButton(QStringLiteral("会员打折设置"), panel);
    discountButton->setObjectName(QStringLiteral("Button2"));
    connect(discountButton, &QPushButton::clicked, this, &MemberForm::discountSettingsClicked);
    QGridLayout *grid = entryLayout();
    grid->addWidget(new QLabel(QStringLiteral("性别*："), panel), 3, 2);
    grid->addWidget(m_sexBox, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("会员打折类型*："), panel), 3, 4);
    grid->addWidget(m_typeBox, 3, 5);
    grid->addWidget(discountButton, 4, 5);
}

void MemberForm::SetFormEditsState(int mode)
{
    ::SetFormEditsState(this, mode);
    // the discount panel keeps its own boxes usable; it fills them when it opens
    ::SetFormEditsState(m_discountPanel, 2);
}

void MemberForm::done(int result)
{
    CloseFormQueries(this);
    QDialog::done(result);
}

void MemberForm::newEntry()
{
    // A new member gets an editable card box and an empty m_editedCard. Setting index -1 changes
    // the current text to empty, which also clears the hidden 会员售价 box through the connection made
    // in addEntryChoices.
    edit(kCard)->setReadOnly(false);
    m_editedCard.clear();
    m_typeBox->setCurrentIndex(-1);
    button(ListAction::Save)->setEnabled(true);
    SetFormEditsState(1);
    firstBox()->setFocus();
}

void MemberForm::rowChosen(int row)
{
    // A row past the end of the list is ignored.
    if (row >= m_list->rowCount()) return;
    fillBoxes(row);
    // Points and stored value are shown with two decimals; for example, 12.5 shows as "12.50".
    for (const QString &amount : {kPoints, kBalance})
        edit(amount)->setText(formatMoney(m_list->valueAt(row, amount).toDouble(), QStringLiteral("0.00")));
    if (firstBox()->isEnabled()) firstBox()->setFocus();
    // A discount type that is not in the list leaves m_typeBox as it was, and any sex other than 男
    // shows as 女.
    const int type = m_typeBox->findText(rowText(row, kDiscountType));
    if (type >= 0) m_typeBox->setCurrentIndex(type);
    m_sexBox->setCurrentIndex(rowText(row, QStringLiteral("性别")) == QStringLiteral("男") ? 0 : 1);
    // a clicked member keeps its card number
    edit(kCard)->setReadOnly(true);
    // Passed to checkMemberSave and updateMember on save to name the member being changed.
    m_editedCard = rowText(row, kCard);
}

TMember MemberForm::enteredMember() const
{
    const auto text = [this](const char *column) { return boxText(QString::fromUtf8(column)); };
    // The order of these values must match the fields of TMember; the last two come from the combo
    // boxes, not from the edit boxes.
    return {text("快捷码"),           text("持卡人姓名"),     text("身份证号"),       text("电话"),
            text("手提电话"),         text("卡号"),           text("持卡人通信地址"), text("会员等级"),
            m_typeBox->currentText(), m_sexBox->currentText()};
}

void MemberForm::saveEntry()
{
    // Empty points and balance boxes are set to "0" before the check.
    for (const QString &amount : {kPoints, kBalance})
        if (boxText(amount).trimmed().isEmpty()) edit(amount)->setText(QStringLiteral("0"));
    const TMember member = enteredMember();
    // checkMemberSave both validates the entry and says whether it is an insert or an update,
    // given m_editedCard.
    const Result<MemberSaveKind> kind = checkMemberSave(m_data, member, m_editedCard);
    if (!kind) {
        prompts().warning(promptTitle(), kind.error().message);
        // If the boxes are locked, newEntry unlocks them, which also clears m_editedCard and the
        // discount type; focus then goes to the discount-type box.
        if (kind.error().kind == ErrorKind::Invalid) { // required data missing
            if (!firstBox()->isEnabled()) newEntry();
            m_typeBox->setFocus();
        }
        return;
    }
    // An insert asks first and then reloads the list filtered by the new member's name; an update
    // reloads the whole list and starts a fresh entry.
    if (*kind == MemberSaveKind::Insert) {
        if (!prompts().question(systemTitle(), QStringLiteral("是否保存此会员？"))) return;
        if (const Result<void> saved = insertMember(m_data, signedInOperator(), member); !saved)
            return showError(saved.error());
        prompts().information(promptTitle(), QStringLiteral("保存成功！"));
        SetFormEditsState(0);
        showListResult(memberList()->loadByName(m_data, member.name));
        return;
    }
    if (const Result<void> saved = updateMember(m_data, signedInOperator(), member, m_editedCard); !saved)
        return showError(saved.error());
    prompts().information(promptTitle(), QStringLiteral("修改成功！"));
    SetFormEditsState(0);
    newEntry();
    showListResult(memberList()->reload(m_data));
}

void MemberForm::searchList()
{
    QStringList terms; // one per searched list column, in the list's order
    // Only the first boxTexts().size() list columns are searched, and each term is read from the
    // box of that column's name, so those leading list columns must have matching boxes.
    for (const QString &column : MemberListModel::columns().mid(0, boxTexts().size()))
        terms << boxText(column);
    showListResult(memberList()->search(m_data, terms));
}

void MemberForm::deleteEntry()
{
    // The row is taken before the confirmation, and the no-row warning comes only after the user
    // agrees to delete.
    const int row = currentMemberRow();
    if (!prompts().questionDefaultNo(QStringLiteral("进销存软件"), QStringLiteral("删除当前选择的会员资料吗？")))
        return;
    if (row < 0) return prompts().warning(promptTitle(), QStringLiteral("当前无资料可删除！"));
    // A card that still holds stored value or points is named with them and asked about once more.
    const double balance = m_list->valueAt(row, kBalance).toDouble();
    const double points = m_list->valueAt(row, kPoints).toDouble();
    // Either amount being nonzero is enough; for example, balance 0 with points 15 still brings
    // the second question.
    if ((balance != 0 || points != 0) &&
        !prompts().questionDefaultNo(QStringLiteral("进销存软件"),
                                     QStringLiteral("该会员卡上还有余额 %1 元、积分 %2，确定删除吗？")
                                         .arg(formatMoney(balance, QStringLiteral("0.00")), numberText(points))))
        return;
    // The member is deleted by the row's trimmed card number.
    if (const Result<void> saved = deleteMember(m_data, signedInOperator(), rowText(row, kCard)); !saved)
        return showError(saved.error());
    prompts().information(promptTitle(), QStringLiteral("删除成功！"));
    showListResult(memberList()->reload(m_data));
}

int MemberForm::currentMemberRow() const
{
    // like a freshly opened list, the first row counts as current until another is chosen
    if (currentRow() >= 0) return currentRow();
    return m_list->rowCount() > 0 ? 0 : -1;
}

QString MemberForm::rowText(int row, const QString &column) const
{
    // Trimmed so that the 男 check and findText ignore surrounding spaces.
    return m_list->valueAt(row, column).toString().trimmed();
}

void MemberForm::showListResult(const Result<void> &loaded)
{
    // Only failures are reported; a successful load shows nothing.
    if (!loaded) showError(loaded.error());
}

} // namespace masterdata
