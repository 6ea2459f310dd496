/*
 * Holds the one table of main-window entries and the list of section pages, and answers lookups by
 * control name. Each row binds a control's objectName to where it sits, its group (a section page
 * or a hidden menu caption), caption, hint, required right, window class, argument and action,
 * with optional log fields at the end. The navigation builds its pages, popup, header, left column
 * and hidden menu by walking the table in order. The main window turns a clicked control back into
 * its row through findMainEntry before acting on it. Page and PagePopup rows need a group spelled
 * exactly as in sectionPages(), or no page shows them.
 */
#include "foundation/windows/main/MainEntries.h"

#include <QStringList>

namespace {

using A = EntryAction;
using P = EntryPlace;

// The only place that lists the entries: a later window needs only to be registered under its class name.
const QList<MainEntry> kEntries = {
    // 采购
    {u"Label9", P::Page, u"采购", u"供应商信息", u"从供应商进过货则不能删除。", u"供应商信息管理", u"Tfrm_prvice", u""},
    {u"Label17", P::Page, u"采购", u"进货入库", u"新建入库单,增加并审核入库后，库存会增加。", u"采购进货开票",
     u"Tfrm_input_modi", u""},
    {u"Label18", P::Page, u"采购", u"采购退货", u"退货单审核后，库存才会减少", u"采购退货开票", u"Tfrm_return_modi",
     u""},
    {u"Label19", P::Page, u"采购", u"库存查询", u"查询当前库存中的商品", u"库存查询", u"Tfrm_kcloc_chose", u""},
    {u"Label20", P::Page, u"采购", u"应付款查询", u"入库单审核后，将会产生供应商应付款单据。", u"采购应付款管理",
     u"Tfrm_yfkgl_main", u""},
    {u"Label21", P::Page, u"采购", u"入库单查询", u"入库单查询", u"采购进货开票", u"Tfrm_locate_modi_input", u"",
     A::BrowseLookup},
    {u"Label22", P::Page, u"采购", u"退货单查询", u"退货单查询", u"采购退货开票", u"Tfrm_locate_retrn_modi", u"",
     A::BrowseLookup},
    {u"Label23", P::Page, u"采购", u"采购付款",
     u"新增入库、退货单，审核单据后将会产生供应商的付款记录，在这里进行付款操作。", u"采购付款管理", u"Tfrm_skgl", u""},
    {u"Label84", P::Page, u"采购", u"采购订单", u"从供应商那里提前进货,下采购单给供应商", u"进货订单开票", u"Tcgdd_frm",
     u""},
    // 销售
    {u"Label24", P::Page, u"销售", u"库存查询", u"查询当前库存中的商品", u"库存查询", u"Tfrm_kcloc_chose", u""},
    {u"Label25", P::Page, u"销售", u"销售出货", u"销售单审核后库存才会减少", u"出货单开票", u"Tfrm_sell", u""},
    {u"Label26", P::Page, u"销售", u"销售退货", u"退货单审核后库存才会增加", u"销售退货开票", u"Tfrm_xsthgl_modi", u""},
    {u"Label27", P::Page, u"销售", u"客户信息", u"给顾客销售过商品则不能删除顾客信息", u"客户资料查询", u"Tfrm_khzl",
     u""},
    {u"Label28", P::Page, u"销售", u"前台POS销售", u"进入前台类似超市一样销售收银,此操作将会关闭后台程序", u"", u"",
     u"", A::StartTill},
    {u"Label29", P::Page, u"销售", u"POS默认设置", u"设置前台收银的收款去向", u"", u"Tfrm_Default", u""},
    {u"Label30", P::Page, u"销售", u"销售单查询", u"销售出货单查询", u"出货单开票", u"Tfrm_locate_sell", u"",
     A::BrowseLookup},
    {u"Label31", P::Page, u"销售", u"退货单查询", u"销售退货单查询", u"销售退货开票", u"Tfrm_xsthgl_modi_loc", u"",
     A::BrowseLookup},
    {u"Label32", P::Page, u"销售", u"应收款查询", u"销售开单审核后将产生客户的应收款记录，在这里可以进入查看",
     u"销售应收款管理", u"Tfrm_yskgl_main", u""},
    {u"Label33", P::Page, u"销售", u"销售收款", u"针对某个顾客销售出货审核后，进行收款操作", u"销售收款管理",
     u"Tfrm_xsskgl", u""},
    {u"Label82", P::Page, u"销售", u"售价审核", u"此功能可以快速检索销售出货单中销售价格底于正常售价的商品", u"",
     u"Tjgsh_frm", u""},
    {u"Label85", P::Page, u"销售", u"销售订单", u"提前输入客户预定商品", u"出货订单开票", u"Tfrm_xsdd", u""},
    // 库存
    {u"Label34", P::Page, u"库存", u"库存调拨", u"各仓库之间的调拨", u"库存调拨", u"Tfrm_kcdb", u""},
    {u"Label35", P::Page, u"库存", u"库存盘点", u"输入盘点数据后审核盘点单将更新库存数量", u"库存盘点调整",
     u"Tfrm_kcpd_modi", u""},
    {u"Label36", P::Page, u"库存", u"库存查询", u"查询当前库存中的商品", u"库存查询", u"Tfrm_kcloc_chose", u""},
    {u"Label37", P::Page, u"库存", u"其它入库(报溢)", u"盘点实物后数量有多出来,审核单据后将增加电脑账目库存数量",
     u"其它入库开票", u"Tfrm_other_input", u""},
    {u"Label38", P::Page, u"库存", u"其它出库(报损)",
     u"盘点实物后数量有少,或者破损不能再售的，审核单据后将减少电脑账目库存数量", u"其它出库开票",
     u"Tfrm_other_out_sell", u""},
    {u"Label39", P::Page, u"库存", u"仓库货位", u"企业若有多个仓库,可以在这里增加", u"仓库货位增加", u"Tfrm_hwxx_info",
     u""},
    {u"Label40", P::Page, u"库存", u"调拨单查询", u"查询各仓库调拔单据", u"库存调拨", u"Tfrm_kcdb_loc", u"",
     A::BrowseLookup},
    {u"Label41", P::Page, u"库存", u"盘点单查询", u"查询盘点的单据", u"库存盘点调整", u"Tfrm_kcpd_modi_loc", u"",
     A::BrowseLookup},
    {u"Label42", P::Page, u"库存", u"报溢报损查询", u"这里可以查报溢报损的单据", u"", u"", u"", A::ShowPopup},
    {u"N67", P::PagePopup, u"库存", u"查询报溢单据", u"", u"其它入库开票", u"Tfrm_other_input_loca", u"",
     A::BrowseLookup},
    {u"N74", P::PagePopup, u"库存", u"查询报损单据", u"", u"其它出库开票", u"Tfrm_khth_loc", u"", A::BrowseLookup},
    {u"Label43", P::Page, u"库存", u"库存报警", u"库存底于下限值的商品将在这里列出", u"库存报警查询", u"Tfrm_kcbj",
     u""},
    {u"Label81", P::Page, u"库存", u"过期警示", u"所有过期的产品，都将在这里汇总出来", u"", u"Tfrm_bsqshow", u""},
    // 财务
    {u"Label44", P::Page, u"财务", u"银行存取款", u"公司银行账户间的互转登记", u"银行存取款管理", u"Tfrm_bank_access",
     u""},
    {u"Label45", P::Page, u"财务", u"现金流查询", u"这里可以查看整个系统的资金出入账的流水明细", u"银行现金流查询",
     u"Tfrm_bank_xjl", u"", A::OpenWindow, u"银行现金流查询操作", u"重要"},
    {u"Label46", P::Page, u"财务", u"应收款查询", u"应收客户的货款在这里查看", u"销售应收款管理", u"Tfrm_yskgl_main",
     u""},
    {u"Label47", P::Page, u"财务", u"应付款查询", u"应付供应商的货款在这里查看", u"采购应付款管理", u"Tfrm_yfkgl_main",
     u""},
    {u"Label48", P::Page, u"财务", u"其它收入", u"可以提前预收供货商的返点或返利，审核记录将会增加银行账户的余额",
     u"其它费用收入管理", u"Tfrm_other_money_input", u""},
    {u"Label49", P::Page, u"财务", u"其它支出", u"可以登记员工工资等企业的一切费用开支,审核记录将会扣除银行账户的余额",
     u"其它费用支出管理", u"Tfrm_other_money_out", u""},
    {u"Label50", P::Page, u"财务", u"银行账户", u"银行账户资料维护", u"银行账户信息增加", u"Tfrm_jczlsz", u"4",
     A::BaseSettingsPage},
    {u"Label51", P::Page, u"财务", u"经手人", u"经手人设置", u"银行账户信息增加", u"Tfrm_jczlsz", u"1",
     A::BaseSettingsPage},
    {u"Label52", P::Page, u"财务", u"付款方式", u"付款方式设置", u"银行账户信息增加", u"Tfrm_jczlsz", u"5",
     A::BaseSettingsPage},
    {u"Label83", P::Page, u"财务", u"交接班查询", u"前台POS交接班数据查询", u"", u"Tfrm_jjb", u""},
    // 报表
    {u"Label53", P::Page, u"报表", u"采购进货报表", u"", u"采购报表汇总", u"Tcgjh_report_frm", u""},
    {u"Label54", P::Page, u"报表", u"采购退货报表", u"", u"采购报表汇总", u"Tcgth_report_frm", u""},
    {u"Label55", P::Page, u"报表", u"供应商进退货汇总表", u"", u"采购报表汇总", u"Tfrm_gyshzb", u""},
    {u"Label56", P::Page, u"报表", u"销售汇总表", u"", u"商品销售汇总", u"Treport_sell_new_frm", u""},
    {u"Label57", P::Page, u"报表", u"销售退货汇总表", u"", u"客户退货汇总", u"Tfrm_report_khth_new", u""},
    {u"Label58", P::Page, u"报表", u"业务员业绩", u"", u"业务员销售明细", u"Tfrm_ywy_yj", u""},
    {u"Label59", P::Page, u"报表", u"客户销售汇总表", u"", u"销售报表汇总", u"Tfrm_khxshzb", u""},
    {u"Label60", P::Page, u"报表", u"任意时间段进销存明细", u"", u"转结当月库存", u"Tfrm_jxchz", u""},
    {u"Label61", P::Page, u"报表", u"其它入库汇总表", u"", u"其它入库汇总", u"Tfrm_report_other_input_new", u""},
    {u"Label62", P::Page, u"报表", u"其它出库报表", u"", u"其它出库汇总", u"Tfrm_report_other_sell_new", u""},
    {u"Label63", P::Page, u"报表", u"客户销售毛利核算", u"", u"毛利核算", u"Tfrm_spjytj", u""},
    {u"Label64", P::Page, u"报表", u"商品销售毛利核算", u"", u"毛利核算", u"Tfrm_spxshs", u""},
    {u"Label65", P::Page, u"报表", u"供商进货促销情况", u"", u"供商促销汇总", u"Tfrm_jhcxqk", u""},
    {u"Label66", P::Page, u"报表", u"商品销售促销情况", u"", u"促销查询", u"Tfrm_spcxqk", u""},
    // 资料
    {u"Label67", P::Page, u"资料", u"刷新记录数", u"可以刷新基础资料的记录数", u"", u"", u"", A::RefreshCounts},
    {u"SpeedButton54", P::Page, u"资料", u"员工资料", u"员工资料增加编辑", u"", u"Tfrm_ywy_info", u""},
    {u"SpeedButton55", P::Page, u"资料", u"客户资料", u"给顾客销售过商品则不能删除顾客信息", u"客户资料查询",
     u"Tfrm_khzl", u""},
    {u"SpeedButton56", P::Page, u"资料", u"供应商资料", u"从供应商进过货则不能删除。", u"供应商信息管理",
     u"Tfrm_prvice", u""},
    {u"SpeedButton57", P::Page, u"资料", u"会员资料", u"会员资料管理,可以为会员充值", u"会员资料管理", u"Tfrm_hyxx",
     u""},
    {u"SpeedButton58", P::Page, u"资料", u"商品资料", u"商品资料增加编辑", u"", u"Tfrm_spzl", u""},
    {u"SpeedButton59", P::Page, u"资料", u"仓库货位", u"仓库货位增加编辑", u"仓库货位增加", u"Tfrm_hwxx_info", u""},
    {u"SpeedButton60", P::Page, u"资料", u"公司信息", u"销售单打印报表标题及电话设置", u"更改公司信息", u"Tfrm_reprot",
     u""},
    {u"SpeedButton61", P::Page, u"资料", u"商品类别", u"商品类别增加编辑", u"增加管理商品", u"Tfrm_splebei_new", u""},
    {u"SpeedButton62", P::Page, u"资料", u"计量单位", u"商品计量单位增加编辑", u"计量单位增加", u"Tfrm_jczlsz", u"0",
     A::BaseSettingsPage},
    {u"SpeedButton63", P::Page, u"资料", u"付款方式", u"银行付款方式在这里设置", u"", u"Tfrm_jczlsz", u"5",
     A::BaseSettingsPage},
    {u"SpeedButton64", P::Page, u"资料", u"银行账户", u"有几个银行账户，资料在这里登记", u"", u"Tfrm_jczlsz", u"4",
     A::BaseSettingsPage},
    {u"SpeedButton65", P::Page, u"资料", u"经手人", u"经手人设置", u"", u"Tfrm_jczlsz", u"1", A::BaseSettingsPage},
    {u"SpeedButton2", P::Page, u"资料", u"默认资料设置", u"包括销售开单等其它开单的默认仓库在这里进入设置",
     u"默认资料设置", u"Tfrm_jczlsz", u"6", A::BaseSettingsPage},
    {u"SpeedButton5", P::Page, u"资料", u"积分礼品设置", u"会员积分达到时可以兑换的礼品", u"", u"Tfrm_jf_set", u""},
    // 系统
    {u"Label68", P::Page, u"系统", u"用户/授权设置", u"增加本软件使用人员的账户", u"增加操作员", u"TFrm_UserAdd", u""},
    {u"Label69", P::Page, u"系统", u"密码修改", u"修改当前登入账户的密码", u"", u"Tfrm_modify_password", u""},
    {u"Label70", P::Page, u"系统", u"暂时离开", u"临时离开，可以使用这个锁定系统", u"", u"", u"", A::LeaveTemporarily},
    {u"Label71", P::Page, u"系统", u"基础功能设置", u"设置本系统的基础功能", u"", u"Tfrm_jczlsz", u"6",
     A::BaseSettingsPage},
    {u"Label72", P::Page, u"系统", u"系统日志", u"每进行一步软件操作，日志都在这里登记", u"查看系统日志",
     u"Tfrm_option_system_rz", u""},
    {u"Label73", P::Page, u"系统", u"系统初始化", u"当演示数据要清除时，或者重新做账套，可以使用这个", u"系统初始化",
     u"Tfrm_syscsh", u""},
    {u"Label74", P::Page, u"系统", u"备份数据库", u"备份数据库", u"", u"", u"", A::StartBackup},
    {u"Label75", P::Page, u"系统", u"数据库还原", u"数据库还原", u"", u"", u"", A::StartBackup},
    // Left column bottom and header
    {u"SpeedButton76", P::LeftColumn, u"", u"联系客服", u"有任何问题请联系客服Q", u"", u"", u"", A::SupportContact},
    {u"SpeedButton77", P::LeftColumn, u"", u"计算器", u"计算器", u"", u"", u"", A::Calculator},
    {u"SpeedButton78", P::LeftColumn, u"", u"帮助教程", u"帮助和教程使用说明", u"", u"Tjc_login_frm", u""},
    {u"Label76", P::Header, u"", u"关于我们", u"关于我们...", u"", u"Tfrm_About", u""},
    {u"Label79", P::Header, u"", u"官方网址", u"点击访问官方网址", u"", u"", u"", A::MakerWebPage},
    // The hidden menu bar: entries found nowhere else
    {u"N53", P::HiddenMenu, u"采购管理", u"采购订货开票", u"", u"进货订单开票", u"Tfrm_cggl_modi", u"",
     A::SingleModeless},
    {u"N58", P::HiddenMenu, u"销售管理", u"销售订单", u"", u"出货订单开票", u"Tfrm_xsdjgl_modi", u"",
     A::SingleModeless},
    {u"N17", P::HiddenMenu, u"仓库管理", u"借出归还(借记货物)", u"", u"借还货管理", u"Tfrm_spjcgh_new", u""},
    {u"N63", P::HiddenMenu, u"仓库管理", u"库存调整(调整库存)", u"", u"库存调整", u"Tfrm_kctz_chick_chose", u""},
    {u"N84", P::HiddenMenu, u"仓库管理", u"库存超限警示", u"", u"库存报警查询", u"Tfrm_kcbj", u""},
    {u"hcwLabel14", P::HiddenMenu, u"财务管理", u"其它费用收入查询", u"", u"其它费用收入查询", u"Tfrm_other_input_loc",
     u"", A::OpenWindow, u"其它费用收入查询操作", u"一般"},
    {u"hcwLabel2", P::HiddenMenu, u"财务管理", u"其它费用支出查询", u"", u"其它费用支出查询", u"Tfrm_other_out_loc",
     u"", A::OpenWindow, u"其它费用支出查询操作", u"一般"},
    {u"N106", P::HiddenMenu, u"财务管理", u"其它收入项目", u"", u"银行账户信息增加", u"Tfrm_jczlsz", u"3",
     A::BaseSettingsPage},
    {u"N107", P::HiddenMenu, u"财务管理", u"其它支出项目", u"", u"银行账户信息增加", u"Tfrm_jczlsz", u"2",
     A::BaseSettingsPage},
    {u"N43", P::HiddenMenu, u"基础资料", u"计量单位编辑", u"", u"计量单位增加", u"Tfrm_jczlsz", u"0",
     A::BaseSettingsPage},
    {u"N34", P::HiddenMenu, u"报表与统计", u"采购订单报表", u"", u"采购报表汇总", u"Tfrm_report_cgddgl", u""},
    {u"N113", P::HiddenMenu, u"报表与统计", u"销售订单报表", u"", u"销售订单汇总", u"Tfrm_report_selldd", u""},
    {u"N7", P::HiddenMenu, u"其它功能", u"公司信息设置", u"", u"更改公司信息", u"Tfrm_reprot", u""},
    {u"N50", P::HiddenMenu, u"其它功能", u"视频操作演示", u"", u"", u"", u"", A::HelpVideo},
    {u"N31", P::HiddenMenu, u"其它功能", u"系统锁定", u"", u"", u"", u"", A::LockSystem},
    {u"N47", P::HiddenMenu, u"其它功能", u"记事本", u"", u"", u"", u"", A::TextEditor},
    {u"N10", P::HiddenMenu, u"系统控制", u"销售站点增设", u"", u"连锁站点增设", u"Tfrm_sell_node", u""},
    {u"N52", P::HiddenMenu, u"系统控制", u"退出系统", u"", u"", u"", u"", A::ExitProgram},
    {u"mxOutlookBarPro1Headers5Buttons0", P::HiddenMenu, u"经理查询", u"客户应收款查询", u"", u"经理客户查询",
     u"Tfrm_xsyskgl", u"manager"},
    {u"mxOutlookBarPro1Headers5Buttons1", P::HiddenMenu, u"经理查询", u"客户收款查询", u"", u"经理客户查询",
     u"Tfrm_xsskgl", u"manager"},
    {u"mxOutlookBarPro1Headers5Buttons4", P::HiddenMenu, u"经理查询", u"采购应付款查询", u"", u"经理供应商查询",
     u"Tfrm_cgyfk", u"manager"},
    {u"mxOutlookBarPro1Headers5Buttons5", P::HiddenMenu, u"经理查询", u"采购付款查询", u"", u"经理供应商查询",
     u"Tfrm_skgl", u"manager"},
    {u"mxOutlookBarPro1Headers5Buttons8", P::HiddenMenu, u"经理查询", u"商品销售情况", u"", u"经理商品查询",
     u"Tfrm_report_sellmx", u""},
    {u"mxOutlookBarPro1Headers5Buttons9", P::HiddenMenu, u"经理查询", u"商品进货情况", u"", u"供商进货汇总",
     u"Tfrm_report_cgjh", u""},
};

} // namespace

// Hands out the constant table itself by reference. Its row order decides layout: a page's buttons
// fill its grid four to a row in table order, and the hidden menu bar gets its top-level menus in
// the order their captions first occur, so 采购管理 comes before 销售管理. Moving a row therefore moves
// its button or menu item.
const QList<MainEntry> &mainEntries()
{
    // kEntries is const, so no row is ever added or changed at run time, and references or
    // pointers into it stay usable for the life of the program. The QStringView fields view string
    // literals, which have static storage, so toString() on them is valid whenever it is called.
    return kEntries;
}

// Returns the first row whose control equals the given objectName, or nullptr when no row matches;
// runEntry treats nullptr as nothing to do. The comparison of QStringView with QString is exact
// and case-sensitive. For example, findMainEntry("Label42") yields the 报溢报损查询 row with ShowPopup,
// and "N67" yields the PagePopup row 查询报溢单据. Rows that open the same window class, such as
// Label19, Label24 and Label36, which all name Tfrm_kcloc_chose, are still told apart here by
// their control.
const MainEntry *findMainEntry(const QString &control)
{
    // A plain linear scan over the whole table, done once per click or per button built, so no
    // index by name is kept. A change to a control name in the table must be matched wherever that
    // name is looked up, as MainWindow does with SpeedButton2, Label42 and N53.
    for (const MainEntry &entry : kEntries)
        if (entry.control == control) return &entry;
    // Reached for a name that no row carries, for example a section tab such as sb1, which the
    // navigation creates outside the table.
    return nullptr;
}

// The tab order of the section column and the page order of the notebook are both taken from this
// list, so position i here is notebook page i and the tab pair sb(i+1)/im(i+1).
const QStringList &sectionPages()
{
    // A function-local static, built once on the first call and returned unchanged afterwards; C++
    // guarantees that this first initialisation happens only once even if several threads call.
    // Each string must equal the group of the table rows meant for that page: makePage keeps only
    // rows whose group compares equal, so a page whose name is changed here alone would show no
    // buttons.
    static const QStringList pages = {QStringLiteral("采购"), QStringLiteral("销售"), QStringLiteral("库存"),
                                      QStringLiteral("财务"), QStringLiteral("报表"), QStringLiteral("资料"),
                                      QStringLiteral("系统")};
    // Returned by reference, so the loops that call sectionPages() on every pass, as in
    // makeSectionColumn and ShowSectionPage, do not rebuild the list.
    return pages;
}
