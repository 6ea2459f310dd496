#pragma once

#include <QString>

namespace finance {

// Who acts: the operator's number and name and the computer name the operation log records. Logic takes it as a
// value instead of reading the process-wide login.
struct ActingOperator {
    QString number;
    QString name;
    QString computerName = QStringLiteral("本地计算机");
};

// The logged-in operator of the back office, for the windows to hand to logic.
ActingOperator loggedInOperator();

} // namespace finance
