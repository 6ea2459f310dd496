/*
 * Edits one points gift: its name, points cost and memo. The caller fills the public GiftEdit
 * fields and, when changing a gift, calls setGift before exec(). saveClicked then adds or changes
 * the gift according to GiftEditMode, and the dialog closes only on success.
 */
#include "masterdata/windows/PointsGiftDialog.h"

#include "masterdata/windows/MemberDialogParts.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/PointsGifts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

PointsGiftDialog::PointsGiftDialog(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_name(new QLineEdit(this)), m_points(new QLineEdit(this)),
      m_memo(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frm_jf_add"));
    setWindowTitle(QStringLiteral("新增积分兑现商品"));
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_points->setObjectName(QStringLiteral("Edit2"));
    // The points box accepts only plain numbers; its text is passed on unconverted.
    m_points->setValidator(masterdata::plainNumberValidator(this));
    m_memo->setObjectName(QStringLiteral("Edit3"));
    // Only ok is connected here; cancel's behaviour comes from makeConfirmCancelButtons.
    const auto [ok, cancel] = masterdata::makeConfirmCancelButtons(this, QStringLiteral("确定"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("兑现商品"), m_name);
    form->addRow(QStringLiteral("消耗积分"), m_points);
    form->addRow(QStringLiteral("备注"), m_memo);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &PointsGiftDialog::saveClicked);
}

void PointsGiftDialog::setGift(const QString &name, const QString &points, const QString &memo)
{
    m_name->setText(name);
    m_points->setText(points);
    m_memo->setText(memo);
}

void PointsGiftDialog::saveClicked()
{
    const PointsGiftEntry entry{m_name->text(), m_points->text(), m_memo->text()};
    // Only exactly "1" adds; any other mode changes the gift named by GiftEditAutoId.
    const bool adding = GiftEditMode == QLatin1String("1");
    const Result<void> done = adding ? addPointsGift(m_data, signedInOperator(), entry)
                                     : changePointsGift(m_data, signedInOperator(), GiftEditAutoId.toLongLong(), entry);
    if (!done) {
        prompts().warning(promptTitle(), done.error().message);
        // A Refused error moves focus to the name box; other errors leave focus where it was. In
        // both cases the dialog stays open.
        if (done.error().kind == ErrorKind::Refused) m_name->setFocus(); // the name is taken
        return;
    }
    // The success message matches the mode that ran, and only then does the dialog accept.
    prompts().information(promptTitle(), adding ? QStringLiteral("增加成功!") : QStringLiteral("修改成功!"));
    accept();
}

} // namespace masterdata
