-- Demo members with points and stored value, beside HY001 and HY002 of demo_zt001.sql.
-- Points are the result of the history rows below: redemptions and
-- adjustments are rows of 积分兑换明细 (only inserts here, so the order against demo_zt001.sql does not matter).
INSERT INTO 会员 (快捷码,持卡人姓名,身份证号,电话,手提电话,卡号,持卡人通信地址,邮编,会员等级,购物目的,会员售价,性别) VALUES ('HY003','郑丽华','演示-0003','13600000403','11-20','88000003','示例市光明街8号',80,'黄金',200,'黄金会员折扣','女');
INSERT INTO 会员 (快捷码,持卡人姓名,身份证号,电话,手提电话,卡号,持卡人通信地址,邮编,会员等级,购物目的,会员售价,性别) VALUES ('HY004','孙建国','演示-0004','13600000404','02-14','88000004','示例市南湖路16号',35,'普通',100,'普通会员折扣','男');
INSERT INTO 会员 (快捷码,持卡人姓名,身份证号,电话,手提电话,卡号,持卡人通信地址,邮编,会员等级,购物目的,会员售价,性别) VALUES ('HY005','钱芳','演示-0005','13600000405','09-09','88000005','示例市幸福小区5栋',300,'普通',0,'普通会员折扣','女');
INSERT INTO 积分兑换表 (spname,jf_cou,"C_memo") VALUES ('保温杯',500,'黄金会员优先');

INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2025-01-02','09:10:00','本地计算机','张经理','新增加会员信息资料,新增加的会员名是:郑丽华','重要','001');
INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2025-01-02','09:12:00','本地计算机','张经理','新增加会员信息资料,新增加的会员名是:孙建国','重要','001');
INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2025-01-02','09:14:00','本地计算机','张经理','新增加会员信息资料,新增加的会员名是:钱芳','重要','001');

INSERT INTO 积分兑换明细 (spname,jf_cou,rh_date,rh_hyname,rh_hycard,rh_option,sys_option) VALUES ('环保购物袋',50,'2025-01-06','郑丽华','88000003','兑换商品扣减积分','张经理');
INSERT INTO 积分兑换明细 (spname,jf_cou,rh_date,rh_hyname,rh_hycard,rh_option,sys_option) VALUES ('积分调整',35,'2025-01-08','孙建国','88000004','积分调整操作','张经理');
INSERT INTO 积分兑换明细 (spname,jf_cou,rh_date,rh_hyname,rh_hycard,rh_option,sys_option) VALUES ('原木抽纸一提',200,'2025-01-09','吴大伟','88000002','兑换商品扣减积分','张经理');
