// The heads of the document windows under real keys and clicks: a party's name typed over after its code was
// taken is stored only with its own party's code, a loaded document shows and keeps its own salesman (none
// included), the head's boxes take input only while a document is edited, and an approval or reversal that
// another program made first leaves the window showing what is stored.
#include "tests/sales/EntryWindowsFixture.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/dialogs/CashSaleDialog.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using G = DocumentLineGrid;
using K = TDocumentKind;

// Beside each kind's first party two more whose names share a word: suppliers 蓝天商贸 and 蓝天贸易, customers
// 西城便利 and 西城超市, borrowers 钱二 and 钱三; the salesman 李强.
class DocumentHeadWindowTest : public EntryWindowsFixture {
  protected:
    void SetUp() override
    {
        EntryWindowsFixture::SetUp();
        db.exec("update 商品 set 单位='个',售价=4");
        db.exec("insert into 供应商(编码,公司名) values('G02','蓝天商贸'),('G03','蓝天贸易')");
        db.exec("insert into 客户(编码,公司名,性质) values('K02','西城便利','售价'),('K03','西城超市','售价')");
        db.exec("insert into 借货人表(编码,联系人) values('J02','钱二'),('J03','钱三')");
        db.exec("insert into 业务员(业务员姓名) values('李强')");
    }

    // What a kind's party box is tried with: a word that finds its first party, that party's code, another
    // party's whole name and code, and a word two parties share.
    struct Parties {
        QString word, firstCode, otherName, otherCode, shared;
    };
    static Parties partiesOf(const DocumentKindInfo &kind)
    {
        if (kind.partyTable == u"供应商") return {"红星", "G01", "蓝天商贸", "G02", "蓝天"};
        if (kind.partyTable == u"客户") return {"东方", "K01", "西城便利", "K02", "西城"};
        return {"赵", "J01", "钱二", "J02", "钱"};
    }
    static void clickCell(TDocumentEntryForm &w, int row, int column)
    {
        G *grid = w.lineGrid();
        const QModelIndex at = grid->model()->index(row, column);
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    }
    // 新增, the first party by its word and Enter, then a line of 2 S1.
    static void startWithLine(TDocumentEntryForm &w, const Parties &p)
    {
        clickButton(w, "TBO5B");
        ASSERT_TRUE(w.isEditing());
        userClick(w.findChild<QLineEdit *>("Edit3"));
        typeIntoFocus(p.word + "\n");
        ASSERT_EQ(w.findChild<QLineEdit *>("Edit4")->text(), p.firstCode);
        clickCell(w, 0, G::Code);
        typeIntoFocus("S1\n");
        ASSERT_EQ(w.lineGrid()->cell(0, G::Name), "可乐");
        clickCell(w, 0, G::Quantity);
        typeIntoFocus("2\n");
        if (w.lineGrid()->cell(0, G::Location).trimmed().isEmpty()) w.lineGrid()->setCell(0, G::Location, "一号仓库");
    }
    QString headValue(const DocumentKindInfo &kind, const QString &column, const QString &number)
    {
        return db
            .value(QStringLiteral("select %1 from %2 where 单号=?").arg(column, kind.numberTable.toString()), {number})
            .toString();
    }

    // How the party's name is typed over once Enter had taken the first party.
    enum class Typing { OtherWholeName, WordAppended, SharedWordEnteredListDropped };
    void checkPartyTypedOver(const EntryWindow &c);
    void checkLoadedSalesman(const EntryWindow &c);
    // Every box of the head the user can see: enabled exactly while editing, but the kind's own exceptions.
    void expectBoxesFollow(TDocumentEntryForm &w, bool editing);
};

void DocumentHeadWindowTest::checkPartyTypedOver(const EntryWindow &c)
{
    const DocumentKindInfo &kind = documentKind(c.kind);
    const Parties p = partiesOf(kind);
    const bool borrower = kind.partyTable == u"借货人表";
    for (const auto &[typing, what] :
         {std::pair{Typing::OtherWholeName, "another party's whole name typed over it"},
          std::pair{Typing::WordAppended, "a word typed after it"},
          std::pair{Typing::SharedWordEnteredListDropped, "a word of two parties entered, the list dropped"}}) {
        SCOPED_TRACE(what);
        std::unique_ptr<TDocumentEntryForm> w = c.make();
        startWithLine(*w, p);
        auto *name = w->findChild<QLineEdit *>("Edit3");
        userClick(name);
        if (typing == Typing::WordAppended) {
            QTest::keyClick(name, Qt::Key_End);
            typeIntoFocus("分店");
        } else {
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            typeIntoFocus(typing == Typing::OtherWholeName ? p.otherName : p.shared);
        }
        if (typing == Typing::SharedWordEnteredListDropped) {
            // the borrowers' list is a box of its own; the others' list hangs under the name
            if (borrower) whenOpen([](QDialog &list) { QTest::keyClick(&list, Qt::Key_Escape); });
            typeIntoFocus("\n");
            if (!borrower) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        const int heads = db.count(kind.numberTable.toString());
        clickButton(*w, "SBO1BC");
        if (typing == Typing::OtherWholeName) {
            ASSERT_FALSE(w->isEditing()) << prompts.last().toStdString();
            EXPECT_EQ(headValue(kind, kind.columns.partyCode.toString(), w->currentNumber()), p.otherCode);
            EXPECT_EQ(headValue(kind, kind.columns.partyName.toString(), w->currentNumber()), p.otherName);
            continue;
        }
        EXPECT_TRUE(w->isEditing());
        EXPECT_EQ(prompts.last(), kind.partyMissing.toString());
        EXPECT_EQ(db.count(kind.numberTable.toString()), heads) << "stored under the code taken before";
        clickButton(*w, "SBO2BC");
    }
}

void DocumentHeadWindowTest::checkLoadedSalesman(const EntryWindow &c)
{
    // the pages walk these two alone (the two order windows share one table)
    const DocumentKindInfo &kind = documentKind(c.kind);
    db.exec(QStringLiteral("delete from %1").arg(kind.numberTable.toString()));
    DocumentRecord withSalesman = documentOf(c.kind, c.actions);
    withSalesman.head.salesman = "李强";
    saved(c.actions, c.kind, withSalesman);
    DocumentRecord without = documentOf(c.kind, c.actions);
    without.head.time = "09:31:00";
    const QString number = saved(c.actions, c.kind, without);

    std::unique_ptr<TDocumentEntryForm> w = c.make();
    auto *salesman = w->findChild<QComboBox *>("ComboBox1");
    clickButton(*w, "TBO1B");
    EXPECT_EQ(salesman->currentText(), "李强");
    clickButton(*w, "TBO3B");
    ASSERT_EQ(w->currentNumber(), number);
    EXPECT_EQ(salesman->currentText(), "") << "the previous document's salesman is shown";
    clickButton(*w, "TBO18C");
    clickButton(*w, "SBO1BC");
    ASSERT_FALSE(w->isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(headValue(kind, "业务员", number), "");
}

// One table over every window with a party or a salesman box: what is stored is what the head shows.
TEST_F(DocumentHeadWindowTest, EveryWindowStoresThePartyAndTheSalesmanItShows)
{
    int tried = 0;
    for (const EntryWindow &c : entryWindows()) {
        SCOPED_TRACE(c.name);
        const DocumentKindInfo &kind = documentKind(c.kind);
        const bool salesman = c.make()->findChild<QComboBox *>("ComboBox1") &&
                              db.count("syscolumns", "tname=? and cname='业务员'", {kind.numberTable.toString()}) > 0;
        if (salesman) checkLoadedSalesman(c);
        if (!kind.partyTable.isEmpty()) checkPartyTypedOver(c);
        tried += salesman || !kind.partyTable.isEmpty();
    }
    EXPECT_GE(tried, 9);
}

// 整单退货 of a sale without a salesman, while a return with one is shown: the new return has none.
TEST_F(DocumentHeadWindowTest, AWholeReturnOfASaleWithoutSalesmanStoresNone)
{
    const QString sale = saved(engine, K::dkSale, documentOf(K::dkSale, engine));
    ASSERT_TRUE(engine.approve(documentKind(K::dkSale), sale, signedInOperator()).ok());
    DocumentRecord shown = documentOf(K::dkSalesReturn, engine);
    shown.head.salesman = "李强";
    saved(engine, K::dkSalesReturn, shown);

    sales::CustomerReturnForm window(db.data(), engine);
    clickButton(window, "TBO1B");
    ASSERT_EQ(window.findChild<QComboBox *>("ComboBox1")->currentText(), "李强");
    whenOpen([](QDialog &lookup) { clickButton(lookup, "RzButton1"); });
    pickMenuItem(window, "ToolButton3", window.findChild<QAction *>("N7"));
    ASSERT_TRUE(window.isEditing()) << prompts.last().toStdString();
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(headValue(documentKind(K::dkSalesReturn), "客户编码", window.currentNumber()), "K01");
    EXPECT_EQ(headValue(documentKind(K::dkSalesReturn), "业务员", window.currentNumber()), "");
}

void DocumentHeadWindowTest::expectBoxesFollow(TDocumentEntryForm &w, bool editing)
{
    QStringList wrong;
    for (QWidget *box : w.findChild<QWidget *>("Panel1")->findChildren<QWidget *>()) {
        auto *line = qobject_cast<QLineEdit *>(box);
        const bool input = line || qobject_cast<QComboBox *>(box) || qobject_cast<QCheckBox *>(box) ||
                           qobject_cast<QAbstractSpinBox *>(box);
        // a combo's or a date box's own line edit follows its box
        QWidget *holder = box->parentWidget();
        if (line && (qobject_cast<QComboBox *>(holder) || qobject_cast<QAbstractSpinBox *>(holder))) continue;
        if (!input || !box->isVisibleTo(&w)) continue;
        const QString name = box->objectName();
        bool expected = editing;
        if (editing && line && line->isReadOnly()) continue; // a box that only shows
        if (name == "CheckBox6") expected = true;            // 审核单据后收款 is chosen while browsing too
        if (name == "CheckBox5") expected = editing && bool(cashSaleDialog());
        if (name == "ComboBox3" && w.kind().stock == StockEffect::Stocktake) expected = false; // fixed once chosen
        if (box->isEnabled() != expected) wrong << name;
    }
    EXPECT_TRUE(wrong.isEmpty()) << (editing ? "not open while editing: " : "open while browsing: ")
                                 << wrong.join(", ").toStdString();
}

// One table over every entry window: its head's boxes take input only while a document is edited, the boxes a
// kind adds as much as the shared ones.
TEST_F(DocumentHeadWindowTest, EveryHeadBoxTakesInputOnlyWhileADocumentIsEdited)
{
    for (const EntryWindow &c : entryWindows()) {
        SCOPED_TRACE(c.name);
        saved(c.actions, c.kind, documentOf(c.kind, c.actions));
        std::unique_ptr<TDocumentEntryForm> w = c.make();
        w->show();
        {
            SCOPED_TRACE("opened");
            expectBoxesFollow(*w, false);
        }
        clickButton(*w, "TBO1B");
        {
            SCOPED_TRACE("a document shown");
            expectBoxesFollow(*w, false);
        }
        clickButton(*w, "TBO18C");
        ASSERT_TRUE(w->isEditing()) << prompts.last().toStdString();
        {
            SCOPED_TRACE("修改");
            expectBoxesFollow(*w, true);
        }
        clickButton(*w, "SBO1BC");
        ASSERT_FALSE(w->isEditing()) << prompts.last().toStdString();
        {
            SCOPED_TRACE("saved");
            expectBoxesFollow(*w, false);
        }
    }
}

// Another program (its own connection) approves, then reverses, the document the window shows: the window's
// approval and reversal are refused and it shows the state stored, not the one it had.
TEST_F(DocumentHeadWindowTest, AnApprovalOrReversalMadeFirstByAnotherProgramShowsTheStoredState)
{
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    inventory::DocumentEngine otherEngine(other);
    inventory::OrderDocumentActions otherOrders(other, otherEngine);
    inventory::StocktakeActions otherSheets(other, otherEngine);
    for (const EntryWindow &c : entryWindows()) {
        SCOPED_TRACE(c.name);
        DocumentActions &elsewhere = &c.actions == &orders   ? static_cast<DocumentActions &>(otherOrders)
                                     : &c.actions == &sheets ? static_cast<DocumentActions &>(otherSheets)
                                                             : static_cast<DocumentActions &>(otherEngine);
        const DocumentKindInfo &kind = documentKind(c.kind);
        const QString number = saved(c.actions, c.kind, documentOf(c.kind, c.actions));
        std::unique_ptr<TDocumentEntryForm> w = c.make();
        clickButton(*w, "TBO1B");
        ASSERT_EQ(w->currentNumber(), number);
        ASSERT_EQ(w->findChild<QLineEdit *>("Edit8")->text(), "未审核");

        ASSERT_TRUE(elsewhere.approve(kind, number, signedInOperator()).ok());
        prompts.answers = {true};
        clickButton(*w, "TBO17C");
        EXPECT_EQ(w->findChild<QLineEdit *>("Edit8")->text(), "已审核");
        EXPECT_FALSE(w->findChild<QAbstractButton *>("TBO18C")->isEnabled());

        ASSERT_TRUE(elsewhere.reverse(kind, number, signedInOperator()).ok());
        prompts.answers = {true};
        clickButton(*w, "TBO88C");
        EXPECT_EQ(w->findChild<QLineEdit *>("Edit8")->text(), "未审核");
        EXPECT_EQ(
            db.value(QStringLiteral("select 审核标志 from %1 where 单号=?").arg(kind.numberTable.toString()), {number})
                .toInt(),
            0);
    }
}

} // namespace
