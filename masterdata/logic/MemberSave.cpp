/*
 * Validates and writes the rows of the 会员 table. checkMemberSave only runs the checks, while
 * insertMember, updateMember and deleteMember each check the operator's right, trim their input,
 * open a TransactionScope and only then read and write. Insert and update repeat the checks inside
 * their transaction and write an operator log row before the member row, so both are committed by
 * the same commit. Every early return skips that commit, and each database failure after the right
 * check is wrapped by failed with the action's own failure text.
 */
#include "masterdata/logic/MemberSave.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QStringList>

namespace masterdata {

namespace {

// The braces fill TMember by position, so they must follow the struct's field order; reordering
// TMember's fields without changing this line would swap values between fields.
TMember trimmed(const TMember &m)
{
    return {m.code.trimmed(),         m.name.trimmed(),       m.idNumber.trimmed(), m.phone.trimmed(),
            m.birthday.trimmed(),     m.cardNumber.trimmed(), m.address.trimmed(),  m.grade.trimmed(),
            m.discountType.trimmed(), m.sex.trimmed()};
}

// A query failure comes back as an error rather than as false. A valid value counts as a found
// row, and an invalid one as no row.
Result<bool> exists(const Tdata &data, const QString &sql, const QVariantList &values)
{
    Result<QVariant> found = data.scalar(sql, values);
    if (!found) return found.error();
    return found->isValid();
}

// Expects m and editedCard already trimmed. The cheap field checks run before any query. An empty
// editedCard means a new member, which must not share either 快捷码 or 卡号 with any row.
Result<MemberSaveKind> checkTrimmed(const Tdata &data, const TMember &m, const QString &editedCard)
{
    // Only 手提电话 (birthday), address and grade may stay empty; any of these seven fields left empty
    // gives the missing-data message.
    for (const QString *required : {&m.code, &m.name, &m.phone, &m.sex, &m.idNumber, &m.cardNumber, &m.discountType})
        if (required->isEmpty()) return makeError(memberMissingDataMessage(), {}, ErrorKind::Invalid);
    if (m.discountType != QStringLiteral("普通会员折扣") && m.discountType != QStringLiteral("黄金会员折扣"))
        return makeError(QStringLiteral("会员打折类型只能是\"普通会员折扣\"或\"黄金会员折扣\"!"));
    if (m.sex != QStringLiteral("男") && m.sex != QStringLiteral("女"))
        return makeError(QStringLiteral("性别只能是\"男\"或\"女\"!"));
    if (editedCard.isEmpty()) {
        // a new member never takes over the row of an existing 快捷码
        Result<bool> codeTaken = exists(data, QStringLiteral("select 1 from 会员 where 快捷码=?"), {m.code});
        if (!codeTaken) return codeTaken.error();
        if (*codeTaken) return makeError(memberDuplicateCodeMessage());
        Result<bool> cardTaken = exists(data, QStringLiteral("select 1 from 会员 where 卡号=?"), {m.cardNumber});
        if (!cardTaken) return cardTaken.error();
        if (*cardTaken) return makeError(memberDuplicateCardMessage());
        return MemberSaveKind::Insert;
    }
    // For a change, the edited member must still exist before the card comparison. For example,
    // editing card "A01" with "A02" typed fails with "会员卡号不能修改!" only once A01 is found.
    Result<bool> present = exists(data, QStringLiteral("select 1 from 会员 where 卡号=?"), {editedCard});
    if (!present) return present.error();
    if (!*present) return makeError(QStringLiteral("没有找到此会员!"));
    if (m.cardNumber != editedCard) return makeError(QStringLiteral("会员卡号不能修改!"));
    // The 卡号<>? term leaves out the member's own row, so keeping its own 快捷码 is not reported as a
    // duplicate.
    Result<bool> codeTaken =
        exists(data, QStringLiteral("select 1 from 会员 where 快捷码=? and 卡号<>?"), {m.code, editedCard});
    if (!codeTaken) return codeTaken.error();
    if (*codeTaken) return makeError(memberDuplicateCodeMessage());
    return MemberSaveKind::Update;
}

// The user sees the action's own failure text and what stopped it in words; the driver's text goes to the log.
Result<void> failed(const QString &message, const AppError &error)
{
    return withWords(message, error);
}

} // namespace

QString memberMissingDataMessage()
{
    return QStringLiteral("请你确保带 [*] 的资料不为空!");
}
QString memberDuplicateCardMessage()
{
    return QStringLiteral("卡号有相同的，请重输入卡号!");
}
QString memberDuplicateCodeMessage()
{
    return QStringLiteral("快捷码有相同的，请重输入快捷码!");
}

// Trimming editedCard here means a card of only spaces becomes empty, and the entry is checked as
// a new member.
Result<MemberSaveKind> checkMemberSave(const Tdata &data, const TMember &member, const QString &editedCard)
{
    return checkTrimmed(data, trimmed(member), editedCard.trimmed());
}

Result<void> insertMember(Tdata &data, const OperatorContext &by, const TMember &member)
{
    // The right is checked before the transaction opens, so a refused operator causes no database
    // writes.
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("会员资料管理")); !allowed) return allowed;
    const TMember m = trimmed(member);
    TransactionScope tx(data);
    // The check is repeated inside the transaction instead of relying on an earlier
    // checkMemberSave answer, because another program may have added a member since then.
    Result<MemberSaveKind> kind = checkTrimmed(data, m, QString());
    if (!kind) return kind.error();
    Result<void> logged = writeOperatorLog(data, by, QStringLiteral("新增加会员信息资料,新增加的会员名是:") + m.name);
    if (!logged) return failed(QStringLiteral("保存失败！"), logged.error());
    // The ten placeholders take the ten values in this order. birthday is stored in 手提电话, and 邮编
    // and 购物目的 are written as literal 0 rather than taken from the member.
    Result<int> inserted = data.write(
        QStringLiteral("insert into 会员(快捷码,持卡人姓名,身份证号,电话,手提电话,卡号,持卡人通信地址,邮编,会员等级,"
                       "购物目的,会员售价,性别) values(?,?,?,?,?,?,?,0,?,0,?,?)"),
        {m.code, m.name, m.idNumber, m.phone, m.birthday, m.cardNumber, m.address, m.grade, m.discountType, m.sex});
    if (!inserted) return failed(QStringLiteral("保存失败！"), inserted.error());
    Result<void> done = tx.commit();
    if (!done) return failed(QStringLiteral("保存失败！"), done.error());
    return {};
}

Result<void> updateMember(Tdata &data, const OperatorContext &by, const TMember &member, const QString &editedCard)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("会员资料管理")); !allowed) return allowed;
    const TMember m = trimmed(member);
    const QString card = editedCard.trimmed();
    TransactionScope tx(data);
    Result<MemberSaveKind> kind = checkTrimmed(data, m, card);
    if (!kind) return kind.error();
    Result<void> logged = writeOperatorLog(data, by, QStringLiteral("修改会员信息资料,修改后的会员名是:") + m.name);
    if (!logged) return failed(QStringLiteral("修改失败！"), logged.error());
    // 卡号 is only matched in the where clause and never set. 邮编 and 购物目的 are not listed, so their
    // stored values stay.
    Result<int> updated = data.write(
        QStringLiteral("update 会员 set 快捷码=?,持卡人姓名=?,性别=?,身份证号=?,电话=?,手提电话=?,持卡人通信地址=?,"
                       "会员等级=?,会员售价=? where 卡号=?"),
        {m.code, m.name, m.sex, m.idNumber, m.phone, m.birthday, m.address, m.grade, m.discountType, card});
    if (!updated) return failed(QStringLiteral("修改失败！"), updated.error());
    Result<void> done = tx.commit();
    if (!done) return failed(QStringLiteral("修改失败！"), done.error());
    return {};
}

// No field checks and no log row here. A missing card ends with "当前无资料可删除！" unwrapped, while query
// failures get "删除失败！".
Result<void> deleteMember(Tdata &data, const OperatorContext &by, const QString &cardNumber)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("会员资料管理")); !allowed) return allowed;
    const QString card = cardNumber.trimmed();
    TransactionScope tx(data);
    Result<QVariant> present = data.scalar(QStringLiteral("select 1 from 会员 where 卡号=?"), {card});
    if (!present) return failed(QStringLiteral("删除失败！"), present.error());
    if (!present->isValid()) return makeError(QStringLiteral("当前无资料可删除！"));
    // The 积分兑换明细 rows keyed by rh_hycard are removed in the same transaction as the member, so a
    // failure in either delete leaves both uncommitted.
    Result<int> history = data.write(QStringLiteral("delete from 积分兑换明细 where rh_hycard=?"), {card});
    if (!history) return failed(QStringLiteral("删除失败！"), history.error());
    Result<int> removed = data.write(QStringLiteral("delete from 会员 where 卡号=?"), {card});
    if (!removed) return failed(QStringLiteral("删除失败！"), removed.error());
    Result<void> done = tx.commit();
    if (!done) return failed(QStringLiteral("删除失败！"), done.error());
    return {};
}

} // namespace masterdata
