#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QValidator;
class QObject;

// Pieces the member and points dialogs share.
namespace masterdata {
// Accepts plain digits with at most one decimal point (no sign, no exponent); the logic still checks the value.
QValidator *plainNumberValidator(QObject *parent);

struct ConfirmCancelButtons {
    QPushButton *confirm; // RzBitBtn4
    QPushButton *cancel;  // RzBitBtn5, rejects the dialog
};
// The dialog's two buttons; Enter in a box presses neither.
ConfirmCancelButtons makeConfirmCancelButtons(QDialog *dialog, const QString &confirmCaption);
} // namespace masterdata
