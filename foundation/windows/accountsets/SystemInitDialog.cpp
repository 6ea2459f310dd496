/*
 * Builds the system-initialisation dialog: ten options, all ticked at first, linked so the
 * product-dependent choices follow the product and category boxes, plus a run button. The run
 * button warns, then asks for confirmation with No as the default. It then passes the ticked
 * options and the signed-in operator to runSystemInitialisation on the dialog's data module.
 * options() reads the boxes at the moment it is called, so it already reflects any linking that
 * has been applied.
 */
#include "foundation/windows/accountsets/SystemInitDialog.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "foundation/windows/dialogs/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace foundation {

SystemInitDialog::SystemInitDialog(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frm_syscsh"));
    setWindowTitle(QStringLiteral("系统初始化"));
    auto *grid = new QGridLayout;
    int n = 0;
    // Each call names its box CheckBox1, CheckBox2 and so on, and fills the grid two per row: the
    // third box gets n = 3, so row (3-1)/2 = 1 and column (3-1)%2 = 0.
    auto option = [&](const QString &text, const QString &hint = {}) {
        auto *box = new QCheckBox(text);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(++n));
        box->setChecked(true);
        box->setToolTip(hint);
        grid->addWidget(box, (n - 1) / 2, (n - 1) % 2);
        // Linking runs on every change, including changes that linkOptions makes itself, so one
        // click can cascade through several boxes.
        connect(box, &QCheckBox::toggled, this, [this, box] { linkOptions(box); });
        return box;
    };
    m_customers = option(QStringLiteral("保留客户信息"));
    m_customerPrices = option(QStringLiteral("保留客户历史售价"));
    m_members = option(QStringLiteral("保留会员信息(以及积分兑换明细)"));
    m_salesmen = option(QStringLiteral("保留业务员信息"));
    m_suppliers = option(QStringLiteral("保留供应商信息"));
    m_operators =
        option(QStringLiteral("保留用户(操作员)信息"), QStringLiteral("打钩保留所有操作员，否则只保留系统管理员947"));
    m_categories = option(QStringLiteral("保留产品类别"));
    m_products = option(QStringLiteral("保留商品信息"));
    m_stock = option(QStringLiteral("库存数量不归零"), QStringLiteral("打钩保留目前电脑库存数量,否则清零"));
    m_bank = option(QStringLiteral("保留银行余额/银行流水"), QStringLiteral("银行余额/账号明细"));

    auto *run = new QPushButton(QStringLiteral("确定初始化"));
    run->setObjectName(QStringLiteral("BitBtn1"));
    auto *cancel = new QPushButton(QStringLiteral("取  消"));
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    connect(run, &QPushButton::clicked, this, &SystemInitDialog::runClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void SystemInitDialog::linkOptions(QCheckBox *changed)
{
    const bool on = changed->isChecked();
    auto follow = [on](std::initializer_list<QCheckBox *> boxes) {
        for (QCheckBox *b : boxes) {
            b->setChecked(on);
            b->setEnabled(on);
        }
    };
    // Unticking products unticks and disables stock and customer prices; ticking it re-enables
    // them ticked and ticks customers. Ticking customers fires toggled again when it was off, so
    // that nested call can also reach the third branch below.
    if (changed == m_products) {
        follow({m_stock, m_customerPrices});
        if (on) m_customers->setChecked(true);
    } else if (changed == m_categories) {
        // Categories cascade: setting products here fires linkOptions for products too, which
        // repeats the same follow on stock and prices.
        follow({m_products, m_stock, m_customerPrices});
        if (on) m_customers->setChecked(true);
    } else if (changed == m_customers && m_categories->isChecked() && m_products->isChecked()) {
        follow({m_customerPrices});
    }
}

SystemInitOptions SystemInitDialog::options() const
{
    return {m_customers->isChecked(),  m_customerPrices->isChecked(), m_members->isChecked(),
            m_salesmen->isChecked(),   m_suppliers->isChecked(),      m_operators->isChecked(),
            m_categories->isChecked(), m_products->isChecked(),       m_stock->isChecked(),
            m_bank->isChecked()};
}

void SystemInitDialog::runClicked()
{
    const QString title = QStringLiteral("系统初始化");
    prompts().warning(title, QStringLiteral("  警告：此功能将会使您的进、销、存 数据全部删除，你将找不回这些数据，\n"
                                            "建议您在执行此操作前将数据备份后再使用！"));
    if (prompts().questionDefaultNo(QStringLiteral("进销存软件"),
                                    QStringLiteral("慎重:请确认是否要初始化系统？？？"))) {
        // Only a failed initialisation returns early, showing the error and leaving the dialog
        // open. Declining the question skips the work but still reaches accept below.
        if (Result<void> done = runSystemInitialisation(m_data, signedInOperator(), options()); !done)
            return showError(done.error(), title);
        prompts().warning(
            title, QStringLiteral("已经成功初始化数据!如果你还想要得到以前的数据,请你将原先备份的数据恢复就可以了!"));
    }
    accept();
}

} // namespace foundation
