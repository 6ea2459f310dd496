#pragma once

#include <Qt>

// headerData role of a list model that keeps its own column totals: the sum of a column over every row, or an
// invalid QVariant when the model does not sum that column. The shared grid's footers read it before summing.
constexpr int kColumnTotalRole = Qt::UserRole + 901;
