#pragma once

#include "printing/logic/ReportDataSet.h"
#include "reports/logic/ReportTable.h"

#include <QString>

namespace reports {

// The one matching rule of every report window's filter boxes: `expression` like the bound likePattern(box).
QString likeTest(const QString &expression);
// "%" + the trimmed box + "%", where the box's own "%", "_" and "\" match only themselves: an empty box gives
// "%%", which matches every value but a null.
QString likePattern(const QString &box);
// True when a product-name box holds "[" or "]", which the reports refuse before they run.
bool holdsBrackets(const QString &productName);
// "请先将商品的(中括号)[  ]和括号里面的内容删除后!再进行商品查询!"
QString bracketMessage();
// The rows of a finished run as a report's data set, under the statement's column names, read in place (the
// compact rows are kept, never copied into values).
ReportDataSet dataSetOfRows(const QString &name, ReportRows rows);

} // namespace reports
