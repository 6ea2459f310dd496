// What the print previews of the document windows and their lookups offer, each opened by clicks as a user opens
// it: 打印 of the window, then in the lookup its 查询 brings up, 明细打印 and 打印对账单 on the first row.
#include "tests/sales/EntryWindowsFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/PrintPreviews.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/lists/DataGrid.h"
#include "printing/windows/ReportPreview.h"

#include <QAbstractButton>
#include <QHash>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

class PrintPreviewWindows : public EntryWindowsFixture {
  protected:
    void SetUp() override
    {
        EntryWindowsFixture::SetUp();
        db.exec("update 商品 set 单位='个'");
    }
};
constexpr PreviewPageSetup kOffered = PreviewPageSetup::Offered;
constexpr PreviewPageSetup kNotOffered = PreviewPageSetup::NotOffered;

// The preview `click` opens as a child of `window`: its buttons (its picture kept as `picture`, when named); the
// preview is closed afterwards.
std::string buttonsOfPreview(QWidget &window, const std::function<void()> &click, const QString &picture = {})
{
    click();
    auto *preview = window.findChild<ReportPreview *>();
    if (!preview) return "no preview";
    if (!picture.isEmpty()) keepPicture(preview, picture, {900, 640});
    const std::string shown = shownPreviewButtons(*preview);
    delete preview;
    return shown;
}

} // namespace

// No preview offers 设计报表 (the windows design their templates from their ▲ menu); 页面设置 only where the print
// offers it: the lookups' prints offer zoom, print and close, save the receipt lookup's and the return lookup's
// statement.
TEST_F(PrintPreviewWindows, EachPreviewOffersTheButtonsOfItsPrint)
{
    ShippedProgramFolder programFolder;
    struct Expected {
        PreviewPageSetup print, detail;
        std::optional<PreviewPageSetup> statement; // none where the lookup has no 打印对账单
    };
    const QHash<QString, Expected> expected{
        {"purchase receipt", {kOffered, kOffered, kOffered}},
        {"purchase return", {kOffered, kNotOffered, kOffered}},
        {"purchase order", {kOffered, kNotOffered, {}}},
        {"menu purchase order", {kOffered, kNotOffered, {}}},
        {"sale", {kOffered, kNotOffered, kNotOffered}},
        {"customer return", {kOffered, kNotOffered, kNotOffered}},
        {"customer order", {kOffered, kNotOffered, {}}},
        {"menu customer order", {kOffered, kNotOffered, {}}},
        {"other issue", {kOffered, kNotOffered, {}}},
        {"other receipt", {kOffered, kNotOffered, {}}},
        {"stocktake", {kOffered, kNotOffered, {}}},
        {"transfer", {kOffered, kNotOffered, {}}},
        {"lending", {kOffered, kNotOffered, {}}},
    };
    for (const EntryWindow &w : entryWindows()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(expected.contains(w.name));
        const Expected &e = expected.value(w.name);
        ASSERT_FALSE(saved(w.actions, w.kind, documentOf(w.kind, w.actions)).isEmpty());
        std::unique_ptr<TDocumentEntryForm> window = w.make();
        window->show();
        clickButton(*window, "TBO4B");
        EXPECT_EQ(buttonsOfPreview(*window, [&] { clickButton(*window, "TBO16C"); }), expectedPreviewButtons(e.print))
            << prompts.last().toStdString();

        whenOpen([&](QDialog &lookup) {
            clickGridRows(lookup.findChild<DataGrid *>(QStringLiteral("DBGrid1")), {0});
            EXPECT_EQ(buttonsOfPreview(
                          lookup, [&] { clickButton(lookup, "BitBtn2"); }, QStringLiteral("明细打印-") + w.name),
                      expectedPreviewButtons(e.detail))
                << "明细打印 " << prompts.last().toStdString();
            auto *statement = lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn3"));
            ASSERT_EQ(statement && statement->isVisibleTo(&lookup), e.statement.has_value());
            if (e.statement) {
                EXPECT_EQ(buttonsOfPreview(lookup, [&] { clickButton(lookup, "BitBtn3"); }),
                          expectedPreviewButtons(*e.statement))
                    << "打印对账单 " << prompts.last().toStdString();
            }
        });
        clickButton(*window, "TBO7B");
    }
}
