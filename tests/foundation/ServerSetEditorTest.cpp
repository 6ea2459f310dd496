// The account-set editor's server choice, against the test cluster.
#include "foundation/logic/accountsets/AccountSetOpening.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/accountsets/DemoSet.h"
#include "foundation/logic/accountsets/ServerSets.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/windows/accountsets/AccountSetEditDialog.h"
#include "foundation/windows/accountsets/AccountSetPicker.h"
#include "tests/foundation/AnotherProgramHolds.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The test role's password, read from the suite's password file ("*:*:*:shop:<password>").
QString suitePassword()
{
    for (const QByteArray &line : fileBytes(qEnvironmentVariable("PGPASSFILE")).split('\n'))
        if (line.startsWith("*:*:*:" + qgetenv("PGUSER") + ":"))
            return QString::fromUtf8(line.mid(line.lastIndexOf(':') + 1));
    return {};
}

// One computer: its own home (its password file ~/.pgpass, its data-source file under ~/.config), restored after.
struct Computer {
    Computer()
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "PGPASSFILE"})
            saved.append({name, qgetenv(name)});
        enter();
    }
    ~Computer()
    {
        for (const auto &[name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        datasource::setIniPath(QString());
    }
    // Makes this computer's home the current one.
    void enter() const
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        qputenv("PGPASSFILE", passwordFile().toUtf8()); // libpq's ~/.pgpass of this home
        datasource::setIniPath(QString());
    }
    QString passwordFile() const { return home.filePath(QStringLiteral(".pgpass")); }
    QTemporaryDir home;
    QList<std::pair<const char *, QByteArray>> saved;
};

// The start of the password-file line of the server and user, before the password.
QByteArray passwordLineStart(const DataSource &server)
{
    return (server.host + QLatin1Char(':') + QString::number(server.port) + QStringLiteral(":*:") + server.user +
            QLatin1Char(':'))
        .toUtf8();
}

// Fills the editor's server boxes for `server`, typing `password`.
void fillServer(foundation::AccountSetEditDialog &editor, const QString &name, const DataSource &server,
                const QString &password)
{
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit1"))->setText(name);
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit2"))->setText(QStringLiteral("门店"));
    editor.findChild<QComboBox *>(QStringLiteral("EngineBox"))->setCurrentIndex(1);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerHost"))->setText(server.host);
    editor.findChild<QSpinBox *>(QStringLiteral("ServerPort"))->setValue(server.port);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerDatabase"))->setText(server.database);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerUser"))->setText(server.user);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerPassword"))->setText(password);
}

// 新增 of a server set as a user does it: the boxes filled, 保存 clicked.
void addServerSet(AccountSetRegistry &registry, const QString &name, const DataSource &server, const QString &password)
{
    foundation::AccountSetEditDialog editor(registry, QStringLiteral("1"), QString(),
                                            foundation::AccountSetEditDialog::Options{});
    fillServer(editor, name, server, password);
    editor.show();
    userClick(editor.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn4")));
}

} // namespace

TEST(ServerSetEditor, TestsTheConnectionThenCreatesASetThatOpensOnTheServer)
{
    SERVER_ONLY();
    ProgramFolderFixture f;
    ScriptedPrompts prompts;
    AccountSetRegistry registry(f.folder);
    ASSERT_TRUE(registry.open().ok());
    Result<DataSource> empty = testserver::freshDatabase(false);
    ASSERT_TRUE(empty.ok());

    foundation::AccountSetEditDialog editor(registry, QStringLiteral("1"), QString(),
                                            foundation::AccountSetEditDialog::Options{});
    auto *server = editor.findChild<QGroupBox *>(QStringLiteral("ServerBox"));
    EXPECT_TRUE(server->isHidden());
    editor.findChild<QComboBox *>(QStringLiteral("EngineBox"))->setCurrentIndex(1);
    EXPECT_FALSE(server->isHidden());
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit1"))->setText(QStringLiteral("门店账套"));
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit2"))->setText(QStringLiteral("门店"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerHost"))->setText(empty->host);
    editor.findChild<QSpinBox *>(QStringLiteral("ServerPort"))->setValue(empty->port);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerDatabase"))->setText(empty->database);

    // a user the server does not know (with a password, as a server asking for one gets it): its own message
    editor.findChild<QLineEdit *>(QStringLiteral("ServerUser"))->setText(QStringLiteral("nobody_here"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerPassword"))->setText(QStringLiteral("not-the-password"));
    editor.findChild<QAbstractButton *>(QStringLiteral("TestConnection"))->click();
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("连接数据库服务器失败!"))) << prompts.last().toStdString();
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("nobody_here"))) << prompts.last().toStdString();

    // the server answers: said in our words alone, never the server's own text of its version
    editor.findChild<QLineEdit *>(QStringLiteral("ServerPassword"))->clear(); // the password file's
    editor.findChild<QLineEdit *>(QStringLiteral("ServerUser"))->setText(empty->user);
    editor.show();
    userClick(editor.findChild<QAbstractButton *>(QStringLiteral("TestConnection")));
    EXPECT_EQ(prompts.last(), QStringLiteral("连接成功!"));

    editor.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn4"))->click();
    EXPECT_EQ(prompts.last(), QStringLiteral("账套创建成功!"));

    Result<QList<TAccountSet>> sets = registry.list();
    ASSERT_TRUE(sets.ok());
    ASSERT_EQ(sets->size(), 1);
    Tdata data;
    ASSERT_TRUE(openAccountSetData(data, registry, sets->first()).ok());
    EXPECT_TRUE(data.source().isServer());
    EXPECT_EQ(data.source().database, empty->database);
    EXPECT_TRUE(checkOperatorLogin(data, QStringLiteral("947"), QString()).ok());
    // the data source names the server, never a password
    EXPECT_EQ(datasource::current().database, empty->database);
    data.close();
    testserver::dropDatabase(*empty);
}

TEST(ServerSetEditorWindow, TestConnectionNamesWhatIsMissingInWordsBeforeTrying)
{
    ProgramFolderFixture f;
    ScriptedPrompts prompts;
    AccountSetRegistry registry(f.folder);
    ASSERT_TRUE(registry.open().ok());
    foundation::AccountSetEditDialog editor(registry, QStringLiteral("1"), QString(),
                                            foundation::AccountSetEditDialog::Options{});
    editor.findChild<QComboBox *>(QStringLiteral("EngineBox"))->setCurrentIndex(1);
    editor.show();
    const auto test = [&] {
        userClick(editor.findChild<QAbstractButton *>(QStringLiteral("TestConnection")));
        return prompts.last();
    };
    EXPECT_EQ(test(), QStringLiteral("请先填写服务器!"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerHost"))->setText(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(test(), QStringLiteral("请先填写数据库!"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerDatabase"))->setText(QStringLiteral("shop"));
    EXPECT_EQ(test(), QStringLiteral("请先填写用户!"));
}

// A password is written to the password file only once a connection with it worked: a typo in 新增 changes no
// file and leaves no folder; 修改 of a server set corrects a wrong password after trying it.
TEST(ServerSetEditor, PasswordIsKeptOnlyAfterItConnectedAndWithItsRow)
{
    SERVER_ONLY();
    const QString password = suitePassword();
    ASSERT_FALSE(password.isEmpty());
    Result<DataSource> empty = testserver::freshDatabase(false);
    ASSERT_TRUE(empty.ok());
    ProgramFolderFixture f;
    ScriptedPrompts prompts;
    Computer shop; // a home whose password file holds nothing yet
    AccountSetRegistry registry(f.folder);
    ASSERT_TRUE(registry.open().ok());
    const auto add = [&](const QString &typed) {
        addServerSet(registry, QStringLiteral("门店账套"), *empty, typed);
        return prompts.last();
    };
    const QByteArray shopLine = passwordLineStart(*empty);

    EXPECT_TRUE(add(QStringLiteral("typo")).startsWith(QStringLiteral("连接数据库服务器失败!")))
        << prompts.last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(shop.passwordFile()));
    EXPECT_FALSE(QFileInfo::exists(f.folder + QStringLiteral("ZT001")));
    EXPECT_TRUE(registry.list()->isEmpty());

    EXPECT_EQ(add(password), QStringLiteral("账套创建成功!"));
    EXPECT_EQ(fileBytes(shop.passwordFile()), shopLine + password.toUtf8() + '\n');
    const QByteArray working = fileBytes(shop.passwordFile());

    // a second set with a typo in its password: refused, the working line stays
    Result<DataSource> second = testserver::freshDatabase(false);
    ASSERT_TRUE(second.ok());
    {
        addServerSet(registry, QStringLiteral("分店账套"), *second, QStringLiteral("typo"));
    }
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("连接数据库服务器失败!")));
    EXPECT_EQ(fileBytes(shop.passwordFile()), working);
    EXPECT_FALSE(QFileInfo::exists(f.folder + QStringLiteral("ZT002")));
    ASSERT_EQ(registry.list()->size(), 1);

    // a wrong password in the file (written by another tool): 修改 corrects it, tried first
    const TAccountSet set = registry.list()->first();
    QFile broken(shop.passwordFile());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(shopLine + "wrong\n");
    broken.close();
    Tdata data;
    ASSERT_FALSE(openAccountSetData(data, registry, set).ok());
    const auto change = [&](const QString &typed) {
        foundation::AccountSetEditDialog editor(registry, QStringLiteral("2"), set.ztcode,
                                                foundation::AccountSetEditDialog::Options{});
        editor.setFields(set);
        EXPECT_FALSE(editor.findChild<QLineEdit *>(QStringLiteral("ServerDatabase"))->isEnabled());
        EXPECT_EQ(editor.findChild<QLineEdit *>(QStringLiteral("ServerDatabase"))->text(), empty->database);
        editor.findChild<QLineEdit *>(QStringLiteral("ServerPassword"))->setText(typed);
        editor.show();
        userClick(editor.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn4")));
        return prompts.last();
    };
    EXPECT_TRUE(change(QStringLiteral("typo")).startsWith(QStringLiteral("连接数据库服务器失败，密码没有保存!")));
    EXPECT_EQ(fileBytes(shop.passwordFile()), shopLine + "wrong\n");
    // the set list held by another program's write: the password is kept with the row or not at all
    {
        AnotherProgramHolds other(f.folder + QStringLiteral("myztdb.db"), AnotherProgramHolds::What::WriteLock);
        ASSERT_TRUE(other.held());
        EXPECT_EQ(change(password), QStringLiteral("修改失败!\n\n") + busySentence());
    }
    EXPECT_EQ(fileBytes(shop.passwordFile()), shopLine + "wrong\n");
    EXPECT_EQ(change(password), QStringLiteral("修改成功!"));
    EXPECT_EQ(fileBytes(shop.passwordFile()), working);
    EXPECT_TRUE(openAccountSetData(data, registry, set).ok());
    data.close();
    testserver::dropDatabase(*second);
    testserver::dropDatabase(*empty);
}

// A second computer (its own program folder and home) joins the set another computer made on the server through
// 新增: after a question it is listed there, nothing is made or changed on the server, and both see the same data.
// A copied program folder keeps its sets (the registry holds folders relative to it).
TEST(ServerSetEditor, SecondComputerJoinsTheSetThroughAdd)
{
    SERVER_ONLY();
    const QString password = suitePassword();
    ASSERT_FALSE(password.isEmpty());
    Result<DataSource> empty = testserver::freshDatabase(false);
    ASSERT_TRUE(empty.ok());
    ScriptedPrompts prompts;
    ProgramFolderFixture officeFolder, tillFolder;
    Computer office, till;

    office.enter();
    {
        AccountSetRegistry registry(officeFolder.folder);
        ASSERT_TRUE(registry.open().ok());
        addServerSet(registry, QStringLiteral("门店账套"), *empty, password);
        ASSERT_EQ(prompts.last().toStdString(), "账套创建成功!");
        Tdata data;
        ASSERT_TRUE(openAccountSetData(data, registry, registry.list()->first()).ok());
        ASSERT_TRUE(data.write(QStringLiteral("insert into 单位(单位名) values('箱')")).ok());
    }
    Tdata probe;
    ASSERT_TRUE(probe.open(*empty).ok());
    const auto rows = [&] {
        return probe.scalar(QStringLiteral("select (select count(*) from 单位) + (select count(*) from 日志)"))
            .valueOr(QVariant())
            .toInt();
    };
    const int before = rows();

    till.enter();
    AccountSetRegistry registry(tillFolder.folder);
    ASSERT_TRUE(registry.open().ok());
    const auto add = [&](bool answer) {
        prompts.answers = {answer};
        addServerSet(registry, QStringLiteral("收银台账套"), *empty, password);
    };
    add(false); // declined: nothing listed, nothing written
    EXPECT_TRUE(prompts.questions.last().contains(QStringLiteral("已有本程序的账套")));
    EXPECT_TRUE(registry.list()->isEmpty());
    EXPECT_FALSE(QFileInfo::exists(till.passwordFile()));
    add(true);
    EXPECT_EQ(prompts.last().toStdString(), "账套已加入本机的账套列表!"); // nothing was created
    ASSERT_EQ(registry.list()->size(), 1);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(fileBytes(till.passwordFile()).endsWith(password.toUtf8() + '\n'));
    {
        Tdata data;
        ASSERT_TRUE(openAccountSetData(data, registry, registry.list()->first()).ok());
        EXPECT_EQ(
            data.scalar(QStringLiteral("select count(*) from 单位 where 单位名='箱'")).valueOr(QVariant()).toInt(), 1);
    }

    // the registry keeps the folder relative to the program folder: a copy of it opens the same set
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-registry"));
        raw.setDatabaseName(tillFolder.folder + QStringLiteral("myztdb.db"));
        ASSERT_TRUE(raw.open());
        QSqlQuery q(raw);
        ASSERT_TRUE(q.exec(QStringLiteral("select ztadpath from zhangtao")) && q.next());
        EXPECT_EQ(q.value(0).toString(), registry.list()->first().ztcode + QLatin1Char('/'));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw-registry"));
    QTemporaryDir copied;
    const QString copy = copied.path() + QLatin1Char('/');
    for (const QString &file :
         {QStringLiteral("myztdb.db"), registry.list()->first().ztcode + QStringLiteral("/dbserver.ini")}) {
        QDir().mkpath(QFileInfo(copy + file).absolutePath());
        ASSERT_TRUE(QFile::copy(tillFolder.folder + file, copy + file));
    }
    {
        AccountSetRegistry copiedRegistry(copy);
        ASSERT_TRUE(copiedRegistry.open().ok());
        const TAccountSet set = copiedRegistry.list()->first();
        EXPECT_EQ(copiedRegistry.folderOf(set), copy + set.ztcode + QLatin1Char('/'));
        Tdata data;
        EXPECT_TRUE(openAccountSetData(data, copiedRegistry, set).ok());
    }
    probe.close();
    testserver::dropDatabase(*empty);
}

namespace {

// A server set 门店账套 added on a computer of its own (its password saved there), on a new database of the test
// cluster, dropped afterwards.
class ServerSetOpening : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SERVER_ONLY();
        password = suitePassword(); // the suite's, before the computer has a password file of its own
        ASSERT_FALSE(password.isEmpty());
        Result<DataSource> made = testserver::freshDatabase(false);
        ASSERT_TRUE(made.ok());
        empty = *made;
        shop.emplace();
        ASSERT_TRUE(registry.open().ok());
        addServerSet(registry, QStringLiteral("门店账套"), *empty, password);
        ASSERT_EQ(prompts.last().toStdString(), "账套创建成功!");
    }
    void TearDown() override
    {
        if (empty) testserver::dropDatabase(*empty);
    }

    QString password;
    std::optional<DataSource> empty;
    ProgramFolderFixture f;
    ScriptedPrompts prompts;
    std::optional<Computer> shop;
    AccountSetRegistry registry{f.folder};
};

} // namespace

// The password saved for a server set no longer works (or none is saved on this computer): 确定 says so in words and
// sends the user to 修改, instead of "数据库出错!" with the client library's English.
TEST_F(ServerSetOpening, ARefusedSavedPasswordIsSaidInWordsAndPointsToChange)
{
    const QByteArray shopLine = passwordLineStart(*empty);
    const struct {
        const char *name;
        QByteArray passwordFile;
        const char *message;
    } cases[] = {
        {"a wrong password", shopLine + "wrong\n",
         "数据库服务器拒绝了本机为账套[门店账套]保存的密码,无法打开账套!\n"
         "请在[选择账套]窗口中选中此账套,点[修改]重新输入数据库密码。"},
        {"no password", QByteArray(),
         "本机没有保存账套[门店账套]的数据库密码,无法打开账套!\n"
         "请在[选择账套]窗口中选中此账套,点[修改]输入数据库密码。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(shop->passwordFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.passwordFile);
        file.close();
        Tdata data;
        foundation::AccountSetPicker picker(registry, data);
        picker.show();
        userClick(picker.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn4"))); // 确定
        EXPECT_FALSE(data.isOpen());
        const QString shown = prompts.last();
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.message))) << shown.toStdString();
        for (const char *english : {"password", "FATAL", "connection", "数据库出错"})
            EXPECT_FALSE(shown.contains(QString::fromUtf8(english), Qt::CaseInsensitive)) << shown.toStdString();
    }
}

// A set whose database a restore's swap holds (its rename not yet committed): 确定 says that cause within the time one
// connection may take; nothing (a check of the saved password) waits behind the swap again once the cause is known.
TEST_F(ServerSetOpening, ASetHeldByASwapIsSaidWithinOneConnectionsTime)
{
    const QString swap = QStringLiteral("swap-holding-the-set");
    qint64 elapsed = 0;
    {
        QSqlDatabase db = testserver::maintenanceConnection(swap);
        ASSERT_TRUE(db.isOpen());
        ASSERT_TRUE(db.transaction());
        ASSERT_TRUE(
            QSqlQuery(db).exec(QStringLiteral("alter database \"%1\" rename to \"%1_swapped\"").arg(empty->database)));
        Tdata data;
        foundation::AccountSetPicker picker(registry, data);
        picker.show();
        QElapsedTimer waited;
        waited.start();
        userClick(picker.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn4"))); // 确定
        elapsed = waited.elapsed();
        EXPECT_FALSE(data.isOpen());
        db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(swap);
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("正被数据库服务器上的另一个操作占用")))
        << prompts.last().toStdString();
    EXPECT_LT(elapsed, (serverdoor::kConnectSeconds + 3) * 1000);
}
