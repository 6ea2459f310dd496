-- storeledger account database (KVLR.db): fixed tables, indexes and views. Location stock tables are made at run time.

-- Operators and their rights
CREATE TABLE IF NOT EXISTS 权限密码 (
    工号 TEXT NOT NULL DEFAULT '',
    姓名 TEXT NOT NULL DEFAULT '',
    密码 TEXT NOT NULL DEFAULT '',
    级别 TEXT NOT NULL DEFAULT '',
    登陆站点 TEXT NOT NULL DEFAULT '未设站点',
    采购进货开票 TEXT NOT NULL DEFAULT '0',
    采购退货开票 TEXT NOT NULL DEFAULT '0',
    采购付款管理 TEXT NOT NULL DEFAULT '0',
    采购应付款管理 TEXT NOT NULL DEFAULT '0',
    出货单开票 TEXT NOT NULL DEFAULT '0',
    销售退货开票 TEXT NOT NULL DEFAULT '0',
    销售收款管理 TEXT NOT NULL DEFAULT '0',
    销售应收款管理 TEXT NOT NULL DEFAULT '0',
    其它入库开票 TEXT NOT NULL DEFAULT '0',
    其它出库开票 TEXT NOT NULL DEFAULT '0',
    库存调整 TEXT NOT NULL DEFAULT '0',
    库存查询 TEXT NOT NULL DEFAULT '0',
    库存报警查询 TEXT NOT NULL DEFAULT '0',
    库存盘点调整 TEXT NOT NULL DEFAULT '0',
    库存调拨 TEXT NOT NULL DEFAULT '0',
    仓库货位增加 TEXT NOT NULL DEFAULT '0',
    其它费用支出查询 TEXT NOT NULL DEFAULT '0',
    其它费用收入查询 TEXT NOT NULL DEFAULT '0',
    其它费用支出管理 TEXT NOT NULL DEFAULT '0',
    其它费用收入管理 TEXT NOT NULL DEFAULT '0',
    银行现金流查询 TEXT NOT NULL DEFAULT '0',
    银行存取款管理 TEXT NOT NULL DEFAULT '0',
    采购报表汇总 TEXT NOT NULL DEFAULT '0',
    销售报表汇总 TEXT NOT NULL DEFAULT '0',
    其它入库汇总 TEXT NOT NULL DEFAULT '0',
    其它出库汇总 TEXT NOT NULL DEFAULT '0',
    客户退货汇总 TEXT NOT NULL DEFAULT '0',
    促销查询 TEXT NOT NULL DEFAULT '0',
    毛利核算 TEXT NOT NULL DEFAULT '0',
    业务员销售明细 TEXT NOT NULL DEFAULT '0',
    商品销售汇总 TEXT NOT NULL DEFAULT '0',
    供商促销汇总 TEXT NOT NULL DEFAULT '0',
    经营统计 TEXT NOT NULL DEFAULT '0',
    供商进货汇总 TEXT NOT NULL DEFAULT '0',
    转结当月库存 TEXT NOT NULL DEFAULT '0',
    客户资料查询 TEXT NOT NULL DEFAULT '0',
    客户资料打印 TEXT NOT NULL DEFAULT '0',
    供应商信息管理 TEXT NOT NULL DEFAULT '0',
    增加管理商品 TEXT NOT NULL DEFAULT '0',
    打印商品资料 TEXT NOT NULL DEFAULT '0',
    银行账户信息增加 TEXT NOT NULL DEFAULT '0',
    计量单位增加 TEXT NOT NULL DEFAULT '0',
    可查看商品进价 TEXT NOT NULL DEFAULT '0',
    查看系统日志 TEXT NOT NULL DEFAULT '0',
    导出数据到excel TEXT NOT NULL DEFAULT '0',
    更改公司信息 TEXT NOT NULL DEFAULT '0',
    数据恢复 TEXT NOT NULL DEFAULT '0',
    数据备份 TEXT NOT NULL DEFAULT '0',
    反审单据 TEXT NOT NULL DEFAULT '0',
    审核单据 TEXT NOT NULL DEFAULT '0',
    增加操作员 TEXT NOT NULL DEFAULT '0',
    系统初始化 TEXT NOT NULL DEFAULT '0',
    默认资料设置 TEXT NOT NULL DEFAULT '0',
    POS前台销售 TEXT NOT NULL DEFAULT '0',
    会员折扣设置 TEXT NOT NULL DEFAULT '0',
    进货订单开票 TEXT NOT NULL DEFAULT '0',
    出货订单开票 TEXT NOT NULL DEFAULT '0',
    借还货管理 TEXT NOT NULL DEFAULT '0',
    定制客户售价 TEXT NOT NULL DEFAULT '0',
    销售价格审核 TEXT NOT NULL DEFAULT '0',
    增加借货人信息 TEXT NOT NULL DEFAULT '0',
    客户历史售价 TEXT NOT NULL DEFAULT '0',
    经理供应商查询 TEXT NOT NULL DEFAULT '0',
    经理客户查询 TEXT NOT NULL DEFAULT '0',
    经理经营统计 TEXT NOT NULL DEFAULT '0',
    经理商品查询 TEXT NOT NULL DEFAULT '0',
    连锁站点增设 TEXT NOT NULL DEFAULT '0',
    查看所有站点数据 TEXT NOT NULL DEFAULT '0',
    允许远程登陆 TEXT NOT NULL DEFAULT '0',
    允许跨站点登陆 TEXT NOT NULL DEFAULT '0',
    会员资料管理 TEXT NOT NULL DEFAULT '0',
    销售订单汇总 TEXT NOT NULL DEFAULT '0'
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_权限密码_工号 ON 权限密码 (工号);

-- Operation log
CREATE TABLE IF NOT EXISTS 日志 (
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作电脑名 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    操作内容 TEXT NOT NULL DEFAULT '',
    性质 TEXT NOT NULL DEFAULT '',
    工号 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_日志_日期 ON 日志 (日期, 时间);
CREATE INDEX IF NOT EXISTS ix_日志_工号 ON 日志 (工号);

-- Base lists: units, handlers, other income and expense items, payment methods, accounts
CREATE TABLE IF NOT EXISTS 单位 (
    编号 TEXT NOT NULL DEFAULT '',
    单位名 TEXT NOT NULL DEFAULT '',
    进制 REAL NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS 经手人 (
    编号 TEXT NOT NULL DEFAULT '',
    经手人 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 其它收入 (
    编号 TEXT NOT NULL DEFAULT '',
    账户名称 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 其它支出 (
    编号 TEXT NOT NULL DEFAULT '',
    账户名称 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 银行账户 (
    科目编码 TEXT NOT NULL DEFAULT '',
    科目名称 TEXT NOT NULL DEFAULT '',
    期初额 REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS 银行帐户表 (
    编号 TEXT NOT NULL DEFAULT '',
    账户名称 TEXT NOT NULL DEFAULT '',
    期初额 REAL NOT NULL DEFAULT 0,
    期未额 REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_银行帐户表_账户名称 ON 银行帐户表 (账户名称);

-- Module defaults, company header, sales sites
CREATE TABLE IF NOT EXISTS 默认资料表 (
    指针 TEXT NOT NULL DEFAULT '',
    POS仓库 TEXT NOT NULL DEFAULT '',
    收款去向 TEXT NOT NULL DEFAULT '',
    POS打印小票 INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS 报表参数 (
    公司名 TEXT NOT NULL DEFAULT '',
    销售电话 TEXT NOT NULL DEFAULT '',
    传真 TEXT NOT NULL DEFAULT '',
    地址 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 站点 (
    站点名称 TEXT NOT NULL DEFAULT '',
    站点性质 TEXT NOT NULL DEFAULT '',
    管理人员 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_站点_站点名称 ON 站点 (站点名称);

-- Old document counters and scratch table, kept for compatibility
CREATE TABLE IF NOT EXISTS 参数 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 临时一 (
    备注 TEXT NOT NULL DEFAULT ''
);

-- Product categories
CREATE TABLE IF NOT EXISTS 类别 (
    autoid INTEGER PRIMARY KEY AUTOINCREMENT,
    编码 TEXT NOT NULL DEFAULT '',
    类名 TEXT NOT NULL DEFAULT '',
    未级标志 TEXT NOT NULL DEFAULT '是',
    父项编码 TEXT NOT NULL DEFAULT '0',
    层次码 TEXT NOT NULL DEFAULT '0'
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_类别_编码 ON 类别 (编码);
CREATE INDEX IF NOT EXISTS ix_类别_父项编码 ON 类别 (父项编码);
CREATE INDEX IF NOT EXISTS ix_类别_类名 ON 类别 (类名);

-- Products (all prices per smallest unit, limits in the largest unit)
CREATE TABLE IF NOT EXISTS 商品 (
    autoid INTEGER PRIMARY KEY AUTOINCREMENT,
    编码 TEXT NOT NULL DEFAULT '',
    条码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    进价 REAL NOT NULL DEFAULT 0,
    批价 REAL NOT NULL DEFAULT 0,
    售价 REAL NOT NULL DEFAULT 0,
    上限 REAL NOT NULL DEFAULT 0,
    下限 REAL NOT NULL DEFAULT 0,
    供应商 TEXT NOT NULL DEFAULT '',
    公司名 TEXT NOT NULL DEFAULT '',
    淘汰否 TEXT NOT NULL DEFAULT '否',
    价格一 REAL NOT NULL DEFAULT 0,
    价格二 REAL NOT NULL DEFAULT 0,
    价格三 REAL NOT NULL DEFAULT 0,
    价格四 REAL NOT NULL DEFAULT 0,
    价格五 REAL NOT NULL DEFAULT 0,
    价格六 REAL NOT NULL DEFAULT 0,
    价格七 REAL NOT NULL DEFAULT 0,
    价格八 REAL NOT NULL DEFAULT 0,
    价格九 REAL NOT NULL DEFAULT 0,
    价格十 REAL NOT NULL DEFAULT 0,
    大包装 TEXT NOT NULL DEFAULT '',
    换算数 TEXT NOT NULL DEFAULT '',
    柜组 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    小包装 REAL NOT NULL DEFAULT 1,
    价格11 REAL NOT NULL DEFAULT 0,
    价格12 REAL NOT NULL DEFAULT 0,
    价格13 REAL NOT NULL DEFAULT 0,
    价格14 REAL NOT NULL DEFAULT 0,
    价格15 REAL NOT NULL DEFAULT 0,
    价格16 REAL NOT NULL DEFAULT 0,
    价格17 REAL NOT NULL DEFAULT 0,
    价格18 REAL NOT NULL DEFAULT 0,
    价格19 REAL NOT NULL DEFAULT 0,
    价格20 REAL NOT NULL DEFAULT 0,
    保质期 TEXT NOT NULL DEFAULT '0',
    生产日期 TEXT NOT NULL DEFAULT '1899-12-30',
    积分 REAL NOT NULL DEFAULT 0,
    类别 TEXT NOT NULL DEFAULT '',
    ID INTEGER NOT NULL DEFAULT 0,
    -- the GBK bytes of 品名, whose plain byte order is the GBK order; empty (NULL) until the program writes it
    品名键 BLOB
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_商品_编码 ON 商品 (编码);
CREATE INDEX IF NOT EXISTS ix_商品_品名 ON 商品 (品名);
CREATE INDEX IF NOT EXISTS ix_商品_条码 ON 商品 (条码);
CREATE INDEX IF NOT EXISTS ix_商品_备注 ON 商品 (备注);
CREATE INDEX IF NOT EXISTS ix_商品_类别 ON 商品 (类别);
-- the product lists' GBK name order (the whole list and one category), read from the index, not sorted per run
CREATE INDEX IF NOT EXISTS ix_商品_品名键 ON 商品 (品名键);
CREATE INDEX IF NOT EXISTS ix_商品_类别_品名键 ON 商品 (类别, 品名键);

-- Customers (电话一 holds address and phone, 所处街区 the opening receivable)
CREATE TABLE IF NOT EXISTS 客户 (
    编码 TEXT NOT NULL DEFAULT '',
    公司名 TEXT NOT NULL DEFAULT '',
    电话一 TEXT NOT NULL DEFAULT '',
    性质 TEXT NOT NULL DEFAULT '售价',
    电话二 TEXT NOT NULL DEFAULT '',
    应收款 TEXT NOT NULL DEFAULT '',
    联系人 TEXT NOT NULL DEFAULT '',
    负责人 TEXT NOT NULL DEFAULT '',
    地址 TEXT NOT NULL DEFAULT '',
    传真 TEXT NOT NULL DEFAULT '',
    邮件地址 TEXT NOT NULL DEFAULT '',
    所处街区 TEXT NOT NULL DEFAULT '',
    所处片区 TEXT NOT NULL DEFAULT '',
    行业类别 TEXT NOT NULL DEFAULT '',
    规模 TEXT NOT NULL DEFAULT '',
    信用等级 TEXT NOT NULL DEFAULT '',
    信用额度 TEXT NOT NULL DEFAULT '',
    结账方式 TEXT NOT NULL DEFAULT '',
    结账日 TEXT NOT NULL DEFAULT '',
    银行账号 TEXT NOT NULL DEFAULT '',
    税号 TEXT NOT NULL DEFAULT '',
    业务员 TEXT NOT NULL DEFAULT '',
    进场费 TEXT NOT NULL DEFAULT '',
    进场起始 TEXT NOT NULL DEFAULT '',
    进场天数 TEXT NOT NULL DEFAULT '',
    营业面积 TEXT NOT NULL DEFAULT '',
    桌数 TEXT NOT NULL DEFAULT '',
    包间 TEXT NOT NULL DEFAULT '',
    客户等级 TEXT NOT NULL DEFAULT '',
    ID INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_客户_编码 ON 客户 (编码);
CREATE INDEX IF NOT EXISTS ix_客户_公司名 ON 客户 (公司名);

-- Suppliers (电话一 holds the address, 电话二 the fax)
CREATE TABLE IF NOT EXISTS 供应商 (
    编码 TEXT NOT NULL DEFAULT '',
    公司名 TEXT NOT NULL DEFAULT '',
    联系人 TEXT NOT NULL DEFAULT '',
    电话一 TEXT NOT NULL DEFAULT '',
    电话二 TEXT NOT NULL DEFAULT '',
    电话 TEXT NOT NULL DEFAULT '',
    手机 TEXT NOT NULL DEFAULT '',
    邮箱 TEXT NOT NULL DEFAULT '',
    银行账户 TEXT NOT NULL DEFAULT '',
    行业类别 TEXT NOT NULL DEFAULT '',
    期初应付 TEXT NOT NULL DEFAULT '',
    应付款 TEXT NOT NULL DEFAULT '',
    ID INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_供应商_编码 ON 供应商 (编码);
CREATE INDEX IF NOT EXISTS ix_供应商_公司名 ON 供应商 (公司名);

-- Locations (货位名称 is also the name of the location's stock table)
CREATE TABLE IF NOT EXISTS 货位 (
    货位编码 TEXT NOT NULL DEFAULT '',
    货位名称 TEXT NOT NULL DEFAULT '',
    货位性质 TEXT NOT NULL DEFAULT '',
    管理人员 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_货位_货位名称 ON 货位 (货位名称);
CREATE INDEX IF NOT EXISTS ix_货位_货位编码 ON 货位 (货位编码);

-- Salesmen
CREATE TABLE IF NOT EXISTS 业务员 (
    客服代号 TEXT NOT NULL DEFAULT '',
    业务员姓名 TEXT NOT NULL DEFAULT '',
    身份证号 TEXT NOT NULL DEFAULT '',
    电话 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    家庭地址 TEXT NOT NULL DEFAULT '',
    手机 TEXT NOT NULL DEFAULT '',
    邮箱 TEXT NOT NULL DEFAULT '',
    学历 TEXT NOT NULL DEFAULT '',
    工资卡号 TEXT NOT NULL DEFAULT '',
    所属片区 TEXT NOT NULL DEFAULT '',
    ID INTEGER NOT NULL DEFAULT 0,
    自编号 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_业务员_客服代号 ON 业务员 (客服代号);
CREATE INDEX IF NOT EXISTS ix_业务员_业务员姓名 ON 业务员 (业务员姓名);

-- Members (邮编 = points, 购物目的 = stored value, 手提电话 = birthday), member discounts, points gifts and history
CREATE TABLE IF NOT EXISTS 会员 (
    快捷码 TEXT NOT NULL DEFAULT '',
    持卡人姓名 TEXT NOT NULL DEFAULT '',
    身份证号 TEXT NOT NULL DEFAULT '',
    电话 TEXT NOT NULL DEFAULT '',
    手提电话 TEXT NOT NULL DEFAULT '',
    卡号 TEXT NOT NULL DEFAULT '',
    持卡人通信地址 TEXT NOT NULL DEFAULT '',
    邮编 REAL NOT NULL DEFAULT 0,
    会员等级 TEXT NOT NULL DEFAULT '',
    购物目的 REAL NOT NULL DEFAULT 0,
    会员售价 TEXT NOT NULL DEFAULT '',
    性别 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_会员_卡号 ON 会员 (卡号);
CREATE INDEX IF NOT EXISTS ix_会员_快捷码 ON 会员 (快捷码);
CREATE INDEX IF NOT EXISTS ix_会员_持卡人姓名 ON 会员 (持卡人姓名);
CREATE TABLE IF NOT EXISTS 会员活动 (
    会员类型 TEXT NOT NULL DEFAULT '',
    折扣 REAL NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS 积分兑换表 (
    autoid INTEGER PRIMARY KEY AUTOINCREMENT,
    spname TEXT NOT NULL DEFAULT '',
    jf_cou REAL NOT NULL DEFAULT 0,
    C_memo TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_积分兑换表_spname ON 积分兑换表 (spname);
CREATE TABLE IF NOT EXISTS 积分兑换明细 (
    autoid INTEGER PRIMARY KEY AUTOINCREMENT,
    spname TEXT NOT NULL DEFAULT '',
    jf_cou REAL NOT NULL DEFAULT 0,
    rh_date TEXT NOT NULL DEFAULT '',
    rh_hyname TEXT NOT NULL DEFAULT '',
    rh_hycard TEXT NOT NULL DEFAULT '',
    rh_option TEXT NOT NULL DEFAULT '',
    sys_option TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_积分兑换明细_rh_hycard ON 积分兑换明细 (rh_hycard);
CREATE INDEX IF NOT EXISTS ix_积分兑换明细_rh_date ON 积分兑换明细 (rh_date);

-- Customers' last prices (per smallest unit)
CREATE TABLE IF NOT EXISTS 客户售价 (
    商品编码 TEXT NOT NULL DEFAULT '',
    客户编码 TEXT NOT NULL DEFAULT '',
    最近售价 REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_客户售价_客户商品 ON 客户售价 (客户编码, 商品编码);
CREATE INDEX IF NOT EXISTS ix_客户售价_商品编码 ON 客户售价 (商品编码);

-- Borrowers of goods lent out
CREATE TABLE IF NOT EXISTS 借货人表 (
    编码 TEXT NOT NULL DEFAULT '',
    联系人 TEXT NOT NULL DEFAULT '',
    电话 TEXT NOT NULL DEFAULT '',
    住址 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_借货人表_编码 ON 借货人表 (编码);
CREATE INDEX IF NOT EXISTS ix_借货人表_联系人 ON 借货人表 (联系人);

-- Stock totals (quantities in the product's smallest unit)
CREATE TABLE IF NOT EXISTS 库存 (
    货位 TEXT NOT NULL DEFAULT '库存',
    编码 TEXT NOT NULL DEFAULT '',
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    标记 INTEGER NOT NULL DEFAULT 0,
    组合库存 TEXT NOT NULL DEFAULT '0'
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_库存_编码 ON 库存 (编码);
CREATE INDEX IF NOT EXISTS ix_库存_货位 ON 库存 (货位);
CREATE TABLE IF NOT EXISTS 库存2 (
    编码 TEXT NOT NULL DEFAULT '',
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    组合库存 TEXT NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_库存2_编码 ON 库存2 (编码);
CREATE TABLE IF NOT EXISTS 期初库存表 (
    编码 TEXT NOT NULL DEFAULT '',
    期初金额 REAL NOT NULL DEFAULT 0,
    期初库存 REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_期初库存表_编码 ON 期初库存表 (编码);

-- Stock movements (signed, one row per posted line and location)
CREATE TABLE IF NOT EXISTS 库存3 (
    货位 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    标记 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_库存3_日期 ON 库存3 (日期);
CREATE INDEX IF NOT EXISTS ix_库存3_编码 ON 库存3 (编码, 货位);
CREATE INDEX IF NOT EXISTS ix_库存3_货位 ON 库存3 (货位);

-- Stock-limit alert results (all values are display text)
CREATE TABLE IF NOT EXISTS 库存报警表 (
    编码 TEXT NOT NULL DEFAULT '',
    名称 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    当前库存 TEXT NOT NULL DEFAULT '',
    库存上限 TEXT NOT NULL DEFAULT '',
    库存下限 TEXT NOT NULL DEFAULT '',
    超过库存上限 TEXT NOT NULL DEFAULT '',
    低于库存下限 TEXT NOT NULL DEFAULT ''
);

-- Stock over all locations, one row per product (stock queries)
CREATE VIEW IF NOT EXISTS kc_tab_main AS SELECT 库存.编码 AS 编码, 商品.条码 AS 条码, 商品.备注 AS 条形码, 商品.品名 AS 品名, 商品.单位 AS 单位, 库存.数量 AS 数量, CASE WHEN 库存.数量 <> 0 THEN round(库存.金额 / 库存.数量, 4) ELSE 商品.进价 END AS 加权价, 库存.金额 AS 金额, 商品.批价 AS 批价, 商品.售价 AS 售价, 商品.公司名 AS 供应商, 商品.保质期 AS 保质期, 商品.生产日期 AS 生产日期 FROM 库存 JOIN 商品 ON 商品.编码 = 库存.编码;

-- Purchase receipts
CREATE TABLE IF NOT EXISTS 进货主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    供应商 TEXT NOT NULL DEFAULT '',
    公司名 TEXT NOT NULL DEFAULT '',
    摘要 TEXT NOT NULL DEFAULT '',
    账户 TEXT NOT NULL DEFAULT '',
    本次付款 REAL NOT NULL DEFAULT 0,
    发票号码 TEXT NOT NULL DEFAULT '',
    附加说明 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    预发生款 REAL NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_进货主_单号 ON 进货主 (单号);
CREATE INDEX IF NOT EXISTS ix_进货主_日期 ON 进货主 (日期);
CREATE INDEX IF NOT EXISTS ix_进货主_供应商 ON 进货主 (供应商);
CREATE TABLE IF NOT EXISTS 进货子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    条码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    进价 REAL NOT NULL DEFAULT 0,
    入库仓库 TEXT NOT NULL DEFAULT '',
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    新进 REAL NOT NULL DEFAULT 0,
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件进价 REAL NOT NULL DEFAULT 0,
    原进价 REAL NOT NULL DEFAULT 0,
    颜色 TEXT NOT NULL DEFAULT '',
    保质期 TEXT NOT NULL DEFAULT '',
    条形码 TEXT NOT NULL DEFAULT '',
    生产日期 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_进货子_单号 ON 进货子 (单号);
CREATE INDEX IF NOT EXISTS ix_进货子_编码 ON 进货子 (编码);

-- Returns to suppliers
CREATE TABLE IF NOT EXISTS 退货主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    供应商 TEXT NOT NULL DEFAULT '',
    公司名 TEXT NOT NULL DEFAULT '',
    摘要 TEXT NOT NULL DEFAULT '',
    账户 TEXT NOT NULL DEFAULT '',
    本次付款 REAL NOT NULL DEFAULT 0,
    发票号码 TEXT NOT NULL DEFAULT '',
    附加说明 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    预发生款 REAL NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_退货主_单号 ON 退货主 (单号);
CREATE INDEX IF NOT EXISTS ix_退货主_日期 ON 退货主 (日期);
CREATE TABLE IF NOT EXISTS 退货子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    条码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    进价 REAL NOT NULL DEFAULT 0,
    退货仓库 TEXT NOT NULL DEFAULT '',
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    新进 REAL NOT NULL DEFAULT 0,
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件进价 REAL NOT NULL DEFAULT 0,
    原进价 REAL NOT NULL DEFAULT 0,
    条形码 TEXT NOT NULL DEFAULT '',
    保质期 TEXT NOT NULL DEFAULT '',
    生产日期 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_退货子_单号 ON 退货子 (单号);
CREATE INDEX IF NOT EXISTS ix_退货子_编码 ON 退货子 (编码);

-- Purchase orders
CREATE TABLE IF NOT EXISTS 采购订单主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    供应商 TEXT NOT NULL DEFAULT '',
    公司名 TEXT NOT NULL DEFAULT '',
    摘要 TEXT NOT NULL DEFAULT '',
    账户 TEXT NOT NULL DEFAULT '',
    本次付款 REAL NOT NULL DEFAULT 0,
    发票号码 TEXT NOT NULL DEFAULT '',
    附加说明 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    交货日期 TEXT NOT NULL DEFAULT '',
    完成标志 TEXT NOT NULL DEFAULT '未完成',
    预发生款 REAL NOT NULL DEFAULT 0,
    业务员 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_采购订单主_单号 ON 采购订单主 (单号);
CREATE INDEX IF NOT EXISTS ix_采购订单主_日期 ON 采购订单主 (日期);
CREATE TABLE IF NOT EXISTS 采购订单子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    条码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    进价 REAL NOT NULL DEFAULT 0,
    入库仓库 TEXT NOT NULL DEFAULT '',
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    新进 REAL NOT NULL DEFAULT 0,
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件进价 REAL NOT NULL DEFAULT 0,
    原进价 REAL NOT NULL DEFAULT 0,
    保质期 TEXT NOT NULL DEFAULT '',
    生产日期 TEXT NOT NULL DEFAULT '',
    完成数量 REAL NOT NULL DEFAULT 0,
    完成金额 REAL NOT NULL DEFAULT 0,
    颜色 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_采购订单子_单号 ON 采购订单子 (单号);
CREATE INDEX IF NOT EXISTS ix_采购订单子_编码 ON 采购订单子 (编码);

-- Sales deliveries (also the till's sales, numbered POS...)
CREATE TABLE IF NOT EXISTS 销售主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    客户编码 TEXT NOT NULL DEFAULT '',
    客户名称 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    业务员 TEXT NOT NULL DEFAULT '',
    帐户 TEXT NOT NULL DEFAULT '',
    本次收款 REAL NOT NULL DEFAULT 0,
    摘要 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    预发生款 REAL NOT NULL DEFAULT 0,
    发票号码 TEXT NOT NULL DEFAULT '',
    结算标志 TEXT NOT NULL DEFAULT '未付清',
    附加说明 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_销售主_单号 ON 销售主 (单号);
CREATE INDEX IF NOT EXISTS ix_销售主_日期 ON 销售主 (日期);
CREATE INDEX IF NOT EXISTS ix_销售主_客户编码 ON 销售主 (客户编码);
CREATE INDEX IF NOT EXISTS ix_销售主_客户名称 ON 销售主 (客户名称);
-- 记账金额 on the lines of kinds that move stock at cost: the value the approval posted (NULL until then), so
-- that a reversal posts back exactly that whatever 进价 did in between.
CREATE TABLE IF NOT EXISTS 销售子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    售价 REAL NOT NULL DEFAULT 0,
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件售价 REAL NOT NULL DEFAULT 0,
    原售价 REAL NOT NULL DEFAULT 0,
    出货仓库 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    成本价 REAL NOT NULL DEFAULT 0,
    客户编码 TEXT NOT NULL DEFAULT '',
    有效期 TEXT NOT NULL DEFAULT '',
    生产日期 TEXT NOT NULL DEFAULT '',
    保质期 TEXT NOT NULL DEFAULT '',
    颜色 TEXT NOT NULL DEFAULT '',
    记账金额 REAL
);
CREATE INDEX IF NOT EXISTS ix_销售子_单号 ON 销售子 (单号);
CREATE INDEX IF NOT EXISTS ix_销售子_编码 ON 销售子 (编码);

-- Customer returns
CREATE TABLE IF NOT EXISTS 销售退货主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    客户编码 TEXT NOT NULL DEFAULT '',
    客户名称 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    业务员 TEXT NOT NULL DEFAULT '',
    帐户 TEXT NOT NULL DEFAULT '',
    本次收款 REAL NOT NULL DEFAULT 0,
    摘要 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    预发生款 REAL NOT NULL DEFAULT 0,
    发票号码 TEXT NOT NULL DEFAULT '',
    结算标志 TEXT NOT NULL DEFAULT '未付清',
    附加说明 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_销售退货主_单号 ON 销售退货主 (单号);
CREATE INDEX IF NOT EXISTS ix_销售退货主_日期 ON 销售退货主 (日期);
CREATE TABLE IF NOT EXISTS 销售退货子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    售价 REAL NOT NULL DEFAULT 0,
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件售价 REAL NOT NULL DEFAULT 0,
    原售价 REAL NOT NULL DEFAULT 0,
    出货仓库 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    成本价 REAL NOT NULL DEFAULT 0,
    客户编码 TEXT NOT NULL DEFAULT '',
    生产日期 TEXT NOT NULL DEFAULT '',
    颜色 TEXT NOT NULL DEFAULT '',
    记账金额 REAL
);
CREATE INDEX IF NOT EXISTS ix_销售退货子_单号 ON 销售退货子 (单号);
CREATE INDEX IF NOT EXISTS ix_销售退货子_编码 ON 销售退货子 (编码);

-- Customer orders
CREATE TABLE IF NOT EXISTS 客户订单主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    客户编码 TEXT NOT NULL DEFAULT '',
    客户名称 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    交货日期 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    业务员 TEXT NOT NULL DEFAULT '',
    帐户 TEXT NOT NULL DEFAULT '',
    本次收款 REAL NOT NULL DEFAULT 0,
    摘要 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    预发生款 REAL NOT NULL DEFAULT 0,
    发票号码 TEXT NOT NULL DEFAULT '',
    结算标志 TEXT NOT NULL DEFAULT '未付清',
    完成标志 TEXT NOT NULL DEFAULT '未完成',
    附加说明 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_客户订单主_单号 ON 客户订单主 (单号);
CREATE INDEX IF NOT EXISTS ix_客户订单主_日期 ON 客户订单主 (日期);
CREATE TABLE IF NOT EXISTS 客户订单子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    售价 REAL NOT NULL DEFAULT 0,
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件售价 REAL NOT NULL DEFAULT 0,
    原售价 REAL NOT NULL DEFAULT 0,
    出货仓库 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    成本价 REAL NOT NULL DEFAULT 0,
    客户编码 TEXT NOT NULL DEFAULT '',
    颜色 TEXT NOT NULL DEFAULT '',
    完成数量 REAL NOT NULL DEFAULT 0,
    完成金额 REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_客户订单子_单号 ON 客户订单子 (单号);
CREATE INDEX IF NOT EXISTS ix_客户订单子_编码 ON 客户订单子 (编码);

-- Other receipts
CREATE TABLE IF NOT EXISTS 其它入库主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    供应商 TEXT NOT NULL DEFAULT '',
    公司名 TEXT NOT NULL DEFAULT '',
    摘要 TEXT NOT NULL DEFAULT '',
    账户 TEXT NOT NULL DEFAULT '',
    本次付款 TEXT NOT NULL DEFAULT '',
    发票号码 TEXT NOT NULL DEFAULT '',
    附加说明 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    预发生款 REAL NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_其它入库主_单号 ON 其它入库主 (单号);
CREATE INDEX IF NOT EXISTS ix_其它入库主_日期 ON 其它入库主 (日期);
CREATE TABLE IF NOT EXISTS 其它入库子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    条码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    进价 REAL NOT NULL DEFAULT 0,
    入库仓库 TEXT NOT NULL DEFAULT '',
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    新进 TEXT NOT NULL DEFAULT '',
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件进价 TEXT NOT NULL DEFAULT '',
    原进价 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_其它入库子_单号 ON 其它入库子 (单号);
CREATE INDEX IF NOT EXISTS ix_其它入库子_编码 ON 其它入库子 (编码);

-- Other issues
CREATE TABLE IF NOT EXISTS 其它出库主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    客户编码 TEXT NOT NULL DEFAULT '',
    客户名称 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    业务员 TEXT NOT NULL DEFAULT '',
    帐户 TEXT NOT NULL DEFAULT '',
    本次收款 REAL NOT NULL DEFAULT 0,
    摘要 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    预发生款 REAL NOT NULL DEFAULT 0,
    发票号码 TEXT NOT NULL DEFAULT '',
    结算标志 TEXT NOT NULL DEFAULT '未付清',
    附加说明 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_其它出库主_单号 ON 其它出库主 (单号);
CREATE INDEX IF NOT EXISTS ix_其它出库主_日期 ON 其它出库主 (日期);
CREATE TABLE IF NOT EXISTS 其它出库子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    售价 REAL NOT NULL DEFAULT 0,
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件售价 REAL NOT NULL DEFAULT 0,
    原售价 REAL NOT NULL DEFAULT 0,
    出货仓库 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    成本价 REAL NOT NULL DEFAULT 0,
    客户编码 TEXT NOT NULL DEFAULT '',
    颜色 TEXT NOT NULL DEFAULT '',
    记账金额 REAL
);
CREATE INDEX IF NOT EXISTS ix_其它出库子_单号 ON 其它出库子 (单号);
CREATE INDEX IF NOT EXISTS ix_其它出库子_编码 ON 其它出库子 (编码);

-- Stocktaking sheets
CREATE TABLE IF NOT EXISTS 盘点主 (
    单号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    附加说明 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    审核标志 INTEGER NOT NULL DEFAULT 0,
    盘点时间 TEXT NOT NULL DEFAULT '',
    盘点日期 TEXT NOT NULL DEFAULT '',
    盘点数量 REAL NOT NULL DEFAULT 0,
    盘点金额 REAL NOT NULL DEFAULT 0,
    审核日期 TEXT NOT NULL DEFAULT '',
    审核时间 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_盘点主_单号 ON 盘点主 (单号);
CREATE INDEX IF NOT EXISTS ix_盘点主_盘点日期 ON 盘点主 (盘点日期);
CREATE TABLE IF NOT EXISTS 盘点子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    售价 REAL NOT NULL DEFAULT 0,
    个数 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    盘存数量 TEXT NOT NULL DEFAULT '',
    帐面数量 TEXT NOT NULL DEFAULT '',
    帐面金额 REAL NOT NULL DEFAULT 0,
    规格 TEXT NOT NULL DEFAULT '',
    进价 REAL NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT '',
    盘存金额 REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_盘点子_单号 ON 盘点子 (单号);
CREATE INDEX IF NOT EXISTS ix_盘点子_编码 ON 盘点子 (编码);
-- What a stocktake's approval replaced, so that its reversal can undo it: each counted product's location row
-- before and after, and the 库存3 rows it removed ('移除') and wrote ('写入').
CREATE TABLE IF NOT EXISTS 盘点前库存 (
    单号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    原数量 REAL NOT NULL DEFAULT 0,
    原金额 REAL NOT NULL DEFAULT 0,
    新数量 REAL NOT NULL DEFAULT 0,
    新金额 REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_盘点前库存_单号 ON 盘点前库存 (单号);
CREATE TABLE IF NOT EXISTS 盘点前库存3 (
    单号 TEXT NOT NULL DEFAULT '',
    类别 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    标记 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_盘点前库存3_单号 ON 盘点前库存3 (单号);

-- Transfers between locations
CREATE TABLE IF NOT EXISTS 库存调拨主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    客户编码 TEXT NOT NULL DEFAULT '',
    客户名称 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    业务员 TEXT NOT NULL DEFAULT '',
    帐户 TEXT NOT NULL DEFAULT '',
    本次收款 REAL NOT NULL DEFAULT 0,
    摘要 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    预发生款 REAL NOT NULL DEFAULT 0,
    发票号码 TEXT NOT NULL DEFAULT '',
    结算标志 TEXT NOT NULL DEFAULT '未付清',
    附加说明 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_库存调拨主_单号 ON 库存调拨主 (单号);
CREATE INDEX IF NOT EXISTS ix_库存调拨主_日期 ON 库存调拨主 (日期);
CREATE TABLE IF NOT EXISTS 库存调拨子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    入库仓库 TEXT NOT NULL DEFAULT '',
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件售价 REAL NOT NULL DEFAULT 0,
    原售价 REAL NOT NULL DEFAULT 0,
    出货仓库 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    成本价 REAL NOT NULL DEFAULT 0,
    客户编码 TEXT NOT NULL DEFAULT '',
    记账金额 REAL
);
CREATE INDEX IF NOT EXISTS ix_库存调拨子_单号 ON 库存调拨子 (单号);
CREATE INDEX IF NOT EXISTS ix_库存调拨子_编码 ON 库存调拨子 (编码);

-- Goods lent out and returned
CREATE TABLE IF NOT EXISTS 归还主 (
    单号 TEXT NOT NULL DEFAULT '',
    发票号 TEXT NOT NULL DEFAULT '',
    货位 TEXT NOT NULL DEFAULT '',
    客户编码 TEXT NOT NULL DEFAULT '',
    客户名称 TEXT NOT NULL DEFAULT '',
    数量合计 REAL NOT NULL DEFAULT 0,
    金额合计 REAL NOT NULL DEFAULT 0,
    审核标志 INTEGER NOT NULL DEFAULT 0,
    日期 TEXT NOT NULL DEFAULT '',
    时间 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    业务员 TEXT NOT NULL DEFAULT '',
    帐户 TEXT NOT NULL DEFAULT '',
    本次收款 REAL NOT NULL DEFAULT 0,
    摘要 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    预发生款 REAL NOT NULL DEFAULT 0,
    结算标志 TEXT NOT NULL DEFAULT '未付清'
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_归还主_单号 ON 归还主 (单号);
CREATE INDEX IF NOT EXISTS ix_归还主_日期 ON 归还主 (日期);
CREATE TABLE IF NOT EXISTS 归还子 (
    序号 INTEGER NOT NULL DEFAULT 0,
    单号 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    品名 TEXT NOT NULL DEFAULT '',
    单位 TEXT NOT NULL DEFAULT '',
    售价 REAL NOT NULL DEFAULT 0,
    数量 REAL NOT NULL DEFAULT 0,
    金额 REAL NOT NULL DEFAULT 0,
    大单位 TEXT NOT NULL DEFAULT '',
    件数量 REAL NOT NULL DEFAULT 0,
    进率 REAL NOT NULL DEFAULT 1,
    件售价 REAL NOT NULL DEFAULT 0,
    原售价 REAL NOT NULL DEFAULT 0,
    出货仓库 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    成本价 REAL NOT NULL DEFAULT 0,
    客户编码 TEXT NOT NULL DEFAULT '',
    颜色 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_归还子_单号 ON 归还子 (单号);
CREATE INDEX IF NOT EXISTS ix_归还子_编码 ON 归还子 (编码);

-- Receivables
CREATE TABLE IF NOT EXISTS 销售应收款表 (
    订单号 TEXT NOT NULL DEFAULT '',
    处理单据 TEXT NOT NULL DEFAULT '',
    客户名称 TEXT NOT NULL DEFAULT '',
    应收款编码 TEXT NOT NULL DEFAULT '',
    发生日期 TEXT NOT NULL DEFAULT '',
    收款日期 TEXT NOT NULL DEFAULT '',
    应收款 REAL NOT NULL DEFAULT 0,
    去零头 REAL NOT NULL DEFAULT 0,
    已收款 REAL NOT NULL DEFAULT 0,
    欠款 REAL NOT NULL DEFAULT 0,
    录入日期 TEXT NOT NULL DEFAULT '',
    付清状态 TEXT NOT NULL DEFAULT '未付清',
    发票号 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_销售应收款表_处理单据 ON 销售应收款表 (处理单据);
CREATE INDEX IF NOT EXISTS ix_销售应收款表_客户名称 ON 销售应收款表 (客户名称);
CREATE INDEX IF NOT EXISTS ix_销售应收款表_发生日期 ON 销售应收款表 (发生日期);
CREATE INDEX IF NOT EXISTS ix_销售应收款表_应收款编码 ON 销售应收款表 (应收款编码);

-- Payables
CREATE TABLE IF NOT EXISTS 采购应付款表 (
    订单号 TEXT NOT NULL DEFAULT '',
    处理单据 TEXT NOT NULL DEFAULT '',
    供应商 TEXT NOT NULL DEFAULT '',
    应付款编码 TEXT NOT NULL DEFAULT '',
    发生日期 TEXT NOT NULL DEFAULT '',
    付款日期 TEXT NOT NULL DEFAULT '',
    应付金额 REAL NOT NULL DEFAULT 0,
    去零头 REAL NOT NULL DEFAULT 0,
    已付金额 REAL NOT NULL DEFAULT 0,
    还欠进货款 REAL NOT NULL DEFAULT 0,
    录入日期 TEXT NOT NULL DEFAULT '',
    付清状态 TEXT NOT NULL DEFAULT '未付清',
    发票号 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    还欠采购订单款 REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_采购应付款表_处理单据 ON 采购应付款表 (处理单据);
CREATE INDEX IF NOT EXISTS ix_采购应付款表_供应商 ON 采购应付款表 (供应商);
CREATE INDEX IF NOT EXISTS ix_采购应付款表_发生日期 ON 采购应付款表 (发生日期);
CREATE INDEX IF NOT EXISTS ix_采购应付款表_应付款编码 ON 采购应付款表 (应付款编码);

-- Credits netted by a receipt or payment (冲抵单号: its number), or by the offset row that carries a credit left
-- over (冲抵单号: that row's 处理单据): what each open row it closed was settled by, so that deleting the one that
-- netted gives it back
CREATE TABLE IF NOT EXISTS 销售收款冲抵 (
    冲抵单号 TEXT NOT NULL DEFAULT '',
    处理单据 TEXT NOT NULL DEFAULT '',
    应收款编码 TEXT NOT NULL DEFAULT '',
    金额 REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_销售收款冲抵_冲抵单号 ON 销售收款冲抵 (冲抵单号);
CREATE INDEX IF NOT EXISTS ix_销售收款冲抵_处理单据 ON 销售收款冲抵 (处理单据);
CREATE TABLE IF NOT EXISTS 采购付款冲抵 (
    冲抵单号 TEXT NOT NULL DEFAULT '',
    处理单据 TEXT NOT NULL DEFAULT '',
    应付款编码 TEXT NOT NULL DEFAULT '',
    金额 REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_采购付款冲抵_冲抵单号 ON 采购付款冲抵 (冲抵单号);
CREATE INDEX IF NOT EXISTS ix_采购付款冲抵_处理单据 ON 采购付款冲抵 (处理单据);

-- Customer receipts
CREATE TABLE IF NOT EXISTS 销售收款表 (
    客户名称 TEXT NOT NULL DEFAULT '',
    收款单编码 TEXT NOT NULL DEFAULT '',
    收款日期 TEXT NOT NULL DEFAULT '',
    收款金额 REAL NOT NULL DEFAULT 0,
    发票号 TEXT NOT NULL DEFAULT '',
    经手人 TEXT NOT NULL DEFAULT '',
    收款方式 TEXT NOT NULL DEFAULT '',
    收款去向 TEXT NOT NULL DEFAULT '',
    审核标志 INTEGER NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT '',
    处理单号 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_销售收款表_收款单编码 ON 销售收款表 (收款单编码);
CREATE INDEX IF NOT EXISTS ix_销售收款表_处理单号 ON 销售收款表 (处理单号);
CREATE INDEX IF NOT EXISTS ix_销售收款表_收款日期 ON 销售收款表 (收款日期);
CREATE INDEX IF NOT EXISTS ix_销售收款表_客户名称 ON 销售收款表 (客户名称);

-- Supplier payments
CREATE TABLE IF NOT EXISTS 采购付款表 (
    供应商 TEXT NOT NULL DEFAULT '',
    付款单编码 TEXT NOT NULL DEFAULT '',
    付款日期 TEXT NOT NULL DEFAULT '',
    付款金额 REAL NOT NULL DEFAULT 0,
    发票号 TEXT NOT NULL DEFAULT '',
    经手人 TEXT NOT NULL DEFAULT '',
    付款方式 TEXT NOT NULL DEFAULT '',
    付款来源 TEXT NOT NULL DEFAULT '',
    审核标志 INTEGER NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT '',
    处理单据 TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_采购付款表_付款单编码 ON 采购付款表 (付款单编码);
CREATE INDEX IF NOT EXISTS ix_采购付款表_处理单据 ON 采购付款表 (处理单据);
CREATE INDEX IF NOT EXISTS ix_采购付款表_付款日期 ON 采购付款表 (付款日期);
CREATE INDEX IF NOT EXISTS ix_采购付款表_供应商 ON 采购付款表 (供应商);

-- Cash journal (备注 holds the account name)
CREATE TABLE IF NOT EXISTS 现金明细表 (
    auoid INTEGER PRIMARY KEY AUTOINCREMENT,
    自动编码 TEXT NOT NULL DEFAULT '',
    编码 TEXT NOT NULL DEFAULT '',
    日期 TEXT NOT NULL DEFAULT '',
    业务类型 TEXT NOT NULL DEFAULT '',
    借方发生 REAL NOT NULL DEFAULT 0,
    贷方发生 REAL NOT NULL DEFAULT 0,
    余额 REAL NOT NULL DEFAULT 0,
    票据号码 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '',
    审核状态 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_现金明细表_日期 ON 现金明细表 (日期);
CREATE INDEX IF NOT EXISTS ix_现金明细表_编码 ON 现金明细表 (编码);
CREATE INDEX IF NOT EXISTS ix_现金明细表_备注 ON 现金明细表 (备注);

-- Transfers between accounts
CREATE TABLE IF NOT EXISTS 存取款表 (
    单据 TEXT NOT NULL DEFAULT '',
    日期 TEXT NOT NULL DEFAULT '',
    金额 REAL NOT NULL DEFAULT 0,
    转出帐户 TEXT NOT NULL DEFAULT '',
    转入帐户 TEXT NOT NULL DEFAULT '',
    经手人 TEXT NOT NULL DEFAULT '',
    审核状态 INTEGER NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT '',
    相关单据 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_存取款表_单据 ON 存取款表 (单据);
CREATE INDEX IF NOT EXISTS ix_存取款表_日期 ON 存取款表 (日期);

-- Other income and expense vouchers
CREATE TABLE IF NOT EXISTS 其它费用收入表 (
    编码 TEXT NOT NULL DEFAULT '',
    收款日期 TEXT NOT NULL DEFAULT '',
    收款项目 TEXT NOT NULL DEFAULT '',
    金额 REAL NOT NULL DEFAULT 0,
    收款方式 TEXT NOT NULL DEFAULT '',
    收款去向 TEXT NOT NULL DEFAULT '',
    经手人 TEXT NOT NULL DEFAULT '',
    审核状态 INTEGER NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT '',
    相关单据 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    付款客户 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_其它费用收入表_编码 ON 其它费用收入表 (编码);
CREATE INDEX IF NOT EXISTS ix_其它费用收入表_收款日期 ON 其它费用收入表 (收款日期);
CREATE TABLE IF NOT EXISTS 其它费用支出表 (
    编码 TEXT NOT NULL DEFAULT '',
    付款日期 TEXT NOT NULL DEFAULT '',
    付款项目 TEXT NOT NULL DEFAULT '',
    金额 REAL NOT NULL DEFAULT 0,
    付款方式 TEXT NOT NULL DEFAULT '',
    付款来源 TEXT NOT NULL DEFAULT '',
    经手人 TEXT NOT NULL DEFAULT '',
    审核状态 INTEGER NOT NULL DEFAULT 0,
    备注 TEXT NOT NULL DEFAULT '',
    相关单据 TEXT NOT NULL DEFAULT '',
    操作员 TEXT NOT NULL DEFAULT '',
    付款客户 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_其它费用支出表_编码 ON 其它费用支出表 (编码);
CREATE INDEX IF NOT EXISTS ix_其它费用支出表_付款日期 ON 其它费用支出表 (付款日期);

-- Data-collector import rows (sales, stocktaking, purchase receipt)
CREATE TABLE IF NOT EXISTS sell_pdj_tab (
    autoid INTEGER PRIMARY KEY AUTOINCREMENT,
    txm TEXT NOT NULL DEFAULT '',
    pdsl REAL NOT NULL DEFAULT 0,
    drsm TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS pdj_tab (
    autoid INTEGER PRIMARY KEY AUTOINCREMENT,
    txm TEXT NOT NULL DEFAULT '',
    pdsl REAL NOT NULL DEFAULT 0,
    drsm TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS input_pdj_tab (
    autoid INTEGER PRIMARY KEY AUTOINCREMENT,
    txm TEXT NOT NULL DEFAULT '',
    pdsl REAL NOT NULL DEFAULT 0,
    drsm TEXT NOT NULL DEFAULT ''
);

-- Till shift handovers
CREATE TABLE IF NOT EXISTS jiaoban_tab (
    jb_datetime TEXT NOT NULL DEFAULT '',
    jab_option TEXT NOT NULL DEFAULT '',
    jeb_option TEXT NOT NULL DEFAULT '',
    jb_shoukuan REAL NOT NULL DEFAULT 0,
    jb_xianjin REAL NOT NULL DEFAULT 0,
    byje REAL NOT NULL DEFAULT 0,
    jb_byje REAL NOT NULL DEFAULT 0,
    jb_hbyje REAL NOT NULL DEFAULT 0,
    jb_memo TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_jiaoban_tab_jb_datetime ON jiaoban_tab (jb_datetime);

-- Report work tables (emptied and refilled by each run, numbers may be empty)
CREATE TABLE IF NOT EXISTS 客户销售汇总表 (
    客户名称 TEXT DEFAULT '',
    品名 TEXT DEFAULT '',
    单位 TEXT DEFAULT '',
    销售数量 REAL DEFAULT 0,
    销售金额 REAL DEFAULT 0,
    退货数量 REAL DEFAULT 0,
    退货金额 REAL DEFAULT 0,
    赠送数量 REAL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS 采购进货汇总表 (
    供商名称 TEXT DEFAULT '',
    品名 TEXT DEFAULT '',
    单位 TEXT DEFAULT '',
    进货数量 REAL DEFAULT 0,
    进货金额 REAL DEFAULT 0,
    退货数量 REAL DEFAULT 0,
    退货金额 REAL DEFAULT 0,
    赠送数量 REAL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS 采购订单报表 (
    编码 TEXT DEFAULT '',
    品名 TEXT DEFAULT '',
    数量合计 TEXT DEFAULT '',
    金额合计 REAL DEFAULT 0,
    完成数量 TEXT DEFAULT '',
    完成金额 REAL DEFAULT 0,
    数量合计1 REAL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS 采购订单报表1 (
    编码 TEXT DEFAULT '',
    品名 TEXT DEFAULT '',
    数量合计 TEXT DEFAULT '',
    金额合计 REAL DEFAULT 0,
    完成数量 TEXT DEFAULT '',
    完成金额 REAL DEFAULT 0,
    数量合计1 REAL DEFAULT 0,
    日期 TEXT DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 销售订单报表 (
    编码 TEXT DEFAULT '',
    品名 TEXT DEFAULT '',
    数量合计 TEXT DEFAULT '',
    金额合计 REAL DEFAULT 0,
    完成数量 TEXT DEFAULT '',
    完成金额 REAL DEFAULT 0,
    数量合计1 REAL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS 销售订单报表1 (
    编码 TEXT DEFAULT '',
    品名 TEXT DEFAULT '',
    数量合计 TEXT DEFAULT '',
    金额合计 REAL DEFAULT 0,
    完成数量 TEXT DEFAULT '',
    完成金额 REAL DEFAULT 0,
    数量合计1 REAL DEFAULT 0,
    日期 TEXT DEFAULT ''
);
CREATE TABLE IF NOT EXISTS jgshb (
    单号 TEXT DEFAULT '',
    品名 TEXT DEFAULT '',
    正常销售价格 REAL DEFAULT 0,
    出货价格 REAL DEFAULT 0,
    出货单位 TEXT DEFAULT '',
    出货数量 REAL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS 库存转结表 (
    备注 TEXT NOT NULL DEFAULT ''
);

-- Older tables that nothing reads or writes, emptied by system initialisation
CREATE TABLE IF NOT EXISTS 报价新品通知 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 采购收货主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 采购收货子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 采购主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 采购子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 产品名 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 产品销售报表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 出库主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 出库子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 促销主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 促销子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 费用类型 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 付货款记录 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 付款单主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 付款单子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 付款记录 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 供应商付款表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 固定资产 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 进货表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 客户备注 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 客户库存 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 客户销售主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 客户销售子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 客户应收款表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 库存变动表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 库存处理表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 库存汇总表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 库存帐目表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 临时表二 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 其它费用主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 其它费用子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 其它付款单主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 其它付款单子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 其它收款单主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 其它收款单子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 商品出库主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 商品出库子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 收款记录 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 收款主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 收款子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 收入类型 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 退货表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 销售表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 销售情况表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 销售日报 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 销售子1 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 新产品表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 优惠主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 优惠子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 资产变卖主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 资产变卖子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 资产购置主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 资产购置子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 资产折旧主 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 资产折旧子 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 总体合计表 (
    备注 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 上月结存表 (
    备注 TEXT NOT NULL DEFAULT ''
);

-- Column catalogue (used by the Excel imports)
CREATE VIEW IF NOT EXISTS syscolumns AS SELECT m.name AS tname, p.name AS cname FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type='table';

-- The number of products of each category (the product list's record count), kept by triggers on 商品 (made with
-- the product search's substring index in the schema's own step).
CREATE TABLE IF NOT EXISTS 商品类别计数 (
    类别 TEXT NOT NULL PRIMARY KEY,
    数量 INTEGER NOT NULL DEFAULT 0
);

-- The marks of saves committed on a server, each written in its save's own transaction: a program whose COMMIT's
-- answer was lost asks for its mark to know whether that save was stored, whoever stored the same number since.
CREATE TABLE IF NOT EXISTS 保存标记 (
    标记 TEXT NOT NULL PRIMARY KEY,
    时间 TEXT NOT NULL DEFAULT ''
);
