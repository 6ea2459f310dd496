// The demo set made on a server by the set editor is the shipped demo set: one build, documents approved.
#include "foundation/logic/accountsets/DemoSet.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/windows/accountsets/AccountSetEditDialog.h"
#include "inventory/logic/DemoDocuments.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

// Builds a demo set on a fresh server database through the set editor, as a user would, then runs
// the same queries on that database and on a copy of the shipped file and expects equal rows.
TEST(ServerDemoSet, EditorsDemoOnAServerIsTheShippedDemo)
{
    SERVER_ONLY();
    // the build's program folder (the tests run in the build folder)
    const QString shipped = QDir(QStringLiteral("program")).absolutePath();
    // Without the built program folder there is no shipped set to compare with, so the test skips
    // rather than fails.
    if (!QFile::exists(shipped + QStringLiteral("/ZT001/KVLR.db"))) GTEST_SKIP() << "no program folder here";
    ProgramFolderFixture f;
    ScriptedPrompts prompts;
    // The editor builds the demo from the script file in the registry's folder, so the shipped
    // script is copied there first; QFile::copy fails if the target already exists.
    ASSERT_TRUE(QFile::copy(demoset::scriptFile(shipped), demoset::scriptFile(f.folder)));
    AccountSetRegistry registry(f.folder);
    ASSERT_TRUE(registry.open().ok());
    // With this approval hook set, the documents of the built demo are approved, which the 审核标志,
    // 库存, 库存3 and debt queries below rely on.
    registry.setDemoApproval(inventory::approveDemoDocuments); // as the programs do
    Result<DataSource> empty = testserver::freshDatabase(false);
    ASSERT_TRUE(empty.ok());

    foundation::AccountSetEditDialog editor(registry, QStringLiteral("1"), QString(),
                                            foundation::AccountSetEditDialog::Options{});
    // The combo is set to index 1 and the connection fields are filled from the fresh database, so
    // the set is created on that server.
    editor.findChild<QComboBox *>(QStringLiteral("EngineBox"))->setCurrentIndex(1);
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit1"))->setText(QStringLiteral("演示账套"));
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit2"))->setText(QStringLiteral("演示商贸有限公司"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerHost"))->setText(empty->host);
    editor.findChild<QSpinBox *>(QStringLiteral("ServerPort"))->setValue(empty->port);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerDatabase"))->setText(empty->database);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerUser"))->setText(empty->user);
    editor.show();
    userClick(editor.findChild<QCheckBox *>(QStringLiteral("ServerDemo")));
    ASSERT_TRUE(editor.findChild<QCheckBox *>(QStringLiteral("ServerDemo"))->isChecked());
    userClick(editor.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn4")));
    // The success prompt is the only sign checked that creation finished; any other last prompt
    // stops the test before the comparison.
    ASSERT_EQ(prompts.last().toStdString(), "账套创建成功!");

    Tdata onServer, inFile;
    ASSERT_TRUE(onServer.open(*empty).ok());
    // opening a set may write to it: the shipped file stays as built
    const QString copy = f.folder + QStringLiteral("shipped.db");
    ASSERT_TRUE(QFile::copy(shipped + QStringLiteral("/ZT001/KVLR.db"), copy));
    ASSERT_TRUE(inFile.open(copy).ok());
    // The demo's operator 947 must log in with an empty password on the server copy.
    EXPECT_TRUE(checkOperatorLogin(onServer, QStringLiteral("947"), QString()).ok());
    // each row as text, numbers to four places (the engines give REAL columns each in its own way)
    const auto read = [](const Tdata &data, const QString &sql) {
        QStringList out;
        Result<void> ran = data.rows(sql, {}, [&out](const RowView &row) {
            QStringList cells;
            for (int c = 0; c < row.columns(); ++c) {
                const QVariant v = row.value(c);
                bool number = false;
                // Each cell goes through its text: numeric text is rewritten with four decimals,
                // so an engine's "2" and another's "2.0" both read "2.0000"; other text is kept as
                // is.
                const double x = v.toString().toDouble(&number);
                cells << (number ? QString::number(x, 'f', 4) : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
            // Returning true asks for the next row, so every row is read.
            return true;
        });
        EXPECT_TRUE(ran.ok()) << sql.toStdString();
        return out;
    };
    for (const char *sql :
         {"select 品名 from 商品 order by 品名 collate GBK, 编码", "select 工号 from 权限密码 order by 工号",
          "select 货位名称 from 货位 order by 货位名称",
          // the approved documents, and the stock, movements and debts their approval wrote
          "select 单号, 审核标志 from 进货主 order by 单号", "select 单号, 审核标志 from 销售主 order by 单号",
          "select 单号, 审核标志 from 其它入库主 order by 单号", "select count(*) from 库存3",
          "select 货位, 编码, 数量 from 库存 order by 货位, 编码",
          "select 货位, 编码, sum(数量) from 库存3 group by 货位, 编码 order by 货位, 编码",
          "select count(*), sum(应付金额) from 采购应付款表", "select count(*), sum(应收款) from 销售应收款表"}) {
        SCOPED_TRACE(sql);
        const QStringList server = read(onServer, QString::fromUtf8(sql));
        // An empty result on both sides would compare equal, so each query must also return rows
        // on the server.
        EXPECT_FALSE(server.isEmpty());
        EXPECT_EQ(server, read(inFile, QString::fromUtf8(sql)));
    }
    onServer.close();
    // The connection is closed first, then the fresh database is dropped so later runs start
    // clean.
    testserver::dropDatabase(*empty);
}
