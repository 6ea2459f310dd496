#pragma once

#include "printing/logic/ReportTemplate.h"

// The first difference between two templates in words ("区域 2 对象 1: text"), empty when they are the same.
// Compares every setting the writer keeps; parsed expressions are compared through the text they came from.
QString reportTemplateDifference(const ReportTemplate &a, const ReportTemplate &b);
inline bool sameReportTemplate(const ReportTemplate &a, const ReportTemplate &b)
{
    return reportTemplateDifference(a, b).isEmpty();
}
