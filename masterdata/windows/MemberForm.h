#pragma once

#include "masterdata/logic/MemberSave.h"

#include "foundation/windows/lists/ListEditor.h"

class QComboBox;
class QLineEdit;

namespace masterdata {

class MemberListModel;

// The member window (caption "会员信息管理"): members, the member discounts and the points and top-up dialogs.
// Form: Tfrm_hyxx
class MemberForm : public ListEditor {
    Q_OBJECT
  public:
    explicit MemberForm(Tdata &data, QWidget *parent = nullptr);

    MemberListModel *memberList() const;
    // The list columns that hold the points and the card number.
    static inline const QString kPoints = QStringLiteral("邮编");
    static inline const QString kCard = QStringLiteral("卡号");
    void done(int result) override; // closes the lists, as every window does on closing

  protected:
    void newEntry() override; // 开始
    void rowChosen(int row) override;
    void saveEntry() override;   // 保存
    void searchList() override;  // 查询
    void deleteEntry() override; // 删除

  private:
    void addEntryChoices();
    QWidget *buildDiscountPanel();
    void discountSettingsClicked(); // 会员打折设置
    void discountsConfirmed();      // 确定 of the discount panel
    void topUpClicked();            // 会员卡充值
    void redeemPointsClicked();     // 积分兑换
    void adjustPointsClicked();     // 积分调整
    void pointsHistoryClicked();    // 会员积分明细
    template <typename Dialog> void openPointsDialog(QString Dialog::*card);
    void SetFormEditsState(int mode);
    TMember enteredMember() const;
    bool mayChangePoints(const QString &refusal);
    int currentMemberRow() const;
    QString rowText(int row, const QString &column) const;
    void showListResult(const Result<void> &loaded);

    QComboBox *m_sexBox = nullptr;
    QComboBox *m_typeBox = nullptr;
    QWidget *m_discountPanel = nullptr;
    QLineEdit *m_goldBox = nullptr;
    QLineEdit *m_normalBox = nullptr;
    QString m_editedCard; // the clicked member's card; empty while a new member is entered
};

} // namespace masterdata
