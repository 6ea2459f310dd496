/*
 * Edits the four lines of the company header and stores them through saveCompanyInfo when OK is
 * pressed. The boxes start with sample text that is real text, not a placeholder, and a stored
 * record replaces it. So when no record is stored yet, or the read fails, pressing OK unchanged
 * saves the samples. Cancel closes without writing, and a failed save keeps the dialog open.
 */
#include "foundation/windows/settings/CompanyInfoDialog.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "foundation/logic/settings/CompanyInfo.h"
#include "foundation/windows/dialogs/EnterMovesOn.h"
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace foundation {

namespace {
QLineEdit *makeEdit(const QString &name, const QString &sample)
{
    auto *edit = new QLineEdit(sample);
    edit->setObjectName(name);
    return edit;
}
} // namespace

CompanyInfoDialog::CompanyInfoDialog(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frm_reprot"));
    setWindowTitle(QStringLiteral("公司信息设置"));
    m_name = makeEdit(QStringLiteral("Edit1"), QStringLiteral("XXXX贸易有限公司"));
    m_phone = makeEdit(QStringLiteral("Edit2"), QStringLiteral("0000-00000000"));
    m_fax = makeEdit(QStringLiteral("Edit3"), QStringLiteral("0000-00000000"));
    m_address = makeEdit(QStringLiteral("Edit4"), QStringLiteral("XX省XX市XX路XX号"));
    // There are three outcomes: a read error is shown and the samples stay, an empty optional
    // means no header has been stored yet, and a value fills all four boxes.
    if (Result<std::optional<TCompanyInfo>> stored = readCompanyInfo(data); !stored) {
        showError(stored.error());
    } else if (stored->has_value()) {
        const TCompanyInfo &c = **stored;
        m_name->setText(c.companyName);
        m_phone->setText(c.salesPhone);
        m_fax->setText(c.fax);
        m_address->setText(c.address);
    }
    // Each box shows a real name, telephone or address whole.
    for (const auto &[box, characters] : {std::pair{m_name, 20}, {m_phone, 12}, {m_fax, 12}, {m_address, 28}})
        fitBoxToText(box, characters);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("公司名称："), m_name);
    form->addRow(QStringLiteral("销售电话："), m_phone);
    form->addRow(QStringLiteral("传    真："), m_fax);
    form->addRow(QStringLiteral("联系地址："), m_address);
    auto *ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("BitBtn1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    connect(ok, &QPushButton::clicked, this, &CompanyInfoDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The boxes are handed to enterMovesOn in form order, with the OK button passed as the final
    // target.
    enterMovesOn({m_name, m_phone, m_fax, m_address}, ok);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void CompanyInfoDialog::okClicked()
{
    // The header is built from the box texts as typed, in the struct's field order (name, sales
    // phone, fax, address), and saved under the signed-in operator.
    const Result<bool> saved = saveCompanyInfo(
        m_data, signedInOperator(), TCompanyInfo{m_name->text(), m_phone->text(), m_fax->text(), m_address->text()});
    if (!saved) return showError(saved.error()); // the old header stays; the window stays open to retry
    accept();
}

} // namespace foundation
