// Every entry window's line grid under real input: a cell left by Enter, Tab, a click on another cell, a click on
// 保存 or a scan stores what the screen showed; a hidden column takes no key; a unit digit completes on its own;
// a price is never below 0; no button of a window is pressed by Enter.
#include "tests/sales/EntryWindowsFixture.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using G = DocumentLineGrid;
using K = TDocumentKind;

// The ways a user leaves a cell being typed in.
enum class Leave { Enter, Tab, ClickCell, ClickSave, Scan };
const std::pair<Leave, const char *> kLeaves[] = {{Leave::Enter, "Enter"},
                                                  {Leave::Tab, "Tab"},
                                                  {Leave::ClickCell, "a click on another cell"},
                                                  {Leave::ClickSave, "a click on 保存"},
                                                  {Leave::Scan, "a scan into the bar-code box"}};

// The shop of every entry window, with S2 冰红茶 beside S1 priced apart in every column, S3 scanned by its bar code
// and S4 in 个 and 箱 of 12.
class LineEntryWindowTest : public EntryWindowsFixture {
  protected:
    void SetUp() override
    {
        EntryWindowsFixture::SetUp();
        db.addProduct("S2", "冰红茶", 2.1, "1个", "个");
        db.addProduct("S3", "薯片", 4, "1个", "个");
        db.addProduct("S4", "矿泉水", 1, "1箱*12个", "箱个", 12);
        db.exec("update 商品 set 单位='个',售价=进价*2,批价=进价*2");
        db.exec("update 商品 set 备注='690003' where 编码='S3'");
        db.exec("update 商品 set 大包装='箱' where 编码='S4'");
        for (const char *location : {"一号仓库", "二号仓库"})
            for (const char *code : {"S2", "S3", "S4"})
                db.exec(QStringLiteral("insert into \"%1\"(货位,编码,数量,金额) values(?,?,100,0)")
                            .arg(QString::fromUtf8(location)),
                        {QString::fromUtf8(location), QString::fromUtf8(code)});
    }

    // A press and release of the mouse at the centre of a grid cell.
    static void clickCell(TDocumentEntryForm &w, int row, int column)
    {
        G *grid = w.lineGrid();
        const QModelIndex at = grid->model()->index(row, column);
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    }
    // 新增 by mouse, then the head the kind needs (its party by name and Enter, the stocktake's location), then the
    // first line's code cell clicked.
    static void startDocument(TDocumentEntryForm &w, K kind)
    {
        clickButton(w, "TBO5B");
        ASSERT_TRUE(w.isEditing());
        if (kind == K::dkStocktake) {
            auto *location = w.findChild<QComboBox *>(QStringLiteral("ComboBox3"));
            location->setFocus();
            QTest::keyClick(location, Qt::Key_End);
        }
        const QString table = w.kind().partyTable.toString();
        const char *party = table.isEmpty()                     ? nullptr
                            : table == QStringLiteral("供应商") ? "红星\n"
                            : table == QStringLiteral("客户")   ? "东方\n"
                                                                : "赵\n";
        if (party) {
            w.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setFocus();
            typeIntoFocus(QString::fromUtf8(party));
            ASSERT_FALSE(w.findChild<QLineEdit *>(QStringLiteral("Edit4"))->text().isEmpty()) << "no party taken";
        }
        clickCell(w, 0, G::Code);
    }
    // S1 typed and taken with Enter, 2 of it; the locations a kind's lists would give it.
    static void typeFirstLine(TDocumentEntryForm &w)
    {
        G *grid = w.lineGrid();
        typeIntoFocus(QStringLiteral("S1\n"));
        ASSERT_EQ(grid->cell(0, G::Code), QStringLiteral("S1"));
        ASSERT_EQ(grid->cell(0, G::Name), QStringLiteral("可乐"));
        clickCell(w, 0, G::Quantity);
        typeIntoFocus(QStringLiteral("2\n"));
        if (grid->cell(0, G::Location).trimmed().isEmpty()) grid->setCell(0, G::Location, QStringLiteral("一号仓库"));
        if (w.kind().stock == StockEffect::Transfer)
            grid->setCell(0, G::Free9,
                          grid->cell(0, G::Location) == QStringLiteral("一号仓库") ? QStringLiteral("二号仓库")
                                                                                   : QStringLiteral("一号仓库"));
    }
    // Leaves the cell being typed in by `how`; a scan adds S3 on a line of its own.
    static void leave(TDocumentEntryForm &w, Leave how, int row)
    {
        switch (how) {
        case Leave::Enter:
            typeIntoFocus(QStringLiteral("\n"));
            break;
        case Leave::Tab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case Leave::ClickCell:
            clickCell(w, row, G::Name);
            break;
        case Leave::ClickSave:
            break; // the save below is the way out
        case Leave::Scan:
            userClick(w.findChild<QLineEdit *>(QStringLiteral("Txminput")));
            typeIntoFocus(QStringLiteral("690003\n"));
            break;
        }
    }
    // 保存 by mouse; the stored line of `code` (nullopt, after a failure, when none was stored).
    std::optional<DocumentLine> saveAndRead(TDocumentEntryForm &w, DocumentActions &actions, const QString &code)
    {
        clickButton(w, "SBO1BC");
        EXPECT_FALSE(w.isEditing()) << "not saved: " << prompts.last().toStdString();
        const Result<DocumentRecord> stored = actions.load(w.kind(), w.currentNumber());
        if (!stored) {
            ADD_FAILURE() << stored.error().message.toStdString();
            return std::nullopt;
        }
        for (const DocumentLine &l : stored->lines)
            if (l.productCode == code) return l;
        ADD_FAILURE() << "no stored line of " << code.toStdString();
        return std::nullopt;
    }
    static bool hasScanBox(TDocumentEntryForm &w)
    {
        auto *box = w.findChild<QLineEdit *>(QStringLiteral("Txminput"));
        return box && box->isVisibleTo(&w);
    }
};

// A quantity typed over another and a code typed over another, each left by every way a user leaves a cell, are
// stored as the screen showed them: the new quantity with its amount, the new product with its own name and price
// (as Enter gives them), and no other product's price changed. End and Enter never reach a hidden column.
TEST_F(LineEntryWindowTest, EveryWayOfLeavingACellStoresWhatTheScreenShowed)
{
    for (const EntryWindow &win : entryWindows()) {
        SCOPED_TRACE(win.name);
        std::optional<DocumentLine> byEnter; // the S2 line as Enter makes it
        for (const auto &[how, wayName] : kLeaves) {
            SCOPED_TRACE(wayName);
            std::unique_ptr<TDocumentEntryForm> w = win.make();
            if (how == Leave::Scan && !hasScanBox(*w)) continue;
            G *grid = w->lineGrid();

            // a quantity typed over 2
            startDocument(*w, win.kind);
            typeFirstLine(*w);
            clickCell(*w, 0, G::Quantity);
            typeIntoFocus(QStringLiteral("7"));
            leave(*w, how, 0);
            const QString price = grid->cell(0, G::Price);
            if (std::optional<DocumentLine> typed = saveAndRead(*w, win.actions, QStringLiteral("S1"))) {
                EXPECT_DOUBLE_EQ(typed->enteredQuantity, 7);
                EXPECT_EQ(typed->amount, Money::fromDouble(7 * price.toDouble() * typed->discount));
            }

            // a code typed over S1
            startDocument(*w, win.kind);
            typeFirstLine(*w);
            clickCell(*w, 0, G::Code);
            typeIntoFocus(QStringLiteral("S2"));
            leave(*w, how, 0);
            std::optional<DocumentLine> retyped = saveAndRead(*w, win.actions, QStringLiteral("S2"));
            // the product's own 进价 (a receipt sets it from the line)
            EXPECT_DOUBLE_EQ(db.value("select 进价 from 商品 where 编码='S2'").toDouble(), 2.1);
            if (!retyped) continue;
            EXPECT_EQ(retyped->name, QStringLiteral("冰红茶"));
            if (how == Leave::Enter) {
                byEnter = retyped;
                // S2's 进价 or 售价 (0 where the kind stores none), never S1's
                EXPECT_TRUE(retyped->enteredPrice == 2.1 || retyped->enteredPrice == 4.2 || retyped->enteredPrice == 0)
                    << retyped->enteredPrice;
            } else if (byEnter) {
                EXPECT_DOUBLE_EQ(retyped->enteredPrice, byEnter->enteredPrice);
                EXPECT_EQ(retyped->enteredUnit, byEnter->enteredUnit);
                EXPECT_EQ(retyped->amount, byEnter->amount);
            }
            EXPECT_DOUBLE_EQ(db.value("select 进价 from 商品 where 编码='S1'").toDouble(), 2.5);

            // a code no single product has: nothing of S1 stays on the line, and 保存 waits for the choice
            if (how == Leave::Scan) continue; // the search panel takes the scanner's keys
            startDocument(*w, win.kind);
            typeFirstLine(*w);
            clickCell(*w, 0, G::Code);
            typeIntoFocus(QStringLiteral("XX"));
            leave(*w, how, 0);
            if (how == Leave::ClickSave) clickButton(*w, "SBO1BC");
            QApplication::processEvents();
            EXPECT_TRUE(grid->cell(0, G::Name).isEmpty()) << grid->cell(0, G::Name).toStdString();
            EXPECT_TRUE(w->isEditing());
            EXPECT_TRUE(w->findChild<QWidget *>(QStringLiteral("Panel4"))->isVisible());
        }

        // End and Enter from the last column shown stay among the shown columns
        std::unique_ptr<TDocumentEntryForm> w = win.make();
        startDocument(*w, win.kind);
        typeFirstLine(*w);
        G *grid = w->lineGrid();
        clickCell(*w, 0, G::Code);
        QTest::keyClick(grid, Qt::Key_End);
        EXPECT_FALSE(grid->isColumnHidden(grid->currentColumn()))
            << "End selected hidden column " << grid->currentColumn();
        typeIntoFocus(QStringLiteral("abc\n"));
        EXPECT_FALSE(grid->isColumnHidden(grid->currentColumn()))
            << "Enter selected hidden column " << grid->currentColumn();
        for (int c = G::Code; c < G::kColumns; ++c)
            if (grid->isColumnHidden(c)) {
                EXPECT_NE(grid->cell(0, c), QStringLiteral("abc")) << "column " << c;
            }
    }
}

// A unit digit completes the unit when its key is let go and the next keys go to the quantity: 1, 2, Enter gives
// 箱 and 2, also when 2 is pressed before 1 is let go. A minus never gets into a price.
TEST_F(LineEntryWindowTest, AUnitDigitCompletesOnReleaseAndAPriceTakesNoMinus)
{
    for (const EntryWindow &win : entryWindows()) {
        SCOPED_TRACE(win.name);
        std::unique_ptr<TDocumentEntryForm> w = win.make();
        G *grid = w->lineGrid();
        startDocument(*w, win.kind);
        typeIntoFocus(QStringLiteral("S4\n"));
        ASSERT_EQ(grid->currentColumn(), int(G::Unit));
        typeIntoFocus(QStringLiteral("12\n"));
        EXPECT_EQ(grid->cell(0, G::Unit), QStringLiteral("箱"));
        EXPECT_EQ(grid->cell(0, G::Quantity).toDouble(), 2);

        // the second key down before the first is let go
        clickCell(*w, 0, G::Unit);
        QTest::keyPress(grid, Qt::Key_2);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_5);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_2);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_5);
        typeIntoFocus(QStringLiteral("\n"));
        EXPECT_EQ(grid->cell(0, G::Unit), QStringLiteral("个"));
        EXPECT_EQ(grid->cell(0, G::Quantity).toDouble(), 5);

        clickCell(*w, 0, G::Price);
        typeIntoFocus(QStringLiteral("-5\n"));
        EXPECT_GE(grid->cell(0, G::Price).toDouble(), 0) << grid->cell(0, G::Price).toStdString();
        clickButton(*w, "SBO2BC");
    }
}

// Enter in the head's boxes and the scan box presses no button: no window of its own opens, none is the default.
// "$" acts as Enter in the scan boxes of the receipt, the sale and the stocktake (and in 借货人编号); the other scan
// boxes take Enter only.
TEST_F(LineEntryWindowTest, EnterPressesNoButtonAndDollarActsAsEnter)
{
    db.exec("update 权限密码 set 增加借货人信息='0'");
    for (const EntryWindow &win : entryWindows()) {
        SCOPED_TRACE(win.name);
        std::unique_ptr<TDocumentEntryForm> w = win.make();
        startDocument(*w, win.kind);
        const int said = int(prompts.shown.size());
        auto *name = w->findChild<QLineEdit *>(QStringLiteral("Edit3"));
        if (name && name->isVisibleTo(w.get()) && name->isEnabled()) {
            name->setFocus();
            EXPECT_EQ(closeWhatOpens([] { typeIntoFocus(QStringLiteral("\n")); }), QString());
        }
        for (QPushButton *b : w->findChildren<QPushButton *>())
            EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
        for (const QString &message : prompts.shown.mid(said))
            EXPECT_FALSE(message.contains(QStringLiteral("权限"))) << message.toStdString();
        if (hasScanBox(*w)) {
            userClick(w->findChild<QLineEdit *>(QStringLiteral("Txminput")));
            typeIntoFocus(QStringLiteral("690003$"));
            const bool dollarScans =
                win.kind == K::dkPurchaseReceipt || win.kind == K::dkSale || win.kind == K::dkStocktake;
            EXPECT_EQ(w->lineGrid()->cell(0, G::Code), dollarScans ? QStringLiteral("S3") : QString());
            if (!dollarScans) { // "$" is one more character there: taken back, then Enter scans
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
                typeIntoFocus(QStringLiteral("\n"));
                EXPECT_EQ(w->lineGrid()->cell(0, G::Code), QStringLiteral("S3"));
            }
        }
    }

    sales::LendingForm lending(db.data(), engine);
    startDocument(lending, K::dkLendReturn);
    auto *name = lending.findChild<QLineEdit *>(QStringLiteral("Edit3"));
    name->setText(QStringLiteral("赵"));
    userClick(lending.findChild<QLineEdit *>(QStringLiteral("Edit4")));
    typeIntoFocus(QStringLiteral("$"));
    EXPECT_EQ(name->text(), QStringLiteral("赵大"));
}

// A save with no line of an active product ends the editing: a new document is abandoned, a changed one deleted.
// (A stocktake sheet is kept with an empty line.)
TEST_F(LineEntryWindowTest, ASaveWithNoProductLineEndsTheEditing)
{
    for (const EntryWindow &win : entryWindows()) {
        SCOPED_TRACE(win.name);
        if (win.kind == K::dkStocktake) continue;
        const QString head = documentKind(win.kind).numberTable.toString();
        std::unique_ptr<TDocumentEntryForm> w = win.make();
        startDocument(*w, win.kind);
        clickButton(*w, "SBO1BC");
        EXPECT_FALSE(w->isEditing()) << prompts.last().toStdString();
        EXPECT_TRUE(w->currentNumber().isEmpty());
        EXPECT_EQ(db.count(head), 0);

        startDocument(*w, win.kind);
        typeFirstLine(*w);
        clickButton(*w, "SBO1BC");
        ASSERT_FALSE(w->isEditing()) << prompts.last().toStdString();
        const QString number = w->currentNumber();
        EXPECT_EQ(db.count(head, "单号=?", {number}), 1);
        clickButton(*w, "TBO18C");
        ASSERT_TRUE(w->isEditing());
        clickCell(*w, 0, G::Code);
        QTest::keyClick(w->lineGrid(), Qt::Key_Delete);
        clickButton(*w, "SBO1BC");
        EXPECT_FALSE(w->isEditing()) << prompts.last().toStdString();
        EXPECT_EQ(db.count(head, "单号=?", {number}), 0);
        EXPECT_EQ(db.count(documentKind(win.kind).lineTable.toString(), "单号=?", {number}), 0);
    }
}

} // namespace
