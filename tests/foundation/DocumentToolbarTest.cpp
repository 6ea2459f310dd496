/*
 * Drives TDocumentEntryForm through each ToolbarState and checks which tool buttons end up
 * enabled. NoDocuments is a fixed-answer DocumentActions, so no document data is needed.
 * enabledButtons reduces the form to one sorted, space-joined string of enabled button names,
 * making each case a single string comparison. kCases gives the expected string per state, with
 * nullptr standing for the browsing set kBrowsing. A second test checks a freshly opened window
 * and that loading from an empty list leaves nothing loaded.
 */
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"

#include "tests/support/TestDatabase.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Actions with no documents: the toolbar rule needs none.
class NoDocuments : public DocumentActions {
  public:
    // Every override returns a fixed answer: the calls that would produce or read a document fail
    // with an error, and the rest succeed empty.
    QString newNumber(const DocumentKindInfo &) override { return QStringLiteral("J1"); }
    Result<QString> save(const DocumentKindInfo &, const DocumentRecord &, SaveMode, const OperatorContext &) override
    {
        return makeError(QStringLiteral("no"));
    }
    Result<DocumentRecord> load(const DocumentKindInfo &, const QString &) override
    {
        return makeError(QStringLiteral("no"));
    }
    Result<void> remove(const DocumentKindInfo &, const QString &, const OperatorContext &) override { return {}; }
    Result<ApprovalOutcome> approve(const DocumentKindInfo &, const QString &, const OperatorContext &) override
    {
        return makeError(QStringLiteral("no"));
    }
    Result<void> reverse(const DocumentKindInfo &, const QString &, const OperatorContext &) override { return {}; }
    Result<void> approveRefusal(const DocumentKindInfo &, const QString &) override { return {}; }
    Result<void> reverseRefusal(const DocumentKindInfo &, const QString &) override { return {}; }
    Result<QString> copy(const DocumentKindInfo &, const QString &, const DocumentKindInfo &,
                         const OperatorContext &) override
    {
        return makeError(QStringLiteral("no"));
    }
    Result<QStringList> unapprovedNumbers(const DocumentKindInfo &) override { return QStringList(); }
    QStringList lookupSortColumns(const DocumentKindInfo &) const override { return {}; }
    Result<SqlStatement> lookupStatement(const DocumentKindInfo &, const LookupFilter &) const override
    {
        return SqlStatement{};
    }
    SqlStatement linesStatement(const DocumentKindInfo &, const QString &) const override { return {}; }
};

// Sorting makes the result independent of findChildren order, and Label33 is left out of the
// comparison whatever its state.
QString enabledButtons(const TDocumentEntryForm &form)
{
    QStringList names;
    for (const QToolButton *b : form.findChildren<QToolButton *>())
        if (b->isEnabled() && b->objectName() != QStringLiteral("Label33")) names << b->objectName();
    names.sort();
    return names.join(QLatin1Char(' '));
}

struct StateCase {
    const char *name;
    ToolbarState state;
    // Names in sorted order joined by single spaces, or nullptr to expect kBrowsing.
    const char *enabled; // sorted
};
// Written in the same sort order enabledButtons produces, for example TBO16C before TBO1B because
// '6' sorts before 'B'.
const QString kBrowsing = QStringLiteral(
    "TBO16C TBO17C TBO18C TBO19C TBO1B TBO2B TBO3B TBO4B TBO5B TBO6B TBO7B TBO88C ToolButton1 ToolButton2");
// clang-format off
const StateCase kCases[] = {
    {"new document: editing buttons only",  ToolbarState::Editing,  "SBO1BC SBO1BC10 SBO1BC9 SBO2BC ToolButton2"},
    {"change: editing buttons only",        ToolbarState::Editing,  "SBO1BC SBO1BC10 SBO1BC9 SBO2BC ToolButton2"},
    {"after a save: browsing buttons",      ToolbarState::Browsing, nullptr},
    {"a document loaded: browsing buttons", ToolbarState::Browsing, nullptr},
    {"approved, reversed, abandoned or empty list: every button acting on the shown document off",
     ToolbarState::Settled, "SBO1BC10 SBO1BC9 TBO1B TBO2B TBO3B TBO4B TBO5B TBO6B TBO7B ToolButton1 ToolButton2"},
    {"opened: paging, new, lookup and copy", ToolbarState::Opened,
     "TBO1B TBO2B TBO3B TBO4B TBO5B TBO6B TBO7B ToolButton1 ToolButton2"},
};
// clang-format on

TEST(DocumentEntryWindow, SetToolbarStateEnablesEachButtonByItsRoleInTheState)
{
    TestDatabase db;
    NoDocuments actions;
    EntryTexts texts;
    texts.lineTitles = QStringList(10, QStringLiteral("列"));
    TDocumentEntryForm form(db.data(), documentKind(TDocumentKind::dkPurchaseReceipt), actions, {}, texts);
    // All cases run in sequence on one form, so each state must set every button itself rather
    // than inherit the previous state's buttons.
    for (const StateCase &c : kCases) {
        SCOPED_TRACE(c.name);
        form.SetToolbarState(c.state);
        EXPECT_EQ(enabledButtons(form), c.enabled ? QString::fromLatin1(c.enabled) : kBrowsing);
        // Only Editing reports isEditing; Browsing, Settled and Opened all leave it false.
        EXPECT_EQ(form.isEditing(), c.state == ToolbarState::Editing);
    }
}

TEST(DocumentEntryWindow, AWindowOpensWithOnlyItsBrowsingButtonsAndNoEditing)
{
    TestDatabase db;
    NoDocuments actions;
    EntryTexts texts;
    texts.lineTitles = QStringList(10, QStringLiteral("列"));
    TDocumentEntryForm form(db.data(), documentKind(TDocumentKind::dkPurchaseReceipt), actions, {}, texts);
    // A fresh window shows the same set as the Opened case.
    EXPECT_EQ(enabledButtons(form),
              QStringLiteral("TBO1B TBO2B TBO3B TBO4B TBO5B TBO6B TBO7B ToolButton1 ToolButton2"));
    EXPECT_FALSE(form.isEditing());
    EXPECT_FALSE(form.lineGrid()->editing());
    form.LoadDocument(1); // an empty list: every "C" button off, nothing loaded
    // TBO16C is enabled only in the browsing set, so its being off shows the window did not switch
    // to browsing.
    EXPECT_FALSE(form.findChild<QToolButton *>(QStringLiteral("TBO16C"))->isEnabled());
    EXPECT_TRUE(form.currentNumber().isEmpty());
}

} // namespace
