#include "masterdata/logic/PartyPicker.h"

namespace masterdata {

const PartyPicker &customerPicker()
{
    static const PartyPicker p{
        QStringLiteral("客户"),
        QStringLiteral("客户档案浏览"),
        {QStringLiteral("编码"), QStringLiteral("公司名"), QStringLiteral("性质"), QStringLiteral("电话一"),
         QStringLiteral("电话二"), QStringLiteral("负责人"), QStringLiteral("传真"), QStringLiteral("联系人"),
         QStringLiteral("银行账号"), QStringLiteral("结账方式"), QStringLiteral("结账日"), QStringLiteral("行业类别"),
         QStringLiteral("所处片区"), QStringLiteral("邮件地址"), QStringLiteral("所处街区")},
        {QStringLiteral("编码"), QStringLiteral("客户名称"), QStringLiteral("性质"), QStringLiteral("电话与地址"),
         QStringLiteral("传真"), QStringLiteral("备用电话"), QStringLiteral("备用手机"), QStringLiteral("联系人"),
         QStringLiteral("银行账户"), QStringLiteral("结账方式"), QStringLiteral("结账日"), QStringLiteral("行业类别"),
         QStringLiteral("所处片区"), QStringLiteral("邮件"), QStringLiteral("期初应收")},
        {QStringLiteral("编码"), QStringLiteral("公司名"), QStringLiteral("电话一")},
        {QStringLiteral("客户编码"), QStringLiteral("客户名称"), QStringLiteral("电话号码或地址")},
        {QStringLiteral("售价"), QStringLiteral("批价"), QStringLiteral("全部")},
        true,
        QStringLiteral("客户资料查询"),
        QStringLiteral("Tfrm_khzl"),
        QStringLiteral("Edit3"),
    };
    return p;
}

const PartyPicker &supplierPicker()
{
    static const PartyPicker p{
        QStringLiteral("供应商"),
        QStringLiteral("供应商档案浏览"),
        {QStringLiteral("编码"), QStringLiteral("公司名"), QStringLiteral("电话一"), QStringLiteral("电话二"),
         QStringLiteral("联系人")},
        {QStringLiteral("编码(拼音码)"), QStringLiteral("供应商名称"), QStringLiteral("电话"), QStringLiteral("传真"),
         QStringLiteral("联系人")},
        {QStringLiteral("编码"), QStringLiteral("公司名"), QStringLiteral("电话一"), QStringLiteral("联系人")},
        {QStringLiteral("供应商编码"), QStringLiteral("供应商名称"), QStringLiteral("电话"), QStringLiteral("联系人")},
        {},
        false,
        QStringLiteral("供应商信息管理"),
        QStringLiteral("Tfrm_prvice"),
        QStringLiteral("Edit3"),
    };
    return p;
}

SqlStatement pickerListStatement(const PartyPicker &p)
{
    return {QStringLiteral("select %1 from %2").arg(p.listColumns.join(QLatin1Char(',')), p.table), {}};
}

SqlStatement pickerSearchStatement(const PartyPicker &p, const QStringList &texts, int option)
{
    QStringList terms;
    QVariantList values;
    for (int i = 0; i < p.boxColumns.size(); ++i) {
        terms << p.boxColumns.at(i) + QStringLiteral(" like ? escape '\\'");
        values << containsPattern(i < texts.size() ? texts.at(i).trimmed() : QString());
    }
    if (option >= 0 && option < p.options.size()) {
        terms << QStringLiteral("性质 like ? escape '\\'");
        values << containsPattern(option == p.options.size() - 1 ? QString() : p.options.at(option));
    }
    SqlStatement s = pickerListStatement(p);
    s.sql += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    s.values = values;
    return s;
}

PickAction pickAction(const PartyPicker &p, const QString &nameBoxName, bool hasCodeBox, bool listEmpty,
                      const QString &rowCode)
{
    if (listEmpty) return PickAction::Stay;
    // A name box named like the code-taking caller but given no code box gets the name only.
    if (nameBoxName != p.emptyCodeName || !hasCodeBox) return PickAction::WriteName;
    return rowCode.trimmed().isEmpty() ? PickAction::Stay : PickAction::WriteCodeAndName;
}

} // namespace masterdata
