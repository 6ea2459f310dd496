/*
 * Drives CustomerPicker and SupplierPicker the way a calling window would. A grid row is selected,
 * the picker is chosen, and writePartyChoice copies the choice into the caller's boxes. Caller
 * stands in for that window with a name box and a code box, and records each key its box handlers
 * receive. Parties fills a TestDatabase with three customers, one of them with a blank code, and
 * two suppliers. ScriptedPrompts collects any message the picker would show, so tests can check
 * what was prompted.
 */
#include "masterdata/windows/CustomerPicker.h"
#include "masterdata/windows/SupplierPicker.h"

using namespace masterdata;

#include "foundation/windows/lists/DataGrid.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

struct Caller {
    QWidget window;
    QLineEdit *name = new QLineEdit(&window);
    QLineEdit *code = new QLineEdit(&window);
    // Each handler call is recorded with the box it was made for, so a test can check which box's
    // handler fired and with which key.
    QList<QPair<QLineEdit *, QChar>> keys;
    Caller(const char *nameBox, const char *codeBox)
    {
        name->setObjectName(QString::fromLatin1(nameBox));
        code->setObjectName(QString::fromLatin1(codeBox));
    }
    // The "$" handler of one of the caller's boxes.
    std::function<void(QChar)> handler(QLineEdit *box)
    {
        // The handler captures `this`, so it must not outlive the Caller.
        return [this, box](QChar key) { keys << qMakePair(box, key); };
    }
};

struct Parties {
    TestDatabase db;
    ScriptedPrompts prompts;
    Parties()
    {
        db.exec(QStringLiteral("insert into 客户(编码,公司名,性质,电话一) values('CD','城东店','批价','东路1号'),"
                               "('CX','城西店','售价','西路2号'),(' ','无编码店','售价','')"));
        db.exec(QStringLiteral("insert into 供应商(编码,公司名,电话一,联系人) values('XY','新源食品','东环路','陈'),"
                               "('FS','丰收粮油','粮油市场','刘')"));
    }
};

int rowOf(DataGrid *grid, const QString &code)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, QStringLiteral("编码")).toString() == code) return r;
    // Returns -1 when no row has the code.
    return -1;
}

} // namespace

TEST(CustomerPicker, WritesCodeAndNameAndFiresTheCodeBoxHandler)
{
    Parties p;
    Caller sales("Edit3", "Edit4");
    CustomerPicker picker(p.db.data(), PartyWants::CodeAndName);
    picker.grid()->selectRow(rowOf(picker.grid(), QStringLiteral("CX")));
    picker.findChild<QAbstractButton *>(QStringLiteral("btnChoose"))->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    ASSERT_TRUE(picker.choice());
    // The handler is given for the code box, so that is the box it is recorded for, with the key
    // '$', and nothing is prompted.
    writePartyChoice(*picker.choice(), sales.name, sales.code, sales.handler(sales.code));
    EXPECT_EQ(sales.code->text(), QStringLiteral("CX"));
    EXPECT_EQ(sales.name->text(), QStringLiteral("城西店"));
    ASSERT_EQ(sales.keys.size(), 1);
    EXPECT_EQ(sales.keys.first().first, sales.code);
    EXPECT_EQ(sales.keys.first().second, QLatin1Char('$'));
    EXPECT_TRUE(p.prompts.shown.isEmpty());
}

// A blank-code row is refused only when the caller wants a code. An empty list, made by typing a
// search that matches nothing, is accepted by neither kind of caller, but only the code-and-name
// caller gets a prompt.
TEST(CustomerPicker, CallerKindsAndRowsThatCannotBeChosen)
{
    const struct {
        const char *name;
        PartyWants wants;
        const char *rowCode; // null: an empty list
        bool accepted;
        const char *nameText, *codeText;
        const char *message;
    } cases[] = {
        {"lookup window: name only", PartyWants::Name, "CD", true, "城东店", "", nullptr},
        {"row without a code", PartyWants::CodeAndName, " ", false, "", "", nullptr},
        {"name only: a row without a code", PartyWants::Name, " ", true, "无编码店", "", nullptr},
        {"empty list", PartyWants::CodeAndName, nullptr, false, "", "", "对不起当前无客户资料!"},
        {"empty list, other caller", PartyWants::Name, nullptr, false, "", "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Parties p;
        Caller caller("Edit3", "Edit4");
        CustomerPicker picker(p.db.data(), c.wants);
        if (c.rowCode)
            picker.grid()->selectRow(rowOf(picker.grid(), QString::fromUtf8(c.rowCode)));
        else
            picker.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("没有这个"));
        picker.choose();
        EXPECT_EQ(picker.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(picker.choice().has_value(), c.accepted);
        if (const auto chosen = picker.choice())
            writePartyChoice(*chosen, caller.name, c.wants == PartyWants::CodeAndName ? caller.code : nullptr);
        EXPECT_EQ(caller.name->text(), QString::fromUtf8(c.nameText));
        EXPECT_EQ(caller.code->text(), QString::fromUtf8(c.codeText));
        EXPECT_EQ(p.prompts.shown, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
}

TEST(CustomerPicker, APriceKindNarrowsTheListAndTypingSearchesEveryKind)
{
    Parties p;
    CustomerPicker picker(p.db.data(), PartyWants::Name);
    EXPECT_EQ(picker.grid()->rowCount(), 3);
    picker.findChild<QRadioButton *>(QStringLiteral("RadioButton2"))->click(); // 批价
    EXPECT_EQ(picker.grid()->rowCount(), 1);
    // Only CD and CX have 路 in their 电话一, and both are listed, although the price kind had
    // narrowed the list to one.
    picker.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("路"));
    EXPECT_EQ(picker.grid()->rowCount(), 2); // typing lists every 性质 again
    // A '%' matches no row, so it is searched as a plain character and not as a LIKE wildcard.
    picker.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("%"));
    EXPECT_EQ(picker.grid()->rowCount(), 0);
}

TEST(SupplierPicker, FiresTheNameBoxHandlerAndSearches)
{
    Parties p;
    Caller import("Edit3", "Edit4");
    SupplierPicker picker(p.db.data(), PartyWants::CodeAndName);
    // Only one supplier matches this search, so row 0 is the supplier with code FS.
    picker.findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("刘"));
    ASSERT_EQ(picker.grid()->rowCount(), 1);
    picker.grid()->selectRow(0);
    picker.choose();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    ASSERT_TRUE(picker.choice());
    // Here the handler is tied to the name box, and the recorded call shows it fired for that box.
    writePartyChoice(*picker.choice(), import.name, import.code, import.handler(import.name));
    EXPECT_EQ(import.code->text(), QStringLiteral("FS"));
    EXPECT_EQ(import.name->text(), QStringLiteral("丰收粮油"));
    ASSERT_EQ(import.keys.size(), 1);
    EXPECT_EQ(import.keys.first().first, import.name);
}
