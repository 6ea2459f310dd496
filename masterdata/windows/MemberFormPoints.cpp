/*
 * Builds the member window's discount panel and opens the top-up, points and history dialogs for
 * the current member. The panel stays hidden until 会员打折设置 passes the right check and loads the
 * stored discounts into its two boxes; 确定 writes them back and hides it again. The two points
 * dialogs share one template that checks the same right, hands the dialog the member's name,
 * points and card, and afterwards starts a new entry and searches the list again.
 */
#include "masterdata/windows/MemberForm.h"

#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/MemberDiscounts.h"
#include "masterdata/logic/MemberListModel.h"
#include "masterdata/windows/MemberDialogParts.h"
#include "masterdata/windows/MemberTopUpDialog.h"
#include "masterdata/windows/PointsAdjustmentDialog.h"
#include "masterdata/windows/PointsHistoryLookup.h"
#include "masterdata/windows/PointsRedemptionDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The member window's discount panel and the top-up and points dialogs it opens for the current member.
namespace masterdata {

namespace {
// One right name guards both the discount settings and the points changes.
const QString kPointsRight = QStringLiteral("会员折扣设置");
}

QWidget *MemberForm::buildDiscountPanel()
{
    m_discountPanel = new QWidget(this);
    m_discountPanel->setObjectName(QStringLiteral("Panel2"));
    auto *row = new QHBoxLayout(m_discountPanel);
    // One validator, owned by the form, is shared by both discount boxes.
    QValidator *numbers = masterdata::plainNumberValidator(this);
    m_goldBox = new QLineEdit(m_discountPanel);
    m_goldBox->setObjectName(QStringLiteral("Edit12"));
    m_normalBox = new QLineEdit(m_discountPanel);
    m_normalBox->setObjectName(QStringLiteral("Edit13"));
    auto *ok = new QPushButton(QStringLiteral("确定"), m_discountPanel);
    ok->setObjectName(QStringLiteral("Button3"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), m_discountPanel);
    cancel->setObjectName(QStringLiteral("Button4"));
    for (QLineEdit *box : {m_goldBox, m_normalBox})
        box->setValidator(numbers);
    row->addWidget(new QLabel(QStringLiteral("黄金会员折扣："), m_discountPanel));
    row->addWidget(m_goldBox);
    row->addWidget(new QLabel(QStringLiteral("折"), m_discountPanel));
    row->addWidget(new QLabel(QStringLiteral("普通会员折扣："), m_discountPanel));
    row->addWidget(m_normalBox);
    row->addWidget(new QLabel(QStringLiteral("折"), m_discountPanel));
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    connect(ok, &QPushButton::clicked, this, &MemberForm::discountsConfirmed);
    connect(cancel, &QPushButton::clicked, m_discountPanel, &QWidget::hide);
    m_discountPanel->hide();
    return m_discountPanel;
}

void MemberForm::discountSettingsClicked()
{
    // Without the right, nothing loads and the panel stays hidden.
    if (!checkRight(m_data, kPointsRight)) return;
    const Result<MemberDiscountTexts> discounts = loadMemberDiscounts(m_data);
    if (!discounts) return showError(discounts.error());
    m_goldBox->setText(discounts->gold);
    m_normalBox->setText(discounts->normal);
    m_discountPanel->show();
}

void MemberForm::discountsConfirmed()
{
    // Both texts go to replaceMemberDiscounts as typed; on failure the panel stays open with them.
    if (const Result<void> saved =
            replaceMemberDiscounts(m_data, signedInOperator(), m_goldBox->text(), m_normalBox->text());
        !saved)
        return showError(saved.error());
    prompts().information(promptTitle(), QStringLiteral("设置成功!"));
    m_discountPanel->hide();
}

bool MemberForm::mayChangePoints(const QString &refusal)
{
    return checkRight(m_data, kPointsRight, refusal);
}

void MemberForm::topUpClicked()
{
    const int row = currentMemberRow();
    // With no rows at all nothing happens: no warning is shown, and unlike the points dialogs
    // there is no right check.
    if (row < 0) return;
    MemberTopUpDialog topUp(m_data, this);
    topUp.setMember(rowText(row, QStringLiteral("持卡人姓名")), rowText(row, QStringLiteral("卡号")),
                    m_list->valueAt(row, QStringLiteral("邮编")).toDouble(),
                    m_list->valueAt(row, QStringLiteral("购物目的")).toDouble());
    topUp.exec();
    // The whole list is reloaded after the dialog, whatever exec returned, so a new balance shows.
    showListResult(memberList()->loadAll(m_data));
}

// The points dialogs, for the current member, after the right; the list is searched again afterwards.
template <typename Dialog> void MemberForm::openPointsDialog(QString Dialog::*card)
{
    if (!mayChangePoints(QStringLiteral("对不起,当前账号没有权限操作本功能!"))) return;
    const int row = currentMemberRow();
    if (row < 0) return prompts().warning(promptTitle(), QStringLiteral("请选择会员!"));
    Dialog dialog(m_data, this);
    dialog.setMember(rowText(row, QStringLiteral("持卡人姓名")), m_list->valueAt(row, kPoints).toDouble());
    // The card is set through the given member pointer because each dialog names its card field
    // differently.
    dialog.*card = rowText(row, kCard);
    dialog.exec();
    // Runs whether the dialog was accepted or not.
    newEntry();
    searchList();
}

void MemberForm::redeemPointsClicked()
{
    openPointsDialog(&PointsRedemptionDialog::RedeemCardNo);
}

void MemberForm::adjustPointsClicked()
{
    openPointsDialog(&PointsAdjustmentDialog::AdjustCardNo);
}

void MemberForm::pointsHistoryClicked()
{
    // The history lookup needs no right check and no chosen member.
    PointsHistoryLookup history(m_data, this);
    history.exec();
}

} // namespace masterdata
