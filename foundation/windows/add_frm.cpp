/*
 * Edits one account set's name and company details in a dialog. Mode "2" changes the set with the
 * given code through the registry; any other mode adds a new set. setFields fills the five boxes
 * from an existing set before the dialog is shown. The save button reads them back through
 * fields() and closes the dialog with accept on success.
 */
#include "foundation/windows/add_frm.h"

#include "foundation/windows/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Adds one labelled, named edit row to the form and returns the edit so the caller can keep it as
// a member.
QLineEdit *addEdit(QFormLayout *form, const QString &label, const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    form->addRow(label, edit);
    return edit;
}
} // namespace

Tadd_frm::Tadd_frm(AccountSetRegistry &registry, QString mode, QString code, Options options, QWidget *parent)
    : QDialog(parent), m_registry(registry), m_mode(std::move(mode)), m_code(std::move(code)), m_options(options)
{
    setObjectName(QStringLiteral("add_frm"));
    setWindowTitle(QStringLiteral("增加账套"));
    auto *form = new QFormLayout;
    m_name = addEdit(form, QStringLiteral("账套名称："), QStringLiteral("RzEdit1"));
    m_company = addEdit(form, QStringLiteral("公司名称："), QStringLiteral("RzEdit2"));
    m_phone = addEdit(form, QStringLiteral("公司电话："), QStringLiteral("RzEdit3"));
    m_fax = addEdit(form, QStringLiteral("公司传真："), QStringLiteral("RzEdit4"));
    m_address = addEdit(form, QStringLiteral("公司地址："), QStringLiteral("RzEdit5"));
    auto *save = new QPushButton(QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("RzBitBtn4"));
    auto *close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("RzBitBtn5"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &Tadd_frm::RzBitBtn4Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void Tadd_frm::setFields(const TAccountSet &set)
{
    m_name->setText(set.ztname);
    m_company->setText(set.ztcompany);
    m_phone->setText(set.zttel);
    m_fax->setText(set.ztfax);
    m_address->setText(set.ztaddress);
}

AccountSetFields Tadd_frm::fields() const
{
    return {m_name->text(), m_company->text(), m_phone->text(), m_fax->text(), m_address->text()};
}

void Tadd_frm::RzBitBtn4Click()
{
    const AccountSetFields f = fields();
    // The name-and-company check runs only when the options ask for it. On failure the focus goes
    // to the name box if its trimmed text is blank, and to the company box otherwise.
    if (m_options.requireNameAndCompany) {
        if (Result<void> checked = checkAccountSetFields(f); !checked) {
            prompts().warning(promptTitle(), checked.error().message);
            (f.name.trimmed().isEmpty() ? m_name : m_company)->setFocus();
            return;
        }
    }
    // A failed change shows its error and leaves the dialog open, so the user can correct the
    // fields and save again.
    if (m_mode == QLatin1String("2")) {
        Result<void> changed = m_registry.change(m_code, f, m_options.demoProtected);
        if (!changed) return showError(changed.error());
        prompts().information(promptTitle(), QStringLiteral("修改成功!"));
        accept();
        return;
    }
    // Adding needs no code; the new set the registry returns is used only to decide between
    // success and error.
    Result<TAccountSet> added = m_registry.add(f);
    if (added) {
        prompts().information(promptTitle(), QStringLiteral("账套创建成功!"));
        accept();
        return;
    }
    // Every failed add shows its error. Error kinds other than the two below leave the dialog open
    // with the focus where it was.
    showError(added.error());
    if (added.error().kind == ErrorKind::Refused) m_name->setFocus(); // the name is taken
    if (added.error().kind == ErrorKind::NotFound) reject();          // no seed database: nothing to retry
}
