#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

namespace masterdata {

// A member's details as the member window's boxes hold them. The balances are not part of it: only the
// top-up, the points dialogs, the till and receipts change them.
struct TMember {
    QString code;         // 快捷码
    QString name;         // 持卡人姓名
    QString idNumber;     // 身份证号
    QString phone;        // 电话
    QString birthday;     // 手提电话
    QString cardNumber;   // 卡号
    QString address;      // 持卡人通信地址
    QString grade;        // 会员等级
    QString discountType; // 会员售价
    QString sex;          // 性别
};

enum class MemberSaveKind { Insert, Update };

QString memberMissingDataMessage();   // "请你确保带 [*] 的资料不为空!"
QString memberDuplicateCardMessage(); // "卡号有相同的，请重输入卡号!"
QString memberDuplicateCodeMessage(); // "快捷码有相同的，请重输入快捷码!"

// Which save the entry makes: a new member when `editedCard` is empty, otherwise a change of the member holding
// that card. Fails on missing required data, an unknown discount type or sex, a 快捷码 or card number that
// another member holds, or a changed member that no longer exists.
Result<MemberSaveKind> checkMemberSave(const Tdata &data, const TMember &member, const QString &editedCard);
// The writes are refused unless the operator exists and holds "会员资料管理".
// Adds the member with points and stored value 0, with its log row, in one transaction (checks again inside).
Result<void> insertMember(Tdata &data, const OperatorContext &by, const TMember &member);
// Changes the details of the member holding `editedCard`; its card number, points and stored value stay.
Result<void> updateMember(Tdata &data, const OperatorContext &by, const TMember &member, const QString &editedCard);
// Deletes the member holding the card and its points history in one transaction (no log row, as before).
Result<void> deleteMember(Tdata &data, const OperatorContext &by, const QString &cardNumber);

} // namespace masterdata
