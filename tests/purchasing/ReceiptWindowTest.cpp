#include "purchasing/windows/PurchaseOrderForm.h"
#include "purchasing/windows/PurchaseReceiptForm.h"
#include "purchasing/windows/PurchaseReceiptLookup.h"
#include "purchasing/windows/PurchaseReturnForm.h"

#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/FailingReads.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"
#include "tests/support/WalReadLocksHeld.h"

#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/documents/ForwardingDocumentActions.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using G = DocumentLineGrid;

// A shop with one supplier, two products in 个 and one location; the operator may approve and reverse.
class ReceiptWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("采购进货开票"),
                        QStringLiteral("采购退货开票"), QStringLiteral("进货订单开票")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('GYS1','丰收粮油')"));
        db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"), 2.5, QStringLiteral("1个"), QStringLiteral("个"));
        db.addProduct(QStringLiteral("S2"), QStringLiteral("雪碧"), 3.0, QStringLiteral("1个"), QStringLiteral("个"));
        db.exec(QStringLiteral("update 商品 set 单位='个'"));
        db.addLocation(QStringLiteral("一号仓库"));
    }
    void TearDown() override { loginState() = LoginState(); }

    // The actions a kind's window works through: the orders' own over the engine, else the engine.
    DocumentActions &actionsOf(TDocumentKind kind)
    {
        if (kind == TDocumentKind::dkPurchaseOrder) return orders;
        return engine;
    }
    // The entry window of a return or an order.
    std::unique_ptr<TDocumentEntryForm> entryWindow(TDocumentKind kind)
    {
        if (kind == TDocumentKind::dkPurchaseOrder)
            return std::make_unique<purchasing::PurchaseOrderForm>(db.data(), orders);
        return std::make_unique<purchasing::PurchaseReturnForm>(db.data(), engine);
    }
    void removeDocuments(TDocumentKind kind)
    {
        for (const QStringView table : {documentKind(kind).numberTable, documentKind(kind).lineTable})
            db.exec(QStringLiteral("delete from %1").arg(table));
    }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
    inventory::OrderDocumentActions orders{db.data(), engine};
};

// `text` typed into a line's cell as a user does: the cell's editor opened, what it holds replaced, Enter.
void typeIntoCell(G *grid, int row, int column, const QString &text)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()); // the open cell editor
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

void selectRows(QDialog &w, const char *grid, const QList<int> &rows)
{
    auto *g = w.findChild<DataGrid *>(QString::fromLatin1(grid));
    for (int i = 0; i < rows.size(); ++i) {
        if (i == 0)
            g->selectRow(rows[i]);
        else
            g->view()->selectionModel()->select(g->view()->model()->index(rows[i], 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

TEST_F(ReceiptWindowTest, NewReceiptPickedSavedAndApprovedPostsStockAndAPayable)
{
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    ASSERT_TRUE(window.isEditing());
    const QString number = window.currentNumber();
    EXPECT_EQ(number, QStringLiteral("J20260520093000"));

    whenOpen([](QDialog &picker) {
        selectRows(picker, "DBGrid1", {0});
        picker.findChild<QAbstractButton *>(QStringLiteral("btnChoose"))->click();
    });
    clickButton(window, "BitBtn1");
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Edit4"))->text(), QStringLiteral("GYS1"));

    whenOpen([](QDialog &picker) {
        clickGridRows(picker.findChild<DataGrid *>(QStringLiteral("DBGridEh1")), {0, 1});
        picker.findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"))->click();
    });
    clickButton(window, "BitBtn2");
    clickButton(window, "LbSpeedButton3");
    G *grid = window.lineGrid();
    ASSERT_EQ(grid->cell(0, G::Code), QStringLiteral("S1"));
    EXPECT_EQ(grid->cell(0, G::Name), QStringLiteral("可乐"));
    EXPECT_EQ(grid->cell(0, G::Location), QStringLiteral("一号仓库"));
    EXPECT_EQ(grid->cell(1, G::Code), QStringLiteral("S2"));
    grid->setCell(0, G::Quantity, QStringLiteral("4"));  // 4 × 2.50
    grid->setCell(1, G::Quantity, QStringLiteral("10")); // 10 × 3.00

    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("进货主"), QStringLiteral("单号=? and 审核标志=0"), {number}), 1);
    EXPECT_EQ(db.count(QStringLiteral("进货子"), QStringLiteral("单号=?"), {number}), 2);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 金额合计 from 进货主 where 单号=?"), {number}).toDouble(), 40.0);
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Edit7"))->text(), QStringLiteral("40.00"));

    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_TRUE(prompts.saw(QStringLiteral("应付款已生成!审核成功."))) << prompts.last().toStdString();
    EXPECT_EQ(db.value(QStringLiteral("select 审核标志 from 进货主 where 单号=?"), {number}).toInt(), 1);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 数量 from 库存 where 编码='S1'")).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 数量 from 一号仓库 where 编码='S2'")).toDouble(), 10.0);
    EXPECT_EQ(db.count(QStringLiteral("库存3"), QStringLiteral("编码 in ('S1','S2')")), 2);
    EXPECT_DOUBLE_EQ(
        db.value(QStringLiteral("select 应付金额 from 采购应付款表 where 处理单据=?"), {number}).toDouble(), 40.0);
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Edit8"))->text(), QStringLiteral("已审核"));
    EXPECT_FALSE(window.findChild<QToolButton *>(QStringLiteral("TBO17C"))->isEnabled());
    EXPECT_FALSE(window.findChild<QToolButton *>(QStringLiteral("TBO18C"))->isEnabled());
}

TEST_F(ReceiptWindowTest, ANumberCellThatIsNotANumberStopsTheSaveAndNamesTheRow)
{
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    window.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("丰收粮油"));
    window.findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("GYS1"));
    G *grid = window.lineGrid();
    grid->setCell(0, G::Code, QStringLiteral("S1"));
    grid->setCell(0, G::Quantity, QStringLiteral("3个"));
    clickButton(window, "SBO1BC");
    EXPECT_EQ(prompts.last(), QStringLiteral("第1行的件数不是数字，请改正后再保存!"));
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(db.count(QStringLiteral("进货主")), 0);
}

// A bar code scanned into the quantity box at a price of 15,000 once saved and approved a negative total: the
// typed quantity is refused in words and the cell keeps its value, and a value that reached the grid otherwise
// is refused again at save, with nothing written.
TEST_F(ReceiptWindowTest, AQuantityOutOfBoundsIsRefusedInWordsAtEntryAndAtSave)
{
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    window.show();
    clickButton(window, "TBO5B");
    window.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("丰收粮油"));
    window.findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("GYS1"));
    G *grid = window.lineGrid();
    grid->setCell(0, G::Code, QStringLiteral("S1"));
    grid->setCell(0, G::Unit, QStringLiteral("个"));
    grid->setCell(0, G::Quantity, QStringLiteral("2"));
    grid->setCell(0, G::Price, QStringLiteral("15000"));
    grid->setCell(0, G::Discount, QStringLiteral("1"));
    grid->setCell(0, G::Location, QStringLiteral("一号仓库"));

    ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, 0, G::Quantity, QStringLiteral("6901234567890")));
    QApplication::processEvents();
    EXPECT_EQ(grid->cell(0, G::Quantity), QStringLiteral("2"));
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("超出允许的范围"))) << prompts.last().toStdString();

    grid->setCell(0, G::Quantity, QStringLiteral("6901234567890")); // as a line read from elsewhere
    clickButton(window, "SBO1BC");
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("数量超出允许的范围"))) << prompts.last().toStdString();
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(db.count(QStringLiteral("进货主")), 0);
}

// A receipt (or a return) of `quantity` S1 at 2.50, saved (and approved when asked) through the engine.
QString savedPurchase(inventory::DocumentEngine &engine, double quantity, bool approved,
                      TDocumentKind kindId = TDocumentKind::dkPurchaseReceipt, DocumentActions *through = nullptr)
{
    const DocumentKindInfo &kind = documentKind(kindId);
    DocumentRecord r;
    r.head.number = engine.newNumber(kind);
    r.head.partyCode = QStringLiteral("GYS1");
    r.head.partyName = QStringLiteral("丰收粮油");
    r.head.date = todayText();
    r.head.time = nowTimeText();
    r.head.operatorName = QStringLiteral("张经理");
    DocumentLine l;
    l.productCode = QStringLiteral("S1");
    l.enteredUnit = QStringLiteral("个");
    l.enteredQuantity = quantity;
    l.location = QStringLiteral("一号仓库");
    l.enteredPrice = 2.5;
    l.name = QStringLiteral("可乐");
    r.lines << l;
    const Result<QString> saved = (through ? *through : engine).save(kind, r, SaveMode::New, signedInOperator());
    EXPECT_TRUE(saved.ok()) << (saved ? "" : saved.error().message.toStdString());
    if (!saved) return {};
    if (approved) {
        EXPECT_TRUE(engine.approve(kind, *saved, signedInOperator()).ok());
    }
    return *saved;
}

QStringList loggedLines;
void keepLogged(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedLines << message;
}

// The stored receipts, heads and lines, as one text.
QString storedReceipts(Tdata &data)
{
    Result<QStringList> rows = data.column(
        QStringLiteral("select h.单号||'/'||h.金额合计||'/'||l.编码||'/'||l.数量||'/'||l.金额 from 进货主 h "
                       "join 进货子 l on l.单号=h.单号 order by h.单号, l.序号"));
    EXPECT_TRUE(rows.ok());
    return rows.valueOr({}).join(QLatin1Char(' '));
}

// 修改, a line's quantity typed anew, and 保存 onto a disk that has just filled up: the person is told, in the
// program's words alone, that the receipt was not saved because the disk is full; the engine's reason goes to the
// program's log; the stored receipt is as it was, and the window keeps the change for a save once there is room.
TEST_F(ReceiptWindowTest, AChangeSavedOntoAFullDiskIsSaidInWordsAndLeavesTheStoredReceipt)
{
    ASSERT_TRUE(db.data().read(QStringLiteral("pragma wal_checkpoint(truncate)")).ok());
    SmallDisk disk(db.file());
    if (!disk.usable()) GTEST_SKIP() << "no tmpfs of our own can be mounted here";
    Tdata data;
    ASSERT_TRUE(data.open(disk.file()).ok());
    inventory::DocumentEngine onDisk{data};
    const QString number = savedPurchase(onDisk, 2, false);
    const QString stored = storedReceipts(data);

    purchasing::PurchaseReceiptForm window(data, onDisk);
    window.show();
    clickButton(window, "TBO1B");
    ASSERT_EQ(window.currentNumber(), number);
    clickButton(window, "TBO18C");
    ASSERT_TRUE(window.isEditing()) << prompts.last().toStdString();
    G *grid = window.lineGrid();
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, 0, G::Quantity, QStringLiteral("5")));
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
    EXPECT_EQ(storedReceipts(data).toStdString(), stored.toStdString());
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(grid->cell(0, G::Quantity), QStringLiteral("5"));
}

// A new window pages through the unapproved documents by 日期 and 时间. While the lookup's hand-over lasts, the paging
// buttons stay on the handed-over document. The receipt window turns to 单号 order once a save, abandon, approval or
// reversal has listed them again; the return and order windows once such a reload ends the open mode of a document
// their lookup handed over. In 单号 order a document changed later keeps its place among the others.
TEST_F(ReceiptWindowTest, AfterAReloadTheUnapprovedDocumentsGoInNumberOrder)
{
    using K = TDocumentKind;
    const auto receiptWindow = [&] { return std::make_unique<purchasing::PurchaseReceiptForm>(db.data(), engine); };
    const auto returnWindow = [&] { return std::make_unique<purchasing::PurchaseReturnForm>(db.data(), engine); };
    const auto orderWindow = [&] { return std::make_unique<purchasing::PurchaseOrderForm>(db.data(), orders); };
    const struct {
        const char *name;
        K kind;
        std::function<std::unique_ptr<TDocumentEntryForm>()> make;
        bool handedOver; // the first document reaches the window through the lookup's 审核
        bool byNumber;   // after its change is saved, the first document still comes first
    } cases[] = {
        {"receipt", K::dkPurchaseReceipt, receiptWindow, false, true},
        {"return", K::dkPurchaseReturn, returnWindow, false, false},
        {"return handed over by the lookup", K::dkPurchaseReturn, returnWindow, true, true},
        {"order", K::dkPurchaseOrder, orderWindow, false, false},
        {"order handed over by the lookup", K::dkPurchaseOrder, orderWindow, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentActions *through = c.kind == K::dkPurchaseOrder ? &orders : nullptr;
        const QString first = savedPurchase(engine, 2, false, c.kind, through);
        clock.advance(60);
        const QString second = savedPurchase(engine, 3, false, c.kind, through);
        clock.advance(60);
        std::unique_ptr<TDocumentEntryForm> window = c.make();
        window->show();
        ASSERT_NO_FATAL_FAILURE(saveTheFirstAgainThenGoToTheFirst(*window, c.handedOver, first, prompts));
        EXPECT_EQ(window->currentNumber(), c.byNumber ? first : second);
        clickButton(*window, "TBO4B");
        EXPECT_EQ(window->currentNumber(), c.byNumber ? second : first);

        std::unique_ptr<TDocumentEntryForm> opened = c.make();
        clickButton(*opened, "TBO1B");
        EXPECT_EQ(opened->currentNumber(), second);
        const DocumentKindInfo &kind = documentKind(c.kind);
        for (const QStringView table : {kind.numberTable, kind.lineTable})
            db.exec(QStringLiteral("delete from %1").arg(table));
    }
}

// What the window shows: the number, the lines, and which toolbar buttons are on and shown.
QString shownState(TDocumentEntryForm &window)
{
    QStringList state{window.currentNumber(), window.lineGrid()->cell(0, G::Code),
                      window.lineGrid()->cell(0, G::Quantity)};
    for (QToolButton *b : window.findChildren<QToolButton *>())
        if (!b->objectName().isEmpty())
            state << b->objectName() + (b->isEnabled() ? QLatin1Char('+') : QLatin1Char('-')) +
                         (b->isVisibleTo(&window) ? QString() : QStringLiteral("hidden"));
    return state.join(u' ');
}

// A paging button that cannot read under another program's WAL read locks says so in the busy words, and the
// document shown and the toolbar stay as they were (no 修改, 打印 or 审核 on an empty window); the list of documents
// that could not be read when the window opened is no empty list. Once the reads work, the same button pages.
TEST_F(ReceiptWindowTest, APagingButtonThatCannotReadLeavesTheDocumentAndToolbarAsTheyWere)
{
    const QString first = savedPurchase(engine, 2, false);
    clock.advance(60);
    const QString second = savedPurchase(engine, 3, false);
    const struct {
        const char *name;
        const char *before; // the button clicked before the reads fail ("" none)
        bool heldAtOpening; // the locks are held from before the window opens
        const char *button;
        QString after; // what the button shows once the reads work
    } cases[] = {
        {"首页 on the window as opened", "", false, "TBO1B", first},
        {"下页 from the first document", "TBO1B", false, "TBO3B", second},
        {"首页 when the documents could not be read at the opening", "", true, "TBO1B", first},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<WalReadLocksHeld> locks;
        if (c.heldAtOpening) locks.emplace(db.file() + QStringLiteral("-shm"));
        purchasing::PurchaseReceiptForm window(db.data(), engine);
        window.show();
        if (*c.before) clickButton(window, c.before);
        const QString shown = shownState(window);
        if (!locks) locks.emplace(db.file() + QStringLiteral("-shm"));
        ASSERT_TRUE(locks->held());
        prompts.shown.clear();
        clickButton(window, c.button);
        EXPECT_EQ(prompts.shown.size(), 1) << prompts.shown.join(u'|').toStdString();
        EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("数据库正忙，请稍后再试!")))
            << prompts.last().toStdString();
        EXPECT_EQ(shownState(window).toStdString(), shown.toStdString());
        locks.reset();
        prompts.shown.clear();
        clickButton(window, c.button);
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'|').toStdString();
        EXPECT_EQ(window.currentNumber().toStdString(), c.after.toStdString());
        EXPECT_TRUE(window.findChild<QToolButton *>(QStringLiteral("TBO18C"))->isEnabled());
    }
}

// The engine's actions; once armed, the set's reads fail right after the next save, approval or reversal came back
// stored: on a server the connection ended and no new one taken, on SQLite another program holding the read locks.
class ReadsFailAfterTheAction : public ForwardingDocumentActions {
  public:
    ReadsFailAfterTheAction(DocumentActions &inner, FailingReads &reads)
        : ForwardingDocumentActions(inner), m_reads(reads)
    {}
    Result<QString> save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                         const OperatorContext &by) override
    {
        return failReadsAfter(m_inner.save(kind, draft, mode, by));
    }
    Result<ApprovalOutcome> approve(const DocumentKindInfo &kind, const QString &number,
                                    const OperatorContext &by) override
    {
        return failReadsAfter(m_inner.approve(kind, number, by));
    }
    Result<void> reverse(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) override
    {
        return failReadsAfter(m_inner.reverse(kind, number, by));
    }
    bool armed = false;

  private:
    template <typename T> T failReadsAfter(T done)
    {
        if (std::exchange(armed, false)) m_reads.begin();
        return done;
    }
    FailingReads &m_reads;
};

// 保存, 审核 and 反审 whose document was stored, and whose screen then cannot read it back: each is said done, once,
// with the screen not refreshed, never in words that say it was not done; the window shows the state stored (no draft
// left to save again), and the receipt is stored once.
TEST_F(ReceiptWindowTest, AStoredActionWhoseScreenCannotReadItBackIsSaidDoneOnce)
{
    FailingReads reads(db, testserver::enabled() ? Failure::ServerGone : Failure::WalLocked);
    ReadsFailAfterTheAction actions(engine, reads);
    purchasing::PurchaseReceiptForm window(db.data(), actions);
    window.show();
    clickButton(window, "TBO5B");
    whenOpen([](QDialog &picker) {
        selectRows(picker, "DBGrid1", {0});
        picker.findChild<QAbstractButton *>(QStringLiteral("btnChoose"))->click();
    });
    clickButton(window, "BitBtn1");
    whenOpen([](QDialog &picker) {
        clickGridRows(picker.findChild<DataGrid *>(QStringLiteral("DBGridEh1")), {0});
        picker.findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"))->click();
    });
    clickButton(window, "BitBtn2");
    clickButton(window, "LbSpeedButton3");
    window.lineGrid()->setCell(0, G::Quantity, QStringLiteral("4"));
    const auto enabled = [&window](const char *name) {
        return window.findChild<QToolButton *>(QString::fromLatin1(name))->isEnabled();
    };
    const struct {
        const char *name;
        const char *button;
        QString done;  // what the action's words say
        QString state; // the head's state box
        bool handedOverForReversal;
    } steps[] = {
        {"保存", "SBO1BC", QStringLiteral("已保存"), QStringLiteral("未审核"), false},
        {"审核", "TBO17C", QStringLiteral("审核成功"), QStringLiteral("已审核"), false},
        {"反审", "TBO88C", QStringLiteral("反审核成功"), QStringLiteral("未审核"), true},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        if (s.handedOverForReversal) handOverFromLookup(window, 0, QStringLiteral("反审核"));
        prompts.shown.clear();
        prompts.answers = {true};
        actions.armed = true;
        clickButton(window, s.button);
        reads.end();
        ASSERT_FALSE(actions.armed) << prompts.shown.join(u'|').toStdString();
        const QStringList said = prompts.shown.filter(s.done);
        ASSERT_EQ(said.size(), 1) << prompts.shown.join(u'|').toStdString();
        EXPECT_TRUE(said.first().contains(QStringLiteral("未能刷新"))) << said.first().toStdString();
        for (const QString &shown : prompts.shown)
            EXPECT_FALSE(shown.contains(QStringLiteral("未完成"))) << shown.toStdString();
        EXPECT_FALSE(window.isEditing());
        EXPECT_FALSE(enabled("SBO1BC"));
        EXPECT_FALSE(enabled("SBO2BC"));
        EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Edit8"))->text(), s.state);
        EXPECT_EQ(db.count(QStringLiteral("进货主")), 1);
        EXPECT_EQ(window.currentNumber().toStdString(),
                  db.value(QStringLiteral("select 单号 from 进货主")).toString().toStdString());
        EXPECT_EQ(db.value(QStringLiteral("select 审核标志 from 进货主")).toString(),
                  s.state == QStringLiteral("已审核") ? QStringLiteral("1") : QStringLiteral("0"));
    }
    EXPECT_EQ(db.count(QStringLiteral("进货子")), 1);
}

// A refused 删除 (another program approved the return meanwhile) whose stored document then cannot be read says so
// and leaves the document on screen, not an emptied window.
TEST_F(ReceiptWindowTest, ARefusedDeleteWhoseDocumentCannotBeReadAgainKeepsItShown)
{
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkPurchaseReturn);
    const QString number = savedPurchase(engine, 2, false, TDocumentKind::dkPurchaseReturn);
    purchasing::PurchaseReturnForm window(db.data(), engine);
    window.show();
    clickButton(window, "TBO1B");
    ASSERT_EQ(window.currentNumber(), number);
    db.exec(QStringLiteral("update %1 set 审核标志=1").arg(kind.numberTable));
    db.exec(QStringLiteral("create temp view %1 as select * from main.%1 where abs(-9223372036854775807-1)>0")
                .arg(kind.lineTable)); // integer overflow: the lines cannot be read
    prompts.shown.clear();
    prompts.answers = {true};
    clickButton(window, "TBO19C");
    db.exec(QStringLiteral("drop view temp.%1").arg(kind.lineTable));
    EXPECT_EQ(prompts.shown.size(), 3) << prompts.shown.join(u'|').toStdString(); // asked, refused, unread
    EXPECT_EQ(window.currentNumber().toStdString(), number.toStdString());
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code).toStdString(), "S1");
}

// An approved document the lookup handed over for reversal is the only one paged, offered for 反审 and not for 修改,
// until the reversal ends the open mode; then paging goes through the unapproved documents, it among them again.
TEST_F(ReceiptWindowTest, PagingStaysOnADocumentHandedOverForReversalUntilItIsReversed)
{
    using K = TDocumentKind;
    const struct {
        const char *name;
        K kind;
        std::function<std::unique_ptr<TDocumentEntryForm>()> make;
    } cases[] = {
        {"return", K::dkPurchaseReturn,
         [&] { return std::make_unique<purchasing::PurchaseReturnForm>(db.data(), engine); }},
        {"receipt", K::dkPurchaseReceipt,
         [&] { return std::make_unique<purchasing::PurchaseReceiptForm>(db.data(), engine); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString approved = savedPurchase(engine, 2, true, c.kind);
        clock.advance(60);
        const QString open = savedPurchase(engine, 3, false, c.kind);
        std::unique_ptr<TDocumentEntryForm> window = c.make();
        window->show();
        handOverFromLookup(*window, 0, QStringLiteral("反审核"));
        ASSERT_EQ(window->currentNumber(), approved);
        expectPagingStaysOn(*window, approved);
        EXPECT_TRUE(window->findChild<QToolButton *>(QStringLiteral("TBO88C"))->isEnabled());
        EXPECT_FALSE(window->findChild<QToolButton *>(QStringLiteral("TBO18C"))->isEnabled());

        prompts.answers = {true};
        clickButton(*window, "TBO88C");
        const DocumentKindInfo &kind = documentKind(c.kind);
        EXPECT_EQ(db.count(kind.numberTable.toString(), "审核标志=0"), 2) << prompts.last().toStdString();
        clickButton(*window, "TBO4B");
        EXPECT_EQ(window->currentNumber(), open);
        clickButton(*window, "TBO1B");
        EXPECT_EQ(window->currentNumber(), approved);
        for (const QStringView table : {kind.numberTable, kind.lineTable})
            db.exec(QStringLiteral("delete from %1").arg(table));
    }
}

// Deleting the document a lookup handed over ends the hand-over: the window shows the last unapproved document,
// as after any delete, and pages through the others.
TEST_F(ReceiptWindowTest, DeletingAHandedOverDocumentShowsTheLastUnapprovedOne)
{
    for (const TDocumentKind kind : {TDocumentKind::dkPurchaseOrder, TDocumentKind::dkPurchaseReturn}) {
        SCOPED_TRACE(documentKind(kind).numberTable.toString().toStdString());
        QStringList numbers;
        for (int i = 0; i < 4; ++i) {
            numbers << savedPurchase(engine, i + 1, false, kind, &actionsOf(kind));
            clock.advance(60);
        }
        std::unique_ptr<TDocumentEntryForm> window = entryWindow(kind);
        window->show();
        handOverFromLookup(*window, 0, QStringLiteral("审核"));
        const QString handed = window->currentNumber();
        ASSERT_TRUE(numbers.removeOne(handed));

        prompts.answers = {true};
        clickButton(*window, "TBO19C");
        EXPECT_EQ(db.count(documentKind(kind).numberTable.toString(), QStringLiteral("单号='%1'").arg(handed)), 0);
        EXPECT_TRUE(prompts.saw(QStringLiteral("删除成功!")));
        EXPECT_EQ(window->currentNumber(), numbers.last());
        EXPECT_TRUE(window->findChild<QToolButton *>(QStringLiteral("TBO18C"))->isEnabled());
        clickButton(*window, "TBO1B");
        EXPECT_EQ(window->currentNumber(), numbers.first());
        clickButton(*window, "TBO3B");
        EXPECT_EQ(window->currentNumber(), numbers.at(1));
        clickButton(*window, "TBO4B");
        EXPECT_EQ(window->currentNumber(), numbers.last());
        removeDocuments(kind);
    }
}

// The toolbar's buttons as the user sees them: which are shown, and which of those can be clicked.
QStringList toolbarShown(QWidget &window)
{
    QStringList shown;
    for (const QToolButton *b : window.findChild<QWidget *>(QStringLiteral("ToolBar"))->findChildren<QToolButton *>())
        if (!b->isHidden())
            shown << b->objectName() + (b->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
    return shown;
}

// A 修改 or 删除 refused because another program approved the document after the window showed it leaves the window
// on the document as stored: 已审核, offered for 反审 and neither 修改 nor 删除, as the next paging would show it.
TEST_F(ReceiptWindowTest, AChangeOrDeleteRefusedForAnApprovalMeanwhileShowsTheDocumentApproved)
{
    Tdata otherProgram;
    ASSERT_TRUE(otherProgram.open(db.source()).ok());
    inventory::DocumentEngine otherEngine{otherProgram};
    inventory::OrderDocumentActions otherOrders{otherProgram, otherEngine};
    const struct {
        const char *button;
        QString refusal;
    } actions[] = {
        {"TBO19C", QStringLiteral("审核单据，不能删除！")},
        {"TBO18C", QStringLiteral("审核单据，不能修改！")},
    };
    for (const auto &action : actions)
        for (const TDocumentKind kind : {TDocumentKind::dkPurchaseOrder, TDocumentKind::dkPurchaseReturn}) {
            for (const bool handedOver : {true, false}) {
                SCOPED_TRACE(action.refusal.toStdString() + " " +
                             documentKind(kind).numberTable.toString().toStdString() +
                             (handedOver ? " handed over by the lookup" : " paged to"));
                const QString number = savedPurchase(engine, 2, false, kind, &actionsOf(kind));
                std::unique_ptr<TDocumentEntryForm> window = entryWindow(kind);
                window->show();
                if (handedOver)
                    handOverFromLookup(*window, 0, QStringLiteral("审核"));
                else
                    clickButton(*window, "TBO1B");
                ASSERT_EQ(window->currentNumber(), number);
                DocumentActions &other =
                    kind == TDocumentKind::dkPurchaseOrder ? static_cast<DocumentActions &>(otherOrders) : otherEngine;
                ASSERT_TRUE(other.approve(documentKind(kind), number, signedInOperator()).ok());

                prompts.answers = {true};
                clickButton(*window, action.button);
                EXPECT_TRUE(prompts.saw(action.refusal)) << prompts.last().toStdString();
                EXPECT_EQ(db.count(documentKind(kind).numberTable.toString(), QStringLiteral("单号=?"), {number}), 1);
                EXPECT_EQ(window->currentNumber(), number);
                EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("Edit8"))->text(), QStringLiteral("已审核"));
                const QStringList refused = toolbarShown(*window);
                SCOPED_TRACE(refused.join(QStringLiteral(", ")).toStdString());
                for (const char *off : {"TBO18C off", "TBO19C off"})
                    EXPECT_TRUE(refused.contains(QString::fromLatin1(off))) << off;
                EXPECT_TRUE(refused.contains(QStringLiteral("TBO88C on")));
                EXPECT_FALSE(refused.contains(QStringLiteral("TBO17C on")));
                if (handedOver) { // the hand-over still pages on this one document, and prints it
                    EXPECT_TRUE(refused.contains(QStringLiteral("TBO16C on")));
                    clickButton(*window, "TBO1B");
                    EXPECT_EQ(toolbarShown(*window), refused)
                        << toolbarShown(*window).join(QStringLiteral(", ")).toStdString();
                }
                removeDocuments(kind);
            }
        }
}

// A document handed over for reversal offers neither 修改 nor 删除, even when another program reversed it between the
// lookup's list and the click on its 反审核.
TEST_F(ReceiptWindowTest, ADocumentHandedOverForReversalOffersNoChangeAndNoDelete)
{
    for (const TDocumentKind kind : {TDocumentKind::dkPurchaseOrder, TDocumentKind::dkPurchaseReturn}) {
        SCOPED_TRACE(documentKind(kind).numberTable.toString().toStdString());
        DocumentActions &actions = actionsOf(kind);
        const QString number = savedPurchase(engine, 2, false, kind, &actions);
        ASSERT_TRUE(actions.approve(documentKind(kind), number, signedInOperator()).ok());
        std::unique_ptr<TDocumentEntryForm> window = entryWindow(kind);
        window->show();
        whenOpen([&](QDialog &lookup) {
            clickGridRows(lookup.findChild<DataGrid *>(QStringLiteral("DBGrid1")), {0});
            ASSERT_EQ(lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn4"))->text(), QStringLiteral("反审核"));
            ASSERT_TRUE(actions.reverse(documentKind(kind), number, signedInOperator()).ok()); // another office
            clickButton(lookup, "BitBtn4");
        });
        clickButton(*window, "TBO7B");
        ASSERT_EQ(window->currentNumber(), number);
        for (const char *name : {"TBO18C", "TBO19C"})
            EXPECT_FALSE(window->findChild<QToolButton *>(QString::fromLatin1(name))->isEnabled()) << name;
        clickButton(*window, "TBO1B");
        EXPECT_FALSE(window->findChild<QToolButton *>(QStringLiteral("TBO19C"))->isEnabled()) << "after paging";
        removeDocuments(kind);
    }
}

TEST_F(ReceiptWindowTest, TheLookupHandsTheCurrentRowOverHoweverItWasReached)
{
    const QString open = savedPurchase(engine, 2, false);
    clock.advance(1);
    const QString approved = savedPurchase(engine, 3, true);
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    purchasing::PurchaseReceiptLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Full, &window);
    lookup.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("单号"));
    lookup.queryClicked();
    auto *heads = lookup.findChild<DataGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(heads->rowCount(), 2);
    auto *toggle = lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn4"));
    auto *edit = lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn5"));
    EXPECT_EQ(lookup.currentNumber(), open);
    EXPECT_EQ(toggle->text(), QStringLiteral("审核"));
    EXPECT_TRUE(edit->isEnabled());

    // the keyboard moves to the approved receipt: the toggle follows
    heads->view()->setFocus();
    QTest::keyClick(heads->view(), Qt::Key_Down);
    ASSERT_EQ(lookup.currentNumber(), approved);
    EXPECT_EQ(toggle->text(), QStringLiteral("反审核"));
    EXPECT_FALSE(edit->isEnabled());
    toggle->click();
    EXPECT_EQ(window.OpenBillNo, approved);
    EXPECT_EQ(window.currentNumber(), approved);
    EXPECT_TRUE(window.findChild<QToolButton *>(QStringLiteral("TBO17C"))->isHidden());
    EXPECT_FALSE(window.findChild<QToolButton *>(QStringLiteral("TBO88C"))->isHidden());
    EXPECT_TRUE(window.findChild<QToolButton *>(QStringLiteral("TBO88C"))->isEnabled());
    EXPECT_FALSE(window.findChild<QToolButton *>(QStringLiteral("TBO18C"))->isEnabled());

    // reversing it there takes the stock back out
    prompts.answers = {true};
    clickButton(window, "TBO88C");
    EXPECT_TRUE(prompts.saw(QStringLiteral("反审核成功!"))) << prompts.last().toStdString();
    EXPECT_EQ(db.value(QStringLiteral("select 审核标志 from 进货主 where 单号=?"), {approved}).toInt(), 0);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 数量 from 库存 where 编码='S1'")).toDouble(), 0.0);

    // 修改 on the unapproved one opens it for changing
    purchasing::PurchaseReceiptLookup again(db.data(), engine, TDocumentLookupForm::Mode::Full, &window);
    again.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(open);
    again.queryClicked();
    clickButton(again, "BitBtn5");
    EXPECT_EQ(window.currentNumber(), open);
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(window.lineGrid()->cell(0, G::Quantity), QStringLiteral("2"));
}

TEST_F(ReceiptWindowTest, ACopyOpensAsANewReceiptAndAbandoningItCanDeleteIt)
{
    const QString source = savedPurchase(engine, 5, true);
    clock.advance(60);
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    purchasing::PurchaseReceiptLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Copy, &window);
    lookup.queryApprovedClicked();
    ASSERT_EQ(lookup.currentNumber(), source);
    clickButton(lookup, "RzButton1");
    const QString copy = window.currentNumber();
    EXPECT_NE(copy, source);
    EXPECT_TRUE(copy.startsWith(QLatin1Char('J')));
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code), QStringLiteral("S1"));
    prompts.answers = {true};
    clickButton(window, "SBO2BC");
    EXPECT_TRUE(prompts.questions.contains(QStringLiteral("当前放弃的进货单是复制旧单产生的，需要删除吗？")));
    EXPECT_EQ(db.count(QStringLiteral("进货主"), QStringLiteral("单号=?"), {copy}), 0);
    EXPECT_EQ(db.count(QStringLiteral("进货主"), QStringLiteral("单号=?"), {source}), 1);
}

} // namespace

TEST_F(ReceiptWindowTest, TheSearchPanelTakesOneProductImportsThePickedOnesAndOpensForAnUnknownCode)
{
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    window.show();
    clickButton(window, "TBO5B");
    auto *panel = window.findChild<QWidget *>(QStringLiteral("Panel4"));
    auto *search = window.findChild<QLineEdit *>(QStringLiteral("Edit12"));
    auto *list = window.findChild<QTableWidget *>(QStringLiteral("DBGrid2"));
    ASSERT_TRUE(panel && search && list);
    G *grid = window.lineGrid();

    // 查找产品 lists every active product; a typed code narrows it; Enter in the list takes the product
    clickButton(window, "BitBtn2");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(panel->y(), window.findChild<QWidget *>(QStringLiteral("Panel1"))->geometry().bottom() + 1 + 18);
    QTest::keyClicks(search, QStringLiteral("S2"));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 2)->text(), QStringLiteral("雪碧"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(grid->cell(0, G::Code), QStringLiteral("S2"));
    EXPECT_EQ(grid->cell(0, G::Name), QStringLiteral("雪碧"));

    // several rows picked with Ctrl become one new line each
    clickButton(window, "BitBtn2");
    EXPECT_TRUE(window.pickList().isEmpty());
    list->selectRow(0);
    list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(window.pickList(), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    clickButton(window, "LbSpeedButton2");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(grid->cell(1, G::Code), QStringLiteral("S1"));
    EXPECT_EQ(grid->cell(2, G::Code), QStringLiteral("S2"));
    EXPECT_EQ(grid->cell(2, G::Location), QStringLiteral("一号仓库"));

    // a code that finds no product opens the panel with the typed text
    const int last = grid->lineCount() - 1;
    grid->setCurrentCell(last, G::Code);
    emit grid->codeEntered(last, QStringLiteral("NOSUCH"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(search->text(), QStringLiteral("NOSUCH"));
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(grid->cell(last, G::Code).isEmpty());

    // leaving editing hides it
    clickButton(window, "SBO2BC");
    EXPECT_FALSE(panel->isVisible());
}

// A product taken from the search panel that cannot be read (a failing view of the window's own connection) is said,
// and the line stays as it was; once it can be read, the same choice fills the line.
TEST_F(ReceiptWindowTest, AProductFromTheSearchPanelThatCannotBeReadIsSaid)
{
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    window.show();
    clickButton(window, "TBO5B");
    auto *search = window.findChild<QLineEdit *>(QStringLiteral("Edit12"));
    auto *list = window.findChild<QTableWidget *>(QStringLiteral("DBGrid2"));
    ASSERT_TRUE(search && list);
    G *grid = window.lineGrid();
    for (const bool readable : {false, true}) {
        SCOPED_TRACE(readable ? "readable" : "unreadable");
        clickButton(window, "BitBtn2");
        QTest::keyClicks(search, QStringLiteral("S2"));
        ASSERT_EQ(list->rowCount(), 1);
        if (!readable)
            db.exec(QStringLiteral("create temp view 商品 as select * from main.商品 "
                                   "where abs(-9223372036854775807-1)>0")); // integer overflow: the read fails
        prompts.shown.clear();
        QTest::keyClick(list, Qt::Key_Return);
        if (!readable) db.exec(QStringLiteral("drop view temp.商品"));
        EXPECT_EQ(prompts.shown.size(), readable ? 0 : 1) << prompts.shown.join(u'|').toStdString();
        EXPECT_EQ(grid->cell(0, G::Code).toStdString(), readable ? "S2" : "");
    }
}
