// Hand-built: the discount panel, the sex and discount-type lists and the points dialogs go beyond the list editor.
#pragma once

#include "masterdata/logic/MemberSave.h"

#include <QDialog>
#include <QHash>
#include <QList>

class DataGrid;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class Tdata;

namespace masterdata {

class MemberListModel;

// The member window (caption "会员信息管理"): members, the member discounts and the points and top-up dialogs.
class Tfrm_hyxx : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_hyxx(Tdata &data, QWidget *parent = nullptr);

    MemberListModel *memberList() const { return m_list; }
    void done(int result) override; // closes the lists, as every window does on closing

  private:
    void buildWindow();
    QWidget *buildEntryPanel();
    QWidget *buildDiscountPanel();
    void SpeedButton7Click(); // 开始
    void DBGrid1CellClick(int row);
    void SpeedButton5Click(); // 保存
    void SpeedButton4Click(); // 查询
    void SpeedButton6Click(); // 删除
    void Button2Click();      // 会员打折设置
    void Button3Click();      // 确定 of the discount panel
    void ToolButton1Click();  // 会员卡充值
    void ToolButton2Click();  // 积分兑换
    void ToolButton3Click();  // 积分调整
    void ToolButton4Click();  // 会员积分明细
    void SetFormEditsState(int mode);
    TMember enteredMember() const;
    bool mayChangePoints(const QString &refusal);
    int currentMemberRow() const;
    QString rowText(int row, const QString &column) const;
    void showListResult(const Result<void> &loaded);

    Tdata &m_data;
    MemberListModel *m_list;
    DataGrid *m_grid = nullptr;
    QLineEdit *box(const QString &column) const;

    QHash<QString, QLineEdit *> m_boxes; // the entry boxes by the list column they show and save
    QList<QLineEdit *> m_boxOrder;       // Edit1 … Edit11
    QComboBox *m_sexBox = nullptr;
    QComboBox *m_typeBox = nullptr;
    QWidget *m_discountPanel = nullptr;
    QLineEdit *m_goldBox = nullptr;
    QLineEdit *m_normalBox = nullptr;
    QAbstractButton *m_saveButton = nullptr;
    QString m_editedCard; // the clicked member's card; empty while a new member is entered
};

} // namespace masterdata
