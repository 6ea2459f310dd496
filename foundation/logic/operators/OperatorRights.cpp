/*
 * Holds the fixed list of right columns of 权限密码 and answers whether an operator's row holds "1" in
 * one of them. A right name is checked against that list by checkedColumnName before it is put
 * into SQL text.
 */
#include "foundation/logic/operators/OperatorRights.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

const QStringList &OperatorRights()
{
    // Built once on first call by splitting on commas. Its order is the column order that operator
    // listing and saving rely on.
    static const QStringList rights =
        QString::fromUtf8(
            "采购进货开票,采购退货开票,采购付款管理,采购应付款管理,出货单开票,销售退货开票,销售收款管理,销售应收款管理,"
            "其它入库开票,其它出库开票,库存调整,库存查询,库存报警查询,库存盘点调整,库存调拨,仓库货位增加,"
            "其它费用支出查询,"
            "其它费用收入查询,其它费用支出管理,其它费用收入管理,银行现金流查询,银行存取款管理,采购报表汇总,"
            "销售报表汇总,"
            "其它入库汇总,其它出库汇总,客户退货汇总,促销查询,毛利核算,业务员销售明细,商品销售汇总,供商促销汇总,"
            "经营统计,"
            "供商进货汇总,转结当月库存,客户资料查询,客户资料打印,供应商信息管理,增加管理商品,打印商品资料,"
            "银行账户信息增加,"
            "计量单位增加,可查看商品进价,查看系统日志,导出数据到excel,更改公司信息,数据恢复,数据备份,反审单据,审核单据,"
            "增加操作员,系统初始化,默认资料设置,POS前台销售,会员折扣设置,进货订单开票,出货订单开票,借还货管理,"
            "定制客户售价,"
            "销售价格审核,增加借货人信息,客户历史售价,经理供应商查询,经理客户查询,经理经营统计,经理商品查询,"
            "连锁站点增设,"
            "查看所有站点数据,允许远程登陆,允许跨站点登陆,会员资料管理,销售订单汇总")
            .split(QLatin1Char(','));
    return rights;
}

// An unknown right asserts in debug builds and gives false otherwise. A missing operator row also
// gives false, since the query then returns no value. Disconnected and Busy errors pass through as
// they are; other errors get the rights wording.
Result<bool> HasRight(const Tdata &data, const QString &operatorId, const QString &rightName)
{
    Result<QString> column = checkedColumnName(rightName, OperatorRights());
    Q_ASSERT_X(column.ok(), "HasRight", qPrintable(rightName));
    if (!column) return false;
    Result<QVariant> found =
        data.scalar(QStringLiteral("select 1 from 权限密码 where 工号=? and %1='1'").arg(*column), {operatorId});
    if (!found) {
        // a lost connection or another program's lock is said as such: the rights are not what failed
        if (found.error().kind == ErrorKind::Disconnected || found.error().kind == ErrorKind::Busy)
            return found.error();
        return withWords(QStringLiteral("无法读取操作员的权限"), found.error());
    }
    return found->isValid();
}
