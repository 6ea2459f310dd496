#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace finance {

// An amount box: digits and "." only.
QLineEdit *amountBox(const char *objectName);
QLineEdit *textBox(const char *objectName);
QComboBox *pickList(const char *objectName);
// A labelled field of the entry grid, a red "*" after it for a required field, and an optional button beside it.
void addField(QGridLayout *grid, int row, int column, const QString &label, QWidget *field, bool required = false,
              QWidget *beside = nullptr);
// Stored names show in lists that start editable; the first change turns them all into pick lists,
// keeping each text that the list holds.
void startEditable(const QList<QComboBox *> &lists, const QStringList &texts);
void endEditable(const QList<QComboBox *> &lists);

} // namespace finance
