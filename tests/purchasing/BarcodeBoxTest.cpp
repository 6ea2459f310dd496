#include "purchasing/windows/PurchaseOrderForm.h"
#include "purchasing/windows/PurchaseReceiptForm.h"
#include "purchasing/windows/PurchaseReturnForm.h"

#include "tests/support/DocumentFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "inventory/windows/OtherStockInForm.h"
#include "inventory/windows/OtherStockOutForm.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QLineEdit>

#include <functional>
#include <memory>

namespace {

using G = DocumentLineGrid;

// The document fixture (S1 毛巾 with bar code 6900000000011, S3 铅笔 with 6900000000035), plus a product whose
// code is S1's bar code and a retired product with a bar code of its own.
class BarcodeBox : public DocumentFixture {
  protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        addProduct(QStringLiteral("6900000000011"), QStringLiteral("香皂"), 3, QStringLiteral("个"),
                   QStringLiteral("个"), QStringLiteral("1个"), QStringLiteral("个"), 1, QStringLiteral("6911"));
        addProduct(QStringLiteral("S9"), QStringLiteral("旧货"), 1, QStringLiteral("个"), QStringLiteral("个"),
                   QStringLiteral("1个"), QStringLiteral("个"), 1, QStringLiteral("6999"), QStringLiteral("是"));
    }
    void TearDown() override { loginState() = LoginState(); }

    // 新增, then `keys` typed into the bar-code box after a click on it.
    static void scanByKeys(TDocumentEntryForm &window, const QString &keys)
    {
        if (!window.isEditing()) clickButton(window, "TBO5B");
        userClick(window.findChild<QLineEdit *>(QStringLiteral("Txminput")));
        typeIntoFocus(keys);
    }

    ScriptedPrompts prompts;
};

// The box looks the text up as a bar code (备注) of a product not retired, never as a product code.
TEST_F(BarcodeBox, FindsTheProductByItsBarCodeOnly)
{
    const struct {
        const char *typed;
        const char *code; // the line's product, "" for none
    } cases[] = {
        {"6900000000011", "S1"}, // S1's bar code, although another product has it as its code
        {"6911", "6900000000011"},
        {"S3", ""},   // a product code is no bar code
        {"6999", ""}, // retired
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        purchasing::PurchaseReceiptForm window(db.data(), engine);
        prompts.shown.clear();
        scanByKeys(window, QString::fromLatin1(c.typed) + QLatin1Char('\n'));
        EXPECT_EQ(window.lineGrid()->cell(0, G::Code), QString::fromLatin1(c.code));
        if (!*c.code) {
            EXPECT_EQ(prompts.last(), QStringLiteral("条码错"));
        }
        EXPECT_TRUE(window.findChild<QLineEdit *>(QStringLiteral("Txminput"))->text().isEmpty());
    }
}

// "$" ends a scan only in the receipt's box; the return, the order and the other documents take Enter only.
TEST_F(BarcodeBox, DollarEndsAScanOnlyInTheReceiptsBox)
{
    using Open = std::function<std::unique_ptr<TDocumentEntryForm>(Tdata &, DocumentActions &)>;
    const struct {
        const char *name;
        bool dollarScans;
        Open open;
    } cases[] = {
        {"receipt", true,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<purchasing::PurchaseReceiptForm>(d, a); }},
        {"return", false,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<purchasing::PurchaseReturnForm>(d, a); }},
        {"order", false,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<purchasing::PurchaseOrderForm>(d, a); }},
        {"other issue", false,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<inventory::OtherStockOutForm>(d, a); }},
        {"other receipt", false,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<inventory::OtherStockInForm>(d, a); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TDocumentEntryForm> window = c.open(db.data(), engine);
        scanByKeys(*window, QStringLiteral("6900000000035$"));
        EXPECT_EQ(window->lineGrid()->cell(0, G::Code), c.dollarScans ? QStringLiteral("S3") : QString());
        if (c.dollarScans) continue;
        typeIntoFocus(QStringLiteral("\n")); // Enter scans what the box holds
        EXPECT_EQ(window->lineGrid()->cell(0, G::Code), QStringLiteral("S3"));
    }
}

} // namespace
