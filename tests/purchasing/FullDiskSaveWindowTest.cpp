#include "purchasing/windows/PurchaseReceiptForm.h"

#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "inventory/logic/documents/DocumentEngine.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using G = DocumentLineGrid;

QStringList loggedLines;
void keepLogged(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedLines << message;
}

// The stored receipt, head and lines, as one text.
QString storedReceipt(Tdata &data)
{
    Result<QStringList> rows = data.column(
        QStringLiteral("select h.单号||'/'||h.金额合计||'/'||l.编码||'/'||l.数量||'/'||l.金额 from 进货主 h "
                       "join 进货子 l on l.单号=h.单号 order by l.序号"));
    EXPECT_TRUE(rows.ok());
    return rows.valueOr({}).join(QLatin1Char(' '));
}

} // namespace

// 进货入库: 修改, a line's quantity typed anew, and 保存 onto a disk that has just filled up. The person is told, in
// the program's words alone, that the receipt was not saved because the disk is full; the engine's reason goes to
// the program's log; the stored receipt is as it was, and the window keeps the change for a save once there is room.
TEST(FullDiskSaveWindow, ReceiptChangeSavedOntoAFullDiskIsSaidInWordsAndLeavesTheStoredReceipt)
{
    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {QStringLiteral("采购进货开票")});
    loginState().UserOrd = QStringLiteral("001");
    loginState().UserName = QStringLiteral("张经理");
    db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('GYS1','丰收粮油')"));
    db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"), 2.5, QStringLiteral("1个"), QStringLiteral("个"));
    db.exec(QStringLiteral("update 商品 set 单位='个'"));
    db.addLocation(QStringLiteral("一号仓库"));
    ASSERT_TRUE(db.data().read(QStringLiteral("pragma wal_checkpoint(truncate)")).ok());
    SmallDisk disk(db.file());
    if (!disk.usable()) GTEST_SKIP() << "no tmpfs of our own can be mounted here";

    Tdata data;
    ASSERT_TRUE(data.open(disk.file()).ok());
    inventory::DocumentEngine engine{data};
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkPurchaseReceipt);
    DocumentRecord receipt;
    receipt.head.number = engine.newNumber(kind);
    receipt.head.partyCode = QStringLiteral("GYS1");
    receipt.head.partyName = QStringLiteral("丰收粮油");
    receipt.head.date = todayText();
    receipt.head.time = nowTimeText();
    receipt.head.operatorName = QStringLiteral("张经理");
    DocumentLine line;
    line.productCode = QStringLiteral("S1");
    line.name = QStringLiteral("可乐");
    line.enteredUnit = QStringLiteral("个");
    line.enteredQuantity = 2;
    line.enteredPrice = 2.5;
    line.location = QStringLiteral("一号仓库");
    receipt.lines << line;
    const Result<QString> number = engine.save(kind, receipt, SaveMode::New, signedInOperator());
    ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
    const QString stored = storedReceipt(data);

    ScriptedPrompts prompts;
    purchasing::PurchaseReceiptForm window(data, engine);
    window.show();
    clickButton(window, "TBO1B");
    ASSERT_EQ(window.currentNumber(), *number);
    clickButton(window, "TBO18C");
    ASSERT_TRUE(window.isEditing()) << prompts.last().toStdString();
    G *grid = window.lineGrid();
    grid->setFocus();
    grid->setCurrentCell(0, G::Quantity);
    grid->editItem(grid->item(0, G::Quantity));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()); // the open cell editor
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(grid->cell(0, G::Quantity), QStringLiteral("5"));

    // the write-ahead log emptied, the disk filled: the save's COMMIT is its first write that needs room
    ASSERT_TRUE(data.read(QStringLiteral("pragma wal_checkpoint(truncate)")).ok());
    ASSERT_TRUE(disk.fill());
    loggedLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLogged);
    clickButton(window, "SBO1BC");
    qInstallMessageHandler(previous);
    disk.free();

    const QString shown = prompts.last();
    EXPECT_EQ(shown.toStdString(), "保存失败，数据未写入!\n\n磁盘空间已满，数据不能写入，请腾出空间后再试。");
    EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
    const QString logged = loggedLines.join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("database or disk is full"))) << logged.toStdString();
    EXPECT_EQ(storedReceipt(data).toStdString(), stored.toStdString());
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(grid->cell(0, G::Quantity), QStringLiteral("5"));
    loginState() = LoginState();
}
