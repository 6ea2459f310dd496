-- Demo account set ZT001: a few operation-log rows and till shift handovers, for the log and handover viewers.
-- The newest handover names 李收银 as the receiver, so the till admits that cashier next.

INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2026-12-01','08:31:05','前台电脑','系统管理员','登录系统','一般','947');
INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2026-12-01','08:40:12','前台电脑','系统管理员','修改了公司的基础资料信息','重要','947');
INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2026-12-03','09:02:44','办公室电脑','张经理','登录系统','一般','001');
INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2026-12-08','14:20:31','办公室电脑','张经理','登录系统','一般','001');
INSERT INTO 日志 (日期,时间,操作电脑名,操作员,操作内容,性质,工号) VALUES ('2026-12-10','17:45:09','办公室电脑','张经理','退出系统','一般','001');

INSERT INTO jiaoban_tab (jb_datetime,jab_option,jeb_option,jb_shoukuan,jb_xianjin,byje,jb_byje,jb_hbyje,jb_memo) VALUES ('2026-12-08 14:00:00','张经理','李收银',1268.5,1468.5,0,200,200,'早班');
INSERT INTO jiaoban_tab (jb_datetime,jab_option,jeb_option,jb_shoukuan,jb_xianjin,byje,jb_byje,jb_hbyje,jb_memo) VALUES ('2026-12-08 21:30:00','李收银','张经理',2035,2230,-5,300,200,'晚班，短款5元');
INSERT INTO jiaoban_tab (jb_datetime,jab_option,jeb_option,jb_shoukuan,jb_xianjin,byje,jb_byje,jb_hbyje,jb_memo) VALUES ('2026-12-09 14:00:00','张经理','李收银',986,1286,0,200,300,'');
