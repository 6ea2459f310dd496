/*
 * Builds the number validator and the confirm and cancel button pair that the member dialogs
 * share.
 */
#include "masterdata/windows/MemberDialogParts.h"

#include <QDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace masterdata {

QValidator *plainNumberValidator(QObject *parent)
{
    // Both parts of the pattern are optional, so an empty box, "12", "12." and ".5" all pass,
    // while "1.2.3" and "-1" are refused.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), parent);
}

ConfirmCancelButtons makeConfirmCancelButtons(QDialog *dialog, const QString &confirmCaption)
{
    auto *confirm = new QPushButton(confirmCaption, dialog);
    confirm->setObjectName(QStringLiteral("RzBitBtn4"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("RzBitBtn5"));
    // With autoDefault off, Enter in a line edit does not press either button.
    for (QPushButton *b : {confirm, cancel})
        b->setAutoDefault(false);
    // Only cancel is wired here; the caller connects confirm to its own action.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {confirm, cancel};
}

} // namespace masterdata
