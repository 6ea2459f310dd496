/*
 * Shows and saves the default locations, takings accounts and receipt option. The visible panels
 * and the hidden tab pages are all filled from one readModuleDefaults call, and one
 * saveModuleDefaults call writes all six values back. So the hidden purchase location and receipt
 * option are rewritten with whatever they were loaded as. The location and account lists come from
 * the combo lists; a list that fails to load is simply empty, and no error is shown.
 */
#include "foundation/windows/settings/DefaultSettingsDialog.h"

#include "foundation/logic/settings/ComboLists.h"
#include "foundation/logic/settings/ModuleDefaults.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace foundation {

namespace {
// Every box starts with no item chosen, so it stays blank unless a stored value is found in its
// list; keepsAnyText makes the box editable.
QComboBox *makeBox(const QString &name, const QStringList &items, bool keepsAnyText)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    box->setEditable(keepsAnyText); // shows a stored name even when it is no longer offered
    box->setCurrentIndex(-1);
    return box;
}

// findText returns -1 for a value not in the list, which clears the box. A non-editable box then
// saves an empty text, so a stored value no longer offered is written back as blank.
void selectExisting(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
}

QWidget *page(QFormLayout *form)
{
    auto *w = new QWidget;
    w->setLayout(form);
    return w;
}
} // namespace

DefaultSettingsDialog::DefaultSettingsDialog(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frm_Default"));
    setWindowTitle(QStringLiteral("默认资料设置"));
    // Both location boxes get this list and both account boxes get the next one, each box holding
    // its own items.
    const QStringList locations = addComboItems(data, AddedList::Locations).valueOr({});
    const QStringList accounts = fillComboItems(data, MoneyList::BankAccounts).valueOr({});
    m_posLocation = makeBox(QStringLiteral("ComboBox1"), locations, false);
    m_posAccount = makeBox(QStringLiteral("ComboBox2"), accounts, false);
    m_saleLocation = makeBox(QStringLiteral("ComboBox3"), locations, false);
    m_saleAccount = makeBox(QStringLiteral("ComboBox4"), accounts, false);
    m_purchaseLocation = makeBox(QStringLiteral("ComboBox5"), locations, true);
    m_printReceipt = new QCheckBox(QStringLiteral("收银后打印小票"));
    m_printReceipt->setObjectName(QStringLiteral("CheckBox1"));

    // the visible panel: the till's location and account
    auto *panel = new QGroupBox(QStringLiteral("前台POS 销售默认设置"));
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *pos = new QFormLayout(panel);
    pos->addRow(QStringLiteral("默认出货仓库："), m_posLocation);
    pos->addRow(QStringLiteral("默认收款去向："), m_posAccount);
    // the sales window's cash sale takes its account from here, so these two can be set as well
    auto *salePanel = new QGroupBox(QStringLiteral("销售管理 默认设置"));
    salePanel->setObjectName(QStringLiteral("Panel2"));
    auto *sale = new QFormLayout(salePanel);
    sale->addRow(QStringLiteral("出货仓库："), m_saleLocation);
    sale->addRow(QStringLiteral("默认收款去向："), m_saleAccount);
    for (QComboBox *box : {m_posLocation, m_posAccount, m_saleLocation, m_saleAccount})
        box->setMinimumWidth(200);
    // the other pages are kept out of sight: their values are loaded and written back as they were
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto *purchase = new QFormLayout;
    purchase->addRow(QStringLiteral("存放仓库："), m_purchaseLocation);
    pages->addTab(page(purchase), QStringLiteral("进货管理"));
    auto *till = new QFormLayout;
    till->addRow(m_printReceipt);
    pages->addTab(page(till), QStringLiteral("商场POS"));
    pages->hide();

    // When the read fails, every box stays blank and the check box unchecked, and saving then
    // writes those blanks.
    if (Result<TModuleDefaults> stored = readModuleDefaults(data); stored) {
        selectExisting(m_posLocation, stored->posLocation);
        selectExisting(m_posAccount, stored->posAccount);
        m_printReceipt->setChecked(stored->posPrintReceipt);
        selectExisting(m_saleLocation, stored->saleLocation);
        selectExisting(m_saleAccount, stored->saleAccount);
        // setEditText keeps the stored purchase location even when it is not among the items,
        // where selectExisting would blank it.
        m_purchaseLocation->setEditText(stored->purchaseLocation);
    } else {
        showError(stored.error());
    }

    auto *save = new QPushButton(QStringLiteral("保  存"));
    save->setObjectName(QStringLiteral("BitBtn1"));
    auto *cancel = new QPushButton(QStringLiteral("放  弃"));
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    connect(save, &QPushButton::clicked, this, &DefaultSettingsDialog::saveClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(salePanel);
    layout->addLayout(buttons);
}

void DefaultSettingsDialog::saveClicked()
{
    // The braces fill TModuleDefaults by field order: sale location, sale account, purchase
    // location, till location, till account, print flag. This differs from the order the boxes
    // were filled in, so it has to follow the struct's declaration.
    const TModuleDefaults values{m_saleLocation->currentText(),     m_saleAccount->currentText(),
                                 m_purchaseLocation->currentText(), m_posLocation->currentText(),
                                 m_posAccount->currentText(),       m_printReceipt->isChecked()};
    // On failure the error is shown and the dialog stays open; on success a message confirms the
    // save before the dialog closes.
    if (Result<void> done = saveModuleDefaults(m_data, signedInOperator(), values); !done)
        return showError(done.error());
    prompts().information(promptTitle(), QStringLiteral("保存设置成功！"));
    accept();
}

} // namespace foundation
