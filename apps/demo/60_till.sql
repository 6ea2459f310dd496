-- Demo account set ZT001: the till's scale goods. 散装绿豆 is weighed at the counter; its 备注 is the scale key
-- "2800001" (identifier "28" and five product digits), so a scale label 2800001 + five amount digits (+ check digit)
-- finds it under the layout of the demo set's posset.ini.
UPDATE 商品 SET 备注='2800001' WHERE 编码='B5S35';
