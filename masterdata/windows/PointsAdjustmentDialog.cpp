/*
 * Shows a member's name and current points, takes a new points figure and submits it through
 * adjustPoints. The caller sets AdjustCardNo and calls setMember before exec(). The points shown
 * are kept in m_shownPoints and sent with the typed value.
 */
#include "masterdata/windows/PointsAdjustmentDialog.h"

#include "masterdata/windows/MemberDialogParts.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/PointsRedemption.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

PointsAdjustmentDialog::PointsAdjustmentDialog(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_name(new QLabel(this)), m_points(new QLabel(this)),
      m_newPoints(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frm_jf_tz"));
    setWindowTitle(QStringLiteral("积分调整"));
    m_name->setObjectName(QStringLiteral("Label5"));
    m_points->setObjectName(QStringLiteral("Label6"));
    m_newPoints->setObjectName(QStringLiteral("Edit1"));
    // The new-points box accepts only plain numbers.
    m_newPoints->setValidator(masterdata::plainNumberValidator(this));
    const auto [confirm, cancel] = masterdata::makeConfirmCancelButtons(this, QStringLiteral("确认调整"));
    for (QWidget *box : std::initializer_list<QWidget *>{m_name, m_points, m_newPoints})
        fitBoxToText(box, 14);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("会 员 名"), m_name);
    form->addRow(QStringLiteral("会员积分"), m_points);
    form->addRow(QStringLiteral("调整积分"), m_newPoints);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    // Only confirm is connected here; cancel's behaviour comes from makeConfirmCancelButtons.
    connect(confirm, &QPushButton::clicked, this, &PointsAdjustmentDialog::adjustClicked);
}

void PointsAdjustmentDialog::setMember(const QString &name, double points)
{
    // The number is kept apart from the label, whose QString::number text may be rounded, so the
    // request gets the exact value.
    m_shownPoints = points;
    m_name->setText(name);
    m_points->setText(QString::number(points));
}

void PointsAdjustmentDialog::adjustClicked()
{
    // An empty entry does nothing, and the dialog stays open.
    if (m_newPoints->text().trimmed().isEmpty()) return;
    const Result<void> done =
        adjustPoints(m_data, signedInOperator(), {AdjustCardNo, m_name->text(), m_newPoints->text(), m_shownPoints});
    if (!done) return prompts().warning(promptTitle(), done.error().message);
    prompts().information(promptTitle(), QStringLiteral("调整成功!"));
    accept();
}

} // namespace masterdata
