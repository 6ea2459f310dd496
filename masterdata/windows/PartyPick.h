#pragma once

#include <QChar>
#include <QLineEdit>
#include <QPointer>

#include <functional>

// The caller's side of the customer and supplier pickers. Before each opening the caller sets the box that
// receives the name (required) and, when that box is named "Edit3", the box that receives the code, plus the
// key handler of the box the picker "presses" after writing both: the code box for customers, the name box for
// suppliers; the handler gets that box and the key "$". The picker clears all three when it closes, so they
// belong to one opening.
using PickKeyHandler = std::function<void(QLineEdit *box, QChar key)>;

extern QPointer<QLineEdit> CustomerPickNameEdit;
extern QPointer<QLineEdit> CustomerPickCodeEdit;
extern PickKeyHandler CustomerPickKeyPress;

extern QPointer<QLineEdit> SupplierPickNameEdit;
extern QPointer<QLineEdit> SupplierPickCodeEdit;
extern PickKeyHandler SupplierPickKeyPress;
