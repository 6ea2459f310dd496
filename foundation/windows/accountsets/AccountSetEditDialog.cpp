/*
 * Edits one account set in a dialog: mode "2" changes the set with code m_code, and any other mode
 * adds one. The constructor builds the text boxes and a server group that shows only when the
 * engine box is at index 1. In change mode the engine box is locked, and when the set's folder
 * names a server, that server fills the group and only its password stays editable. fields() and
 * server() turn the boxes into AccountSetFields. saveClicked checks them, then either changes the
 * set through the registry or, for a new server set, runs prepareServerSet before registry.add.
 */
#include "foundation/windows/accountsets/AccountSetEditDialog.h"

#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/accountsets/ServerSets.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace foundation {

namespace {
// Creates a line edit with the given object name, adds it as a labelled row of `form` and returns
// it.
QLineEdit *addEdit(QFormLayout *form, const QString &label, const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    form->addRow(label, edit);
    return edit;
}
} // namespace

AccountSetEditDialog::AccountSetEditDialog(AccountSetRegistry &registry, QString mode, QString code, Options options,
                                           QWidget *parent)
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
    m_engine = new QComboBox;
    m_engine->setObjectName(QStringLiteral("EngineBox"));
    m_engine->addItems({QStringLiteral("本机数据库文件"), QStringLiteral("PostgreSQL 服务器")});
    // In change mode the engine box is disabled, so a set cannot be moved to another engine.
    m_engine->setEnabled(m_mode != QLatin1String("2"));
    form->addRow(QStringLiteral("数据存放："), m_engine);

    m_serverBox = new QGroupBox(QStringLiteral("数据库服务器"));
    m_serverBox->setObjectName(QStringLiteral("ServerBox"));
    auto *serverForm = new QFormLayout(m_serverBox);
    m_host = addEdit(serverForm, QStringLiteral("服务器："), QStringLiteral("ServerHost"));
    m_port = new QSpinBox;
    m_port->setObjectName(QStringLiteral("ServerPort"));
    m_port->setRange(1, 65535);
    // The range keeps the value a valid TCP port, and it starts at 5432, PostgreSQL's usual port.
    m_port->setValue(5432);
    serverForm->addRow(QStringLiteral("端口："), m_port);
    m_database = addEdit(serverForm, QStringLiteral("数据库："), QStringLiteral("ServerDatabase"));
    m_user = addEdit(serverForm, QStringLiteral("用户："), QStringLiteral("ServerUser"));
    m_password = addEdit(serverForm, QStringLiteral("密码："), QStringLiteral("ServerPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(QStringLiteral("密码只保存在本机的 PostgreSQL 密码文件中(权限 0600)，不写入账套文件"));
    m_demo = new QCheckBox(QStringLiteral("演示账套(填入演示商店的数据)"));
    m_demo->setObjectName(QStringLiteral("ServerDemo"));
    serverForm->addRow(QString(), m_demo);
    auto *test = new QPushButton(QStringLiteral("测试连接"));
    test->setObjectName(QStringLiteral("TestConnection"));
    serverForm->addRow(QString(), test);
    connect(test, &QPushButton::clicked, this, &AccountSetEditDialog::testConnectionClicked);
    connect(m_engine, &QComboBox::currentIndexChanged, this, &AccountSetEditDialog::engineChanged);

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
    layout->addWidget(m_serverBox);
    layout->addLayout(buttons);
    if (m_mode == QLatin1String("2")) {
        // a set on a server shows where it lives; only its password can be corrected here
        if (Result<TAccountSet> set = m_registry.find(m_code); set)
            m_changedServer = datasource::serverOfFolder(m_registry.folderOf(*set));
        // Only a set whose folder names a server fills the group. For a local set, or a code the
        // registry cannot find, m_changedServer stays empty, the engine stays at index 0 and
        // server() returns nothing.
        if (m_changedServer) {
            m_engine->setCurrentIndex(1);
            m_host->setText(m_changedServer->host);
            m_port->setValue(m_changedServer->port);
            m_database->setText(m_changedServer->database);
            m_user->setText(m_changedServer->user);
            // Host, port, database and user are shown but locked. The password box stays editable,
            // and the demo box is hidden because fields() never sends demo data in change mode.
            for (QWidget *fixed : std::initializer_list<QWidget *>{m_host, m_port, m_database, m_user})
                fixed->setEnabled(false);
            m_demo->hide();
        }
    }
    // Called once directly so the group's visibility matches the starting engine index: index 1
    // for a changed server set, otherwise index 0 with the group hidden.
    engineChanged();
    connect(save, &QPushButton::clicked, this, &AccountSetEditDialog::saveClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void AccountSetEditDialog::setFields(const TAccountSet &set)
{
    m_name->setText(set.ztname);
    m_company->setText(set.ztcompany);
    m_phone->setText(set.zttel);
    m_fax->setText(set.ztfax);
    m_address->setText(set.ztaddress);
}

AccountSetFields AccountSetEditDialog::fields() const
{
    // In change mode no server target is returned. demoData is true only with a server target and
    // the box ticked, so a local new set never asks for demo data.
    const std::optional<DataSource> target = m_mode == QLatin1String("2") ? std::nullopt : server();
    return {m_name->text(),
            m_company->text(),
            m_phone->text(),
            m_fax->text(),
            m_address->text(),
            target,
            target && m_demo->isChecked()};
}

std::optional<DataSource> AccountSetEditDialog::server() const
{
    // In change mode the result is the set's own server, read from its folder, whatever the boxes
    // show.
    if (m_mode == QLatin1String("2")) return m_changedServer;
    if (m_engine->currentIndex() != 1) return std::nullopt;
    // Host, database and user are trimmed; the password is not part of the DataSource and is
    // passed to each server call separately.
    return DataSource::server(m_host->text().trimmed(), m_port->value(), m_database->text().trimmed(),
                              m_user->text().trimmed());
}

void AccountSetEditDialog::engineChanged()
{
    m_serverBox->setVisible(m_engine->currentIndex() == 1);
}

void AccountSetEditDialog::testConnectionClicked()
{
    const std::optional<DataSource> target = server();
    // With no target, meaning the local engine or a changed local set, the button does nothing.
    if (!target) return;
    // a missing server, database or user is named before anything is tried (an empty server would reach a
    // local socket and answer in the driver's words)
    for (const auto &[box, caption] : {std::pair{m_host, QStringLiteral("服务器")},
                                       {m_database, QStringLiteral("数据库")},
                                       {m_user, QStringLiteral("用户")}}) {
        // The boxes are checked in the order 服务器, 数据库, 用户; the first empty one is named and
        // focused, and the test stops there.
        if (!box->text().trimmed().isEmpty()) continue;
        prompts().warning(promptTitle(), QStringLiteral("请先填写%1!").arg(caption));
        box->setFocus();
        return;
    }
    // The typed password is used as it stands, untrimmed and possibly empty.
    Result<void> answered = serversets::testConnection(*target, m_password->text());
    if (!answered) {
        AppError failed = answered.error();
        failed.message = QStringLiteral("连接数据库服务器失败!"); // the driver's reason follows as the detail
        return showError(failed);
    }
    prompts().information(promptTitle(), QStringLiteral("连接成功!"));
}

void AccountSetEditDialog::saveClicked()
{
    const AccountSetFields f = fields();
    if (m_options.requireNameAndCompany) {
        // When checkAccountSetFields refuses, focus goes to the name box if the trimmed name is
        // blank, otherwise to the company box.
        if (Result<void> checked = checkAccountSetFields(f); !checked) {
            prompts().warning(promptTitle(), checked.error().message);
            (f.name.trimmed().isEmpty() ? m_name : m_company)->setFocus();
            return;
        }
    }
    if (m_mode == QLatin1String("2")) {
        // A typed password that fails on the server stops the save before registry.change runs.
        if (!changedPasswordWorks()) return;
        // a password typed for a server set is kept with the row, in one step
        const std::optional<QString> password =
            m_changedServer && !m_password->text().isEmpty() ? std::optional(m_password->text()) : std::nullopt;
        Result<void> changed = m_registry.change(m_code, f, m_options.demoProtected, password);
        if (!changed) return showError(changed.error());
        prompts().information(promptTitle(), QStringLiteral("修改成功!"));
        accept();
        return;
    }
    // A copy is made because prepareServerSet may set joinExisting and clear demoData on it.
    AccountSetFields adding = f;
    if (adding.server) {
        // a taken name is refused before the server is tried or a password kept
        if (Result<void> free = m_registry.checkNameFree(f.name); !free) {
            showError(free.error());
            m_name->setFocus();
            return;
        }
        // prepareServerSet shows its own messages, so a false return only stops the save.
        if (!prepareServerSet(adding)) return;
    }
    // The prepared copy is what gets added, so a joined set reaches the registry with joinExisting
    // set.
    Result<TAccountSet> added = m_registry.add(adding);
    if (added) {
        // a server set made from another computer is only listed here: nothing was created
        prompts().information(promptTitle(), adding.joinExisting ? QStringLiteral("账套已加入本机的账套列表!")
                                                                 : QStringLiteral("账套创建成功!"));
        accept();
        return;
    }
    // The error is shown first; then its kind decides between focusing the name, closing the
    // dialog, or leaving it open unchanged.
    showError(added.error());
    if (added.error().kind == ErrorKind::Refused) m_name->setFocus(); // the name is taken
    if (added.error().kind == ErrorKind::NotFound) reject();          // no seed database: nothing to retry
}

bool AccountSetEditDialog::prepareServerSet(AccountSetFields &f)
{
    // These are the trimmed database and user from server(); either one empty stops the save
    // before any connection.
    if (f.server->database.isEmpty() || f.server->user.isEmpty()) {
        prompts().warning(promptTitle(), QStringLiteral("请输入数据库和用户!"));
        return false;
    }
    // the password typed is tried before anything is written: a typo must not replace a working password
    const QString password = m_password->text();
    // inspectDatabase connects with the typed password and reports what the database holds. On
    // failure its message is replaced by a fixed one, and its detail is kept.
    Result<serversets::DatabaseContents> held = serversets::inspectDatabase(*f.server, password);
    if (!held) {
        AppError failed = held.error();
        failed.message = QStringLiteral("连接数据库服务器失败!"); // the server's reason follows as the detail
        showError(failed);
        return false;
    }
    // checkJoinable judges from what was found whether this database can take the set; a refusal
    // stops the save.
    if (Result<void> joinable = serversets::checkJoinable(*held, *f.server); !joinable) {
        showError(joinable.error());
        return false;
    }
    if (held->kind == serversets::DatabaseContents::Kind::AccountSet) {
        // a set made from another computer: listed here, nothing made or changed on the server
        if (!prompts().question(promptTitle(),
                                QStringLiteral("数据库%1中已有本程序的账套。\n是否把这个账套加入本机的账套列表?"
                                               "(不新建数据，也不改动其中的数据)")
                                    .arg(f.server->describe())))
            return false;
        // Joining creates no data, so demo data is switched off even when its box was ticked.
        f.joinExisting = true;
        f.demoData = false;
    }
    // An empty password box remembers nothing, and a failure to remember stops the save before
    // registry.add runs.
    if (!password.isEmpty()) {
        if (Result<void> kept = serversets::rememberPassword(*f.server, password); !kept) {
            showError(kept.error());
            return false;
        }
    }
    return true;
}

bool AccountSetEditDialog::changedPasswordWorks()
{
    const QString password = m_password->text();
    // There is nothing to test for a local set or an empty password box, so the save goes on.
    if (!m_changedServer || password.isEmpty()) return true;
    if (Result<void> answered = serversets::testConnection(*m_changedServer, password); !answered) {
        AppError failed = answered.error();
        failed.message = QStringLiteral("连接数据库服务器失败，密码没有保存!");
        showError(failed);
        m_password->setFocus();
        return false;
    }
    return true;
}

} // namespace foundation
