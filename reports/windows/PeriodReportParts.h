#pragma once

#include "foundation/windows/lists/ToolButtons.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QWidget;
class Tdata;

namespace reports {

// Small parts the order, movement, price-check and designable report windows share.
// Their tool buttons: captions only, at least 64 wide.
inline constexpr foundation::ToolButtonLook kReportToolButton{.textOnly = true, .minimumWidth = 64};
// A date box "yyyy-MM-dd" named `name`, `daysBack` days before today.
QDateEdit *reportDateBox(const QString &name, int daysBack, QWidget *parent);
QString dateOf(const QDateEdit *box);
// ComboBox2: every location in name order, then one empty entry; nothing chosen.
QComboBox *warehouseBox(Tdata &data, QWidget *parent);

} // namespace reports
