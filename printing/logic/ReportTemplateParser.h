#pragma once

#include "printing/logic/ReportTemplate.h"

// Report template files (".frf" in qmfrf/): plain UTF-8 text (GBK is accepted too), one "key = value" per
// line under [section] headers; lines starting with # or ; are comments. Sizes and positions are millimetres.
//
//   [page]                        paper = A4 | A3 | A5 | B5 | Letter | Legal | 241x140 (width x height)
//                                 orientation = portrait | landscape
//                                 margins = 15, 10, 15, 10        (left, top, right, bottom)
//                                 font = Noto Sans CJK SC         fontsize = 10   (defaults of every memo)
//   [band KIND]                   KIND: Title, PageHeader, ColumnHeader, MasterData, GroupHeader,
//                                 GroupFooter, Summary, PageFooter.   height = 8
//                                 MasterData: dataset = report_ado (else the report's master data set)
//                                 GroupHeader: condition = report_ado."单号"   (a new group when it changes)
//   [memo] [line] [rect] [fields] objects of the band above them:
//                                 rect = x, y, width, height      (a line runs from x,y to x+width,y+height)
//                                 text = 合计: [SUM(report_ado."金额")]   (\n is a line break)
//                                 font = Noto Serif CJK SC   fontsize = 12   style = bold italic underline
//                                 align = left | center | right, with top | middle | bottom
//                                 frame = none | all | left top right bottom    linewidth = 0.2   wrap = yes | no
//                                 (a memo or row of values that wraps onto more lines than it shows grows, and
//                                 its band with it, outside page headers and footers)
//                                 [fields] only: dataset = NAME, show = names | values | sums, widths = 30, 20
//                                 (columns without a width share the rest; numbers of a left-aligned row
//                                 align right; a sums row shows 合计 in a first column that has no sum)
//
// A template is refused when a band that prints once (Title, PageHeader, ColumnHeader, MasterData, Summary,
// PageFooter) appears twice, a GroupFooter has no GroupHeader before it to close, or an object reaches below
// its band's height.
//
// Bands print in this order: Title (first page), PageHeader and ColumnHeader (every page), per master row the
// GroupHeaders (outermost first), MasterData and the GroupFooters (the first footer closes the first group),
// Summary at the end and PageFooter at the foot of every page. Memo text is literal text with expressions in
// [ ] (see ReportExpression.h). SUM, COUNT, AVG, MIN and MAX run over the band's rows: the group in group
// bands, the page in page bands, every row in Title and Summary, the rows so far of the group in MasterData.

// Parses template text. Fails with "报表模板错误 <source> 第N行: ..." naming the faulty line.
Result<ReportTemplate> parseReportTemplate(const QString &text, const QString &sourceName);
// Reads and parses a template file. Fails with "报表模板文件不存在: <file>" or a parse error.
Result<ReportTemplate> loadReportTemplate(const QString &file);
// Writes a template back in the same format (the file a designer saves).
QString writeReportTemplate(const ReportTemplate &reportTemplate);
