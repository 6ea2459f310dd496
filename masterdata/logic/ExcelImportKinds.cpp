/*
 * Holds one static table of the four Excel import kinds. Each entry gives the window name,
 * captions, table, the required-field note, the template file name and the column list. Each
 * column pairs the field written with the heading shown. Callers fetch an entry by kind, and
 * within an entry find a column by its shown heading.
 */
#include "masterdata/logic/ExcelImportKinds.h"

namespace masterdata {

namespace {

// Embeds the required fields in a fixed notice. For products it names both 品名规格 and 单位.
QString noteFor(const QString &required)
{
    return QStringLiteral("      [注意：请不要删除Excel表格里的任何字段，直接按表格内容填写即可!其中") + required +
           QStringLiteral("是必须要填的,其它的可以为空]");
}

// A null display means the heading equals the target. For example, {"电话一", "地址"} writes 电话一 under
// the heading 地址, and {"公司名", nullptr} uses 公司名 for both. The product entry {"", "规格"} keeps an
// empty target with the heading 规格.
QList<ImportColumn> columns(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QList<ImportColumn> list;
    for (const auto &[target, display] : pairs)
        list.append({QString::fromUtf8(target), QString::fromUtf8(display ? display : target)});
    return list;
}

// Customers and suppliers take their table's columns in table order, less the ones the import never fills;
// several columns carry the name their use gives them. Products take theirs in the GBK order of the column
// names (规格 right after 单位, the category name last).
const QList<ImportKindInfo> &kinds()
{
    // A function-local static, built on the first call and shared after that.
    static const QList<ImportKindInfo> list = {
        {ImportKind::Customers, QStringLiteral("Tfrm_khpump"), QStringLiteral("客户数据导入"), QStringLiteral("客户"),
         QStringLiteral("<客户资料>"), QStringLiteral("编码"), QStringLiteral("公司名"),
         noteFor(QStringLiteral("公司名")), QStringLiteral("客户资料导入模版.xls"),
         columns({{"公司名", nullptr},
                  {"电话一", "地址"},
                  {"电话二", "传真"},
                  {"联系人", nullptr},
                  {"负责人", "电话"},
                  {"传真", "手机"},
                  {"邮件地址", nullptr},
                  {"所处街区", "期初应收"},
                  {"所处片区", nullptr},
                  {"行业类别", nullptr},
                  {"结账方式", nullptr},
                  {"结账日", nullptr},
                  {"银行账号", nullptr}})},
        {ImportKind::Suppliers, QStringLiteral("Tfrm_gyspum"), QStringLiteral("供应商数据导入"),
         QStringLiteral("供应商"), QStringLiteral("<供应商资料>"), QStringLiteral("编码"), QStringLiteral("公司名"),
         noteFor(QStringLiteral("公司名")), QStringLiteral("供应商资料导入模版.xls"),
         columns({{"公司名", nullptr},
                  {"联系人", nullptr},
                  {"电话一", "地址"},
                  {"电话二", "传真"},
                  {"电话", nullptr},
                  {"手机", nullptr},
                  {"邮箱", nullptr},
                  {"银行账户", nullptr},
                  {"行业类别", nullptr},
                  {"期初应付", nullptr}})},
        {ImportKind::Salesmen, QStringLiteral("Tfrm_ywypup"), QStringLiteral("业务员数据导入"),
         QStringLiteral("业务员"), QStringLiteral("<业务员资料>"), QStringLiteral("客服代号"),
         QStringLiteral("业务员姓名"), noteFor(QStringLiteral("业务员姓名")), QStringLiteral("员工资料导入模版.xls"),
         columns({{"业务员姓名", nullptr},
                  {"身份证号", nullptr},
                  {"电话", nullptr},
                  {"备注", nullptr},
                  {"家庭地址", nullptr},
                  {"手机", nullptr},
                  {"邮箱", nullptr},
                  {"学历", nullptr},
                  {"工资卡号", nullptr},
                  {"所属片区", nullptr}})},
        {ImportKind::Products, QStringLiteral("Tfrm_spzlpump"), QStringLiteral("商品资料数据导入"),
         QStringLiteral("商品"), QStringLiteral("<商品资料>"), QString(), QStringLiteral("品名"),
         noteFor(QStringLiteral("- [品名规格][单位] ")), QStringLiteral("商品资料导入模版.xls"),
         columns({{"保质期", nullptr},
                  {"备注", "条形码"},
                  {"单位", nullptr},
                  {"", "规格"},
                  {"公司名", "供应商"},
                  {"积分", nullptr},
                  {"进价", nullptr},
                  {"批价", nullptr},
                  {"品名", nullptr},
                  {"生产日期", nullptr},
                  {"售价", nullptr},
                  {"类别", nullptr}})},
    };
    return list;
}

} // namespace

// Headings in column order, the same order indexOf counts in.
QStringList ImportKindInfo::displayNames() const
{
    QStringList names;
    for (const ImportColumn &c : columns)
        names << c.display;
    return names;
}

int ImportKindInfo::indexOf(const QString &display) const
{
    // Returns the first column whose heading matches exactly, or -1 when none does.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).display == display) return i;
    return -1;
}

const ImportKindInfo &importKind(ImportKind kind)
{
    // A linear search over four entries. Each kind listed by importKinds() has an entry, so the
    // loop returns for them.
    for (const ImportKindInfo &info : kinds())
        if (info.kind == kind) return info;
    Q_UNREACHABLE();
}

const QList<ImportKind> &importKinds()
{
    // The same four kinds, in the order the table lists them.
    static const QList<ImportKind> list = {ImportKind::Customers, ImportKind::Suppliers, ImportKind::Salesmen,
                                           ImportKind::Products};
    return list;
}

} // namespace masterdata
