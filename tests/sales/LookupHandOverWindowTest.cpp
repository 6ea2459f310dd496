#include "tests/sales/CustomerWindowFixture.h"

#include "purchasing/windows/return_modi_frm.h"
#include "sales/windows/sell_frm.h"
#include "sales/windows/xsdd_frm.h"
#include "sales/windows/xsthgl_modi_frm.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A click on row `row` of a lookup's header list, where the user clicks it.
void clickListRow(QDialog &lookup, int row)
{
    QTableView *view = lookup.findChild<DataGrid *>("DBGrid1")->view();
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

class LookupHandOverWindow : public CustomerWindowFixture {
  protected:
    void SetUp() override
    {
        CustomerWindowFixture::SetUp();
        db.actor({"采购退货开票"});
        db.exec("insert into 供应商(编码,公司名) values('GYS1','丰收粮油')");
    }
    // A saved, unapproved document of `kind` with one line of S1.
    QString saved(DocumentActions &actions, TDocumentKind kind)
    {
        const DocumentKindInfo &k = documentKind(kind);
        const bool supplier = kind == TDocumentKind::dkPurchaseReturn;
        DocumentRecord r;
        r.head.number = actions.newNumber(k);
        r.head.partyCode = supplier ? "GYS1" : "K01";
        r.head.partyName = supplier ? "丰收粮油" : "东方超市";
        r.head.date = "2026-05-20";
        r.head.time = "09:30:00";
        DocumentLine l;
        l.productCode = "S1";
        l.enteredUnit = "个";
        l.enteredQuantity = 2;
        l.enteredPrice = 4;
        l.location = "一号仓库";
        r.lines << l;
        const Result<QString> number = actions.save(k, r, SaveMode::New, signedInOperator());
        EXPECT_TRUE(number.ok()) << (number ? "" : number.error().message.toStdString());
        return number.valueOr(QString());
    }
};

} // namespace

// 修改 in the lookups of the sale, the customer return, the customer order and the purchase return hands the
// document to its window in browsing: the window's own 修改 starts the change, 审核单据 is there to approve it.
TEST_F(LookupHandOverWindow, ChangeInTheLookupShowsTheDocumentInBrowsing)
{
    struct Case {
        const char *name;
        TDocumentKind kind;
        DocumentActions &actions;
        std::function<std::unique_ptr<TDocumentEntryForm>()> window;
    };
    const QList<Case> cases{
        {"Tfrm_locate_sell", TDocumentKind::dkSale, engine,
         [&] { return std::make_unique<Tfrm_sell>(db.data(), engine); }},
        {"Tfrm_xsthgl_modi_loc", TDocumentKind::dkSalesReturn, engine,
         [&] { return std::make_unique<Tfrm_xsthgl_modi>(db.data(), engine); }},
        {"Txsdd_loc_frm", TDocumentKind::dkCustomerOrder, orders,
         [&] { return std::make_unique<Tfrm_xsdd>(db.data(), orders); }},
        {"Tfrm_locate_retrn_modi", TDocumentKind::dkPurchaseReturn, engine,
         [&] { return std::make_unique<Tfrm_return_modi>(db.data(), engine); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = saved(c.actions, c.kind);
        std::unique_ptr<TDocumentEntryForm> window = c.window();
        window->show();
        whenOpen([](QDialog &lookup) {
            clickListRow(lookup, 0);
            clickButton(lookup, "BitBtn5");
            EXPECT_FALSE(lookup.isVisible()) << "the lookup closes after the hand-over";
        });
        clickButton(*window, "TBO7B");
        EXPECT_EQ(window->currentNumber(), number);
        EXPECT_FALSE(window->isEditing());
        auto *approve = window->findChild<QToolButton *>("TBO17C");
        EXPECT_TRUE(approve->isVisible() && approve->isEnabled());
        clickButton(*window, "TBO18C"); // the window's own 修改 starts the change
        EXPECT_TRUE(window->isEditing());
        EXPECT_EQ(window->currentNumber(), number);
        clickButton(*window, "SBO2BC");
    }
}
