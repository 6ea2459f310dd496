/*
 * A tabbed dialog holds one BaseListPage per list kind, then the account-defaults page for the
 * open account set's folder. The startup tick is read from that folder's defaults, and each toggle
 * writes back at once. 关闭 only rejects the dialog.
 */
#include "foundation/windows/settings/BaseSettingsForm.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/settings/AccountDefaultsPage.h"
#include "foundation/windows/settings/BaseListPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace foundation {

BaseSettingsForm::BaseSettingsForm(Tdata &data, int page, QWidget *parent) : QDialog(parent), m_pages(new QTabWidget)
{
    setObjectName(QStringLiteral("frm_jczlsz"));
    setWindowTitle(QStringLiteral("基础资料设置"));
    resize(760, 480);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // titles[i] is read for each kind below kBaseListCount, so the array needs one entry per kind,
    // in BaseListKind order.
    const char *const titles[] = {"计量单位", "经手人", "其它支出项目", "其它收入项目", "银行账户资料", "付款方式"};
    for (int i = 0; i < kBaseListCount; ++i)
        m_pages->addTab(new BaseListPage(data, BaseListKind(i)), QString::fromUtf8(titles[i]));
    const QString folder = openAccountSet().AccountSetFolder;
    m_pages->addTab(new AccountDefaultsPage(data, folder), QStringLiteral("默认资料设置"));
    // An out-of-range page is clamped; for example, 9 with seven tabs opens the last tab and -1
    // opens the first.
    m_pages->setCurrentIndex(qBound(0, page, m_pages->count() - 1));

    auto *noStartup = new QCheckBox(QStringLiteral("下次启动时不再显示本窗口"));
    noStartup->setObjectName(QStringLiteral("checkNoStartup"));
    TAccountSettings settings(folder);
    noStartup->setChecked(readAccountDefaults(settings).noStartupWindow);
    // The lambda builds its own settings object from the copied folder, so it does not depend on
    // the local settings above.
    connect(noStartup, &QCheckBox::toggled, this, [folder](bool on) {
        TAccountSettings s(folder);
        if (Result<void> done = writeStartupPrompt(s, on); !done) showError(done.error());
    });
    auto *close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(noStartup);
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(bottom);
}

} // namespace foundation
