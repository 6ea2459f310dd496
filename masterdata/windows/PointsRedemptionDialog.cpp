/*
 * Spends a member's points on a chosen gift. The caller fills RedeemCardNo and calls setMember
 * before the user acts, because the gift handler computes the affordable quantity from the points
 * label's text. Choosing a gift shows its points price and the affordable count, and resets the
 * quantity to 0. Each quantity edit recomputes the points to use. Confirming sends the card
 * number, name, gift, quantity and points to redeemPoints. On success it shows a message and
 * accepts; on failure it warns and stays open.
 */
#include "masterdata/windows/PointsRedemptionDialog.h"

#include "masterdata/windows/MemberDialogParts.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/PointsGifts.h"
#include "masterdata/logic/PointsRedemption.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

PointsRedemptionDialog::PointsRedemptionDialog(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frm_jf_pay"));
    setWindowTitle(QStringLiteral("积分兑换操作"));
    // Creates a parented, named label; the display fields of this dialog are all labels, not edit
    // boxes.
    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_name = label("Label5");
    m_points = label("Label6");
    m_giftPoints = label("Label7");
    m_affordable = label("Label8");
    m_used = label("Label9");
    m_gifts = new QComboBox(this);
    m_gifts->setObjectName(QStringLiteral("cb1"));
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(QStringLiteral("Edit3"));
    // Only plain numbers can be typed as the quantity.
    m_quantity->setValidator(masterdata::plainNumberValidator(this));
    const auto [confirm, cancel] = masterdata::makeConfirmCancelButtons(this, QStringLiteral("确认兑换"));
    for (QWidget *box :
         std::initializer_list<QWidget *>{m_name, m_points, m_gifts, m_giftPoints, m_affordable, m_quantity, m_used})
        fitBoxToText(box, 14);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("会 员 名"), m_name);
    form->addRow(QStringLiteral("会员积分"), m_points);
    form->addRow(QStringLiteral("兑换商品"), m_gifts);
    form->addRow(QStringLiteral("需要积分"), m_giftPoints);
    form->addRow(QStringLiteral("可兑数量"), m_affordable);
    form->addRow(QStringLiteral("兑现数量"), m_quantity);
    form->addRow(QStringLiteral("使用积分"), m_used);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    form->addRow(buttons);

    // A failed gift load shows the error but still builds the dialog, with an empty gift list.
    if (const Result<QStringList> names = pointsGiftNames(m_data); names)
        m_gifts->addItems(*names);
    else
        showError(names.error());
    // Refitted after the names are added.
    fitBoxToText(m_gifts, 14);
    // No gift is selected at first; the signals are connected only after filling, so neither
    // addItems nor this reset runs giftChosen.
    m_gifts->setCurrentIndex(-1);
    connect(m_gifts, &QComboBox::currentTextChanged, this, &PointsRedemptionDialog::giftChosen);
    connect(m_quantity, &QLineEdit::textChanged, this, &PointsRedemptionDialog::quantityEdited);
    connect(confirm, &QPushButton::clicked, this, &PointsRedemptionDialog::redeemClicked);
}

void PointsRedemptionDialog::setMember(const QString &name, double points)
{
    m_name->setText(name);
    m_points->setText(QString::number(points));
}

void PointsRedemptionDialog::giftChosen()
{
    // The empty text of the unselected state is ignored.
    if (m_gifts->currentText().trimmed().isEmpty()) return;
    const Result<TPointsGift> gift = findPointsGift(m_data, m_gifts->currentText());
    if (!gift) return showError(gift.error());
    m_giftPoints->setText(QString::number(gift->points));
    // The balance is read back from the label, so a dialog without setMember reads it as 0 and
    // shows a count computed from 0 points.
    m_affordable->setText(QString::number(affordableQuantity(m_points->text().toDouble(), gift->points)));
    m_quantity->setText(QStringLiteral("0"));
    // Recomputes the points to use for the new gift even when the quantity text did not change.
    quantityEdited();
}

void PointsRedemptionDialog::quantityEdited()
{
    // Recomputed from the current texts alone: the quantity box and the gift's points label.
    m_used->setText(pointsToUseText(m_quantity->text(), m_giftPoints->text()));
}

void PointsRedemptionDialog::redeemClicked()
{
    const QString used = m_used->text().trimmed();
    // Nothing is redeemed, and nothing is said, while the points to use are empty, "-1" or "0".
    if (used.isEmpty() || used == QLatin1String("-1") || used == QLatin1String("0")) return;
    const Result<double> done =
        redeemPoints(m_data, signedInOperator(),
                     {RedeemCardNo, m_name->text(), m_gifts->currentText(), m_quantity->text(), used.toDouble()});
    // A refused redemption keeps the dialog open with the entered values.
    if (!done) return prompts().warning(promptTitle(), done.error().message);
    prompts().information(promptTitle(), QStringLiteral("兑换成功!"));
    accept();
}

} // namespace masterdata
