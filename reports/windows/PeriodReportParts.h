#pragma once

#include <QString>

class QComboBox;
class QDateEdit;
class QToolButton;
class QWidget;
class Tdata;

namespace reports {

// Small parts the order, movement, price-check and designable report windows share.
QToolButton *reportToolButton(const QString &name, const QString &text, const QString &hint, QWidget *parent);
// A date box "yyyy-MM-dd" named `name`, `daysBack` days before today.
QDateEdit *reportDateBox(const QString &name, int daysBack, QWidget *parent);
QString dateOf(const QDateEdit *box);
// ComboBox2: every location in name order, then one empty entry; nothing chosen.
QComboBox *warehouseBox(Tdata &data, QWidget *parent);

} // namespace reports
