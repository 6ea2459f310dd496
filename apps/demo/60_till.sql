-- Demo account set ZT001: the till's scale goods. 散装绿豆 is weighed at the counter; its 备注 is the scale key
-- "2800001" (identifier "28" and five product digits), so a scale label 2800001 + five amount digits (+ check digit)
-- finds it under the layout of the demo set's posset.ini.
UPDATE 商品 SET 备注='2800001' WHERE 编码='B5S35';

-- A paid till sale of member 郑丽华 (card 88000003, class 黄金会员折扣: 0.9 off every line), cashier 李收银, shipped
-- from the till's location 一号仓库 and paid in cash into 现金 as the till posts it: the sale approved, the cash
-- journal row with 现金 620 + 16.2, each line out of 一号仓库, 库存, 库存2 and 库存3 at its 进价, the paid receivable
-- and the approved receipt. 组合库存 is the new quantity in 箱 and 瓶 (24 瓶 in a 箱).
INSERT INTO 销售主 (单号,发票号,货位,客户编码,客户名称,数量合计,金额合计,审核标志,日期,时间,操作员,业务员,帐户,本次收款,摘要,备注,预发生款,发票号码,结算标志) VALUES ('POS20261210093000','88000003','','SCPOS01','商场POS直接客户',0,16.2,1,'2026-12-10','09:30:00','李收银','','',0,'销售','',0,'','未付清');
INSERT INTO 销售子 (序号,单号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,件售价,原售价,出货仓库,备注,成本价,客户编码) VALUES (1,'POS20261210093000','B3S1','可乐500ml','瓶',0,2,5.4,'瓶',2,0.9,3,0,'一号仓库','',2.1,'黄金会员');
INSERT INTO 销售子 (序号,单号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,件售价,原售价,出货仓库,备注,成本价,客户编码) VALUES (2,'POS20261210093000','B3S2','矿泉水550ml','瓶',0,6,10.8,'瓶',6,0.9,2,0,'一号仓库','',0.9,'黄金会员');
INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2026-12-10','09:30:00','本地计算机','李收银','新增销售单据,单据号为:POS20261210093000','重要','002');
INSERT INTO 现金明细表 (自动编码,编码,日期,业务类型,借方发生,贷方发生,余额,票据号码,备注,审核状态) VALUES ('ZDBM20261210093100','SK20261210093100','2026-12-10','销售收款出入',16.2,0,636.2,'','现金',1);
UPDATE 银行帐户表 SET 期未额=636.2 WHERE 账户名称='现金';
UPDATE "一号仓库" SET 数量=478,金额=1003.8,组合库存='19箱22瓶' WHERE 编码='B3S1';
UPDATE "一号仓库" SET 数量=714,金额=642.6,组合库存='29箱18瓶' WHERE 编码='B3S2';
UPDATE 库存 SET 数量=550,金额=1155,组合库存='22箱22瓶' WHERE 编码='B3S1';
UPDATE 库存 SET 数量=810,金额=729,组合库存='33箱18瓶' WHERE 编码='B3S2';
UPDATE 库存2 SET 数量=550,金额=1155,组合库存='22箱22瓶' WHERE 编码='B3S1';
UPDATE 库存2 SET 数量=810,金额=729,组合库存='33箱18瓶' WHERE 编码='B3S2';
INSERT INTO 库存3 (货位,金额,日期,标记,数量,编码) VALUES ('一号仓库',-4.2,'2026-12-10',0,-2,'B3S1');
INSERT INTO 库存3 (货位,金额,日期,标记,数量,编码) VALUES ('一号仓库',-5.4,'2026-12-10',0,-6,'B3S2');
INSERT INTO 销售应收款表 (订单号,处理单据,客户名称,应收款编码,发生日期,收款日期,应收款,去零头,已收款,欠款,录入日期,付清状态,发票号) VALUES ('88000003','POS20261210093000','郑丽华','YS20261210093100','2026-12-10','2026-12-10',16.2,0,16.2,0,'2026-12-10','已付清','');
INSERT INTO 销售收款表 (客户名称,收款单编码,收款日期,收款金额,发票号,经手人,收款方式,收款去向,审核标志,备注,处理单号) VALUES ('郑丽华','SK20261210093100','2026-12-10',16.2,'','李收银','现金','现金',1,'自动审核生成收款单','POS20261210093000');
