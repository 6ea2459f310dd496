/*
 * A settings page reads the stored defaults once. It shows a location combo per key of
 * accountLocationKeys, plus decimals and discount, and writes them back through
 * applyAccountDefaults. Any edit enables 应用 and a successful write disables it again. 保存设置 writes
 * the same values and confirms with a message.
 */
#include "foundation/windows/settings/AccountDefaultsPage.h"

#include "foundation/logic/settings/ComboLists.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

AccountDefaultsPage::AccountDefaultsPage(Tdata &data, const QString &accountSetFolder, QWidget *parent)
    : QWidget(parent), m_settings(accountSetFolder), m_decimals(new QSpinBox), m_discount(new QLineEdit),
      m_noDiscount(new QCheckBox(QStringLiteral("不打折"))), m_apply(new QPushButton(QStringLiteral("应用")))
{
    // If the locations cannot be listed, the combos stay empty instead of the page stopping.
    const QStringList locations = addComboItems(data, AddedList::Locations).valueOr({});
    const AccountDefaultValues stored = readAccountDefaults(m_settings);
    auto *form = new QFormLayout;
    const QStringList &keys = accountLocationKeys();
    for (int i = 0; i < keys.size(); ++i) {
        auto *box = new QComboBox;
        box->setObjectName(QStringLiteral("cbLocation%1").arg(i));
        box->addItems(locations);
        // The stored location for key i is looked up by its text; a missing entry is simply not
        // found.
        const int at = box->findText(stored.locations.value(i));
        // An unknown stored name falls back to the first location, or to no selection when the
        // list is empty; for example, stored "B" among {"A","C"} shows "A".
        box->setCurrentIndex(at >= 0 ? at : (locations.isEmpty() ? -1 : 0));
        form->addRow(keys[i] + QStringLiteral("默认仓库："), box);
        m_locations << box;
        // The box is filled and preselected before this connect, so building the page leaves 应用
        // disabled.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { m_apply->setEnabled(true); });
    }
    m_decimals->setObjectName(QStringLiteral("spinDecimals"));
    m_decimals->setRange(0, 4);
    m_decimals->setValue(stored.decimals);
    form->addRow(QStringLiteral("金额小数位数："), m_decimals);
    m_discount->setObjectName(QStringLiteral("editDiscount"));
    m_discount->setText(stored.discount);
    m_noDiscount->setObjectName(QStringLiteral("checkNoDiscount"));
    auto *discountRow = new QHBoxLayout;
    discountRow->addWidget(m_discount);
    discountRow->addWidget(new QLabel(QStringLiteral("折")));
    discountRow->addWidget(m_noDiscount);
    form->addRow(QStringLiteral("销售出货默认折扣："), discountRow);

    m_apply->setObjectName(QStringLiteral("btnApply"));
    m_apply->setEnabled(false);
    auto *save = new QPushButton(QStringLiteral("保存设置"));
    save->setObjectName(QStringLiteral("btnSaveSettings"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_decimals, &QSpinBox::valueChanged, this, [this] { m_apply->setEnabled(true); });
    connect(m_discount, &QLineEdit::textChanged, this, [this] { m_apply->setEnabled(true); });
    // Ticking 不打折 forces the discount to 0 and locks it. Unticking only unlocks it and keeps the
    // 0. The setText also enables 应用 through textChanged when the text actually changes.
    connect(m_noDiscount, &QCheckBox::toggled, this, [this](bool on) {
        if (on) m_discount->setText(QStringLiteral("0"));
        m_discount->setEnabled(!on);
    });
    connect(m_apply, &QPushButton::clicked, this, &AccountDefaultsPage::apply);
    connect(save, &QPushButton::clicked, this, [this] {
        if (apply()) prompts().information(promptTitle(), QStringLiteral("设置成功!"));
    });
}

AccountDefaultValues AccountDefaultsPage::typedValues() const
{
    AccountDefaultValues v;
    // Each combo's current text is taken in key order, so the list lines up with
    // accountLocationKeys.
    for (QComboBox *box : m_locations)
        v.locations << box->currentText();
    v.decimals = m_decimals->value();
    v.discount = m_discount->text();
    return v;
}

bool AccountDefaultsPage::apply()
{
    if (Result<void> done = applyAccountDefaults(m_settings, typedValues()); !done) {
        showError(done.error());
        return false;
    }
    // Only a successful write disables 应用, so after an error it stays available for another try.
    m_apply->setEnabled(false);
    return true;
}
