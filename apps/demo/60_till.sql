-- A held till sale (挂单) of member 孙建国 (card 88000004, class 普通会员折扣: 0.95 off every line), cashier 李收银:
-- saved with 审核标志 0, one 箱 of cola (24 瓶) and three bottles of water; 取 单[F9] offers it to 李收银.
INSERT INTO 销售主 (单号,发票号,货位,客户编码,客户名称,数量合计,金额合计,审核标志,日期,时间,操作员,业务员,帐户,本次收款,摘要,备注,预发生款,发票号码,结算标志) VALUES ('POS20261211150500','88000004','','SCPOS01','商场POS直接客户',0,74.1,0,'2026-12-11','15:05:00','李收银','','',0,'销售','',0,'','未付清');
INSERT INTO 销售子 (序号,单号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,件售价,原售价,出货仓库,备注,成本价,客户编码) VALUES (1,'POS20261211150500','B3S1','可乐500ml','箱',0,24,68.4,'箱',1,0.95,72,0,'一号仓库','',2.1,'普通会员');
INSERT INTO 销售子 (序号,单号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,件售价,原售价,出货仓库,备注,成本价,客户编码) VALUES (2,'POS20261211150500','B3S2','矿泉水550ml','瓶',0,3,5.7,'瓶',3,0.95,2,0,'一号仓库','',0.9,'普通会员');
INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2026-12-11','15:05:00','本地计算机','李收银','新增销售单据,单据号为:POS20261211150500','重要','002');

-- Demo account set ZT001: the till's scale goods. 散装绿豆 is weighed at the counter; its 备注 is the scale key
-- "2800001" (identifier "28" and five product digits), so a scale label 2800001 + five amount digits (+ check digit)
-- finds it under the layout of the demo set's posset.ini.
UPDATE 商品 SET 备注='2800001' WHERE 编码='B5S35';
