/*
 * Describes the customer and supplier pickers and the location and salesman pickers, and builds
 * their list and search statements. pickAction decides whether choosing a row closes a picker.
 */
#include "masterdata/logic/PartyPicker.h"

namespace masterdata {

const PartyPicker &customerPicker()
{
    // The customer picker has fifteen list columns with fifteen titles, three search boxes, and
    // three 性质 options whose last one, 全部, lists every row.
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
    };
    return p;
}

const PartyPicker &supplierPicker()
{
    // The supplier picker has no options, so pickerSearchStatement never adds a 性质 term for it.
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
    };
    return p;
}

SqlStatement pickerListStatement(const PartyPicker &p)
{
    // The table and column names are pasted into the text, so they come only from the picker's own
    // configuration, and the statement has no values.
    return {QStringLiteral("select %1 from %2").arg(p.listColumns.join(QLatin1Char(',')), p.table), {}};
}

SqlStatement pickerSearchStatement(const PartyPicker &p, const QStringList &texts, int option)
{
    QStringList terms;
    QVariantList values;
    // There is one like term per box column. A box missing from texts gets the empty text, so the
    // value count always equals the box count.
    for (int i = 0; i < p.boxColumns.size(); ++i) {
        terms << p.boxColumns.at(i) + QStringLiteral(" like ? escape '\\'");
        values << containsPattern(i < texts.size() ? texts.at(i).trimmed() : QString());
    }
    // The default option of -1, and any index out of range, adds no 性质 term. For the customer
    // picker, option 0 matches 售价 and option 2 (the last) passes the empty text.
    if (option >= 0 && option < p.options.size()) {
        terms << QStringLiteral("性质 like ? escape '\\'");
        values << containsPattern(option == p.options.size() - 1 ? QString() : p.options.at(option));
    }
    SqlStatement s = pickerListStatement(p);
    s.sql += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    s.values = values;
    return s;
}

PickAction pickAction(PartyWants wants, bool listEmpty, const QString &rowCode)
{
    // A caller that wants the name only chooses any row of a non-empty list, whatever its code.
    // Only the code-taking caller is told about an empty list or kept from choosing a blank code.
    if (wants == PartyWants::Name) return listEmpty ? PickAction::Stay : PickAction::Choose;
    if (listEmpty) return PickAction::SayNoRows;
    return rowCode.trimmed().isEmpty() ? PickAction::Stay : PickAction::Choose;
}

const NamePicker &locationPicker()
{
    // Rows are listed by location code; codeColumn and nameColumn name which list columns are
    // handed back.
    static const NamePicker p{
        QStringLiteral("货位选择"),
        {QStringLiteral("select 货位编码,货位名称,货位性质 from 货位 order by 货位编码"), {}},
        QStringLiteral("货位编码"),
        QStringLiteral("货位名称"),
        {QStringLiteral("货位编码"), QStringLiteral("货位名称"), QStringLiteral("货位性质")},
    };
    return p;
}

const NamePicker &salesmanPicker()
{
    static const NamePicker p{
        QStringLiteral("业务员选择"),
        {QStringLiteral("select 客服代号,业务员姓名,电话,所属片区 from 业务员 order by 客服代号"), {}},
        QStringLiteral("客服代号"),
        QStringLiteral("业务员姓名"),
        {QStringLiteral("客服代号"), QStringLiteral("业务员姓名"), QStringLiteral("电话"), QStringLiteral("所属片区")},
    };
    return p;
}

} // namespace masterdata
