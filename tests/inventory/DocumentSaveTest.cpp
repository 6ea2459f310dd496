/*
 * Tests the engine's save, load, copy, remove and lookup, mostly for purchase receipts, through
 * DocumentFixture's engine, clock and builders. Most tests save with saved() or engine.save(),
 * then read the tables to check what was written. Others check that a refusal names its reason in
 * the expected words and writes nothing. The later tests, some run once per transport, break a
 * save's COMMIT with LostCommit, FailingSave or HeldCommit, or end the connection, and then retry.
 * They check that exactly one document ends up stored under the draft's number and that a document
 * another connection stored is never taken over.
 */
#include "foundation/windows/dialogs/Prompts.h"
#include "inventory/logic/documents/DocumentRows.h"
#include "inventory/logic/documents/OrderDocumentActions.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/LostCommit.h"
#include "tests/support/TestServer.h"

#include <functional>
#include <limits>
#include <tuple>

using DocumentSave = DocumentFixture;
using DocumentSaveOverEachTransport = OverEachTransport<DocumentFixture>;
// Runs each TEST_P below once for every transport the support code lists.
INSTANTIATE_OVER_EACH_TRANSPORT(DocumentSaveOverEachTransport);

TEST_F(DocumentSave, StoresOneHeadWithConvertedLinesAndSetsProductPrice)
{
    // 2 箱 × 120 at 120 per 箱 gives 240.00. S1 gives 5 × 3 × 0.9 = 13.50. The head total is 253.5,
    // and the number is J followed by the clock's date.
    const QString number = saved({line("S3", "箱", 2, 120), line("S1", "个", 5, 3, "二号库", 0.9)});
    ASSERT_TRUE(number.startsWith("J20260305"));
    EXPECT_EQ(db.count("进货主", "单号=?", {number}), 1);
    EXPECT_EQ(flag(number), 0);
    EXPECT_DOUBLE_EQ(db.value("select 金额合计 from 进货主 where 单号=?", {number}).toDouble(), 253.5);

    Result<DocumentRecord> loaded = engine.load(receipt, number);
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ(loaded->lines.size(), 2);
    const DocumentLine &box = loaded->lines[0];
    EXPECT_EQ(box.sequence, 1);
    EXPECT_DOUBLE_EQ(box.quantity, 240); // 2 箱 × 120 个
    EXPECT_DOUBLE_EQ(box.price, 1);      // 120 per 箱 ÷ 120
    EXPECT_DOUBLE_EQ(box.enteredQuantity, 2);
    EXPECT_DOUBLE_EQ(box.enteredPrice, 120);
    // previousPrice is S3's purchase price before this save, 0.5. The save then sets it to 1, the
    // per-piece price.
    EXPECT_DOUBLE_EQ(box.previousPrice, 0.5);
    EXPECT_EQ(box.amount, Money::fromCents(24000));
    EXPECT_EQ(loaded->lines[1].amount, Money::fromCents(1350)); // 5 × 3 × 0.9
    EXPECT_EQ(loaded->lines[1].location, "二号库");

    EXPECT_DOUBLE_EQ(db.value("select 进价 from 商品 where 编码='S3'").toDouble(), 1);
    EXPECT_EQ(db.value("select 生产日期 from 商品 where 编码='S3'").toString(), "1899-12-30");
    EXPECT_EQ(db.count("日志", "操作内容=?", {"新增进货单据,单据号为:" + number}), 1);
}

TEST_F(DocumentSave, ChangeReplacesLinesUnderTheSameNumber)
{
    // The change drops the S3 line and keeps one S1 line, now of 7, under the same number.
    const QString number = saved({line("S1", "个", 5, 2), line("S3", "个", 10, 0.5)});
    DocumentRecord changed = draft({line("S1", "个", 7, 2)});
    changed.head.number = number;
    Result<QString> again = engine.save(receipt, changed, SaveMode::Change, by);
    ASSERT_TRUE(again.ok()) << again.error().message.toStdString();
    EXPECT_EQ(*again, number);
    EXPECT_EQ(db.count("进货主", "单号=?", {number}), 1);
    EXPECT_EQ(db.count("进货子", "单号=?", {number}), 1);
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 进货子 where 单号=?", {number}).toDouble(), 7);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"修改进货单据,单据号为:" + number}), 1);
}

TEST_F(DocumentSave, FreeLineKeepsThePurchasePrice)
{
    // A line priced 0 leaves S1's purchase price at its earlier 2.
    saved({line("S1", "个", 5, 0)});
    EXPECT_DOUBLE_EQ(db.value("select 进价 from 商品 where 编码='S1'").toDouble(), 2);
}

TEST_F(DocumentSave, RefusalsLeaveTheStoredDocumentAlone)
{
    const QString number = saved({line("S1", "个", 5, 2)});
    // S9 is the retired product that the drop and refusal cases use.
    addProduct("S9", "旧货", 1, "个", "个", "1个", "个", 1, "69009", "是");

    struct Case {
        const char *name;
        DocumentRecord draft;
        const char *message;
    };
    DocumentRecord noParty = draft({line("S1", "个", 1, 2)});
    noParty.head.partyName.clear();
    // S9 is retired, NONE is unknown and the third line is empty, so no valid line remains.
    DocumentRecord onlyInvalid = draft({line("S9", "个", 1, 1), line("NONE", "个", 1, 1), line("", "", 0, 0)});
    DocumentRecord badUnit = draft({line("S1", "箱", 1, 2)});
    DocumentRecord badDate = draft({line("S1", "个", 1, 2)});
    badDate.head.date = "2026-13-40";
    const Case cases[] = {
        {"no supplier", noParty, "请正确输入供应商名称!"},
        {"every line retired, unknown or empty", onlyInvalid, "单据中没有有效的商品,不能保存!"},
        {"a unit the product does not have", badUnit, "第1行[S1]: 此产品没有定义此单位！"},
        {"a date that is no date", badDate, "单据日期[2026-13-40]不是有效的日期!"},
    };
    // The case is taken by value so the stored number can be set on its own copy of the draft.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // Each refusal is tried as a change of the stored document, whose single line of 5 must
        // survive.
        c.draft.head.number = number;
        Result<QString> done = engine.save(receipt, c.draft, SaveMode::Change, by);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, QString::fromUtf8(c.message));
        EXPECT_EQ(db.count("进货子", "单号=?", {number}), 1);
        EXPECT_DOUBLE_EQ(db.value("select 数量 from 进货子 where 单号=?", {number}).toDouble(), 5);
    }
}

// The engine stores only numbers of the kind's own form (prefix + yyyymmdd + hhmmss), parties on file and prices
// and discounts not below 0, whatever a caller hands it.
TEST_F(DocumentSave, ANumberNotOfTheKindsFormAPartyNotOnFileOrANegativePriceIsRefused)
{
    struct Case {
        const char *name;
        std::function<void(DocumentRecord &)> change;
        const char *message;
    };
    // Has the form's length but a NUL inside, so only the refusal itself is checked.
    const QString nul = QStringLiteral("J2026030510") + QChar(0) + QStringLiteral("000");
    const Case cases[] = {
        {"20,000 characters", [](DocumentRecord &r) { r.head.number = QString(20000, QLatin1Char('9')); },
         "单据号[999999999999999999999999…]不是有效的单据号!"},
        {"a NUL inside", [&](DocumentRecord &r) { r.head.number = nul; }, nullptr},
        {"another kind's prefix", [](DocumentRecord &r) { r.head.number = QStringLiteral("X20260305100000"); },
         "单据号[X20260305100000]不是有效的单据号!"},
        {"no real date", [](DocumentRecord &r) { r.head.number = QStringLiteral("J20261345100000"); },
         "单据号[J20261345100000]不是有效的单据号!"},
        {"a date too short", [](DocumentRecord &r) { r.head.number = QStringLiteral("J2026030510000"); },
         "单据号[J2026030510000]不是有效的单据号!"},
        {"a supplier not on file", [](DocumentRecord &r) { r.head.partyCode = QStringLiteral("G99"); },
         "请正确输入供应商名称!"},
        {"a price below 0", [](DocumentRecord &r) { r.lines[0].enteredPrice = -5; }, "第1行[S1]: 单价不能小于0!"},
        {"a discount below 0", [](DocumentRecord &r) { r.lines[0].discount = -1; }, "第1行[S1]: 折扣不能小于0!"},
    };
    // Every case runs twice: as a new document, and as a change of a stored document whose line of
    // 5 must stay.
    for (SaveMode mode : {SaveMode::New, SaveMode::Change}) {
        const QString stored = mode == SaveMode::Change ? saved({line("S1", "个", 5, 2)}) : QString();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(mode == SaveMode::New ? "new" : "change");
            DocumentRecord r = draft({line("S1", "个", 1, 2)});
            if (mode == SaveMode::Change) r.head.number = stored;
            c.change(r);
            // Heads are counted before the save, so an unchanged count shows no head was written.
            const int heads = db.count("进货主");
            Result<QString> done = engine.save(receipt, r, mode, by);
            ASSERT_FALSE(done.ok());
            if (c.message) {
                EXPECT_EQ(done.error().message, QString::fromUtf8(c.message));
            }
            EXPECT_EQ(db.count("进货主"), heads);
            if (mode == SaveMode::Change) {
                EXPECT_DOUBLE_EQ(db.value("select 数量 from 进货子 where 单号=?", {stored}).toDouble(), 5);
            }
        }
    }
    // a menu order changes an order numbered by the other order window: one table, both forms
    const DocumentKindInfo &order = documentKind(TDocumentKind::dkPurchaseOrder);
    // One table holds both order forms. A number made by the order kind must be accepted when the
    // menu-order kind changes that document.
    const DocumentKindInfo &menuOrder = documentKind(TDocumentKind::dkPurchaseOrderMenu);
    db.exec("update 权限密码 set 进货订单开票='1' where 工号='001'");
    DocumentRecord r = draft({line("S1", "个", 1, 2)});
    r.head.number = engine.newNumber(order);
    Result<QString> first = engine.save(order, r, SaveMode::New, by);
    ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
    r.head.number = *first;
    Result<QString> changed = engine.save(menuOrder, r, SaveMode::Change, by);
    EXPECT_TRUE(changed.ok()) << changed.error().message.toStdString();
}

TEST_F(DocumentSave, AColumnTheKindNamesButItsTableLacksRefusesTheSave)
{
    // Copies of the receipt kind that name columns their tables lack. The save is refused naming
    // table and column, and neither table gets a row.
    DocumentKindInfo misspeltHead = receipt;
    misspeltHead.columns.partyName = u"公司名称";
    DocumentKindInfo misspeltLine = receipt;
    misspeltLine.columns.lineRemark = u"保质日";
    for (const auto &[kind, message] : {std::pair{misspeltHead, "表[进货主]没有列[公司名称],单据不能保存"},
                                        std::pair{misspeltLine, "表[进货子]没有列[保质日],单据不能保存"}}) {
        SCOPED_TRACE(message);
        Result<QString> done = engine.save(kind, draft({line("S1", "个", 5, 2)}), SaveMode::New, by);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, QString::fromUtf8(message));
        EXPECT_EQ(db.count("进货主"), 0);
        EXPECT_EQ(db.count("进货子"), 0);
    }
}

TEST_F(DocumentSave, RetiredAndUnknownLinesAreDroppedFromAMixedDocument)
{
    addProduct("S9", "旧货", 1, "个", "个", "1个", "个", 1, "69009", "是");
    // The retired S9 and the unknown XX are dropped, and the one remaining line is numbered 1.
    const QString number = saved({line("S9", "个", 1, 1), line("S1", "个", 2, 2), line("XX", "个", 1, 1)});
    EXPECT_EQ(db.count("进货子", "单号=?", {number}), 1);
    EXPECT_EQ(db.value("select 序号 from 进货子 where 单号=?", {number}).toInt(), 1);
}

TEST_F(DocumentSave, ApprovedDocumentCannotBeChangedOrDeleted)
{
    const QString number = saved({line("S1", "个", 5, 2)});
    ASSERT_TRUE(engine.approve(receipt, number, by).ok());
    DocumentRecord changed = draft({line("S1", "个", 9, 2)});
    changed.head.number = number;
    Result<QString> change = engine.save(receipt, changed, SaveMode::Change, by);
    ASSERT_FALSE(change.ok());
    // An approved document refuses both change and removal, and its line stays.
    EXPECT_EQ(change.error().message, "审核单据，不能修改！");
    Result<void> removed = engine.remove(receipt, number, by);
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(removed.error().message, "审核单据，不能删除！");
    EXPECT_EQ(db.count("进货子", "单号=?", {number}), 1);
}

TEST_F(DocumentSave, DeleteRemovesHeadAndLinesWithALogRow)
{
    const QString number = saved({line("S1", "个", 5, 2)});
    ASSERT_TRUE(engine.remove(receipt, number, by).ok());
    EXPECT_EQ(db.count("进货主"), 0);
    EXPECT_EQ(db.count("进货子"), 0);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"删除进货单据,单据号为:" + number}), 1);
}

TEST_F(DocumentSave, NewDocumentWhoseNumberWasTakenGetsTheNextFree)
{
    // Two identical drafts carry the same number. The second save takes the next free number
    // instead of failing or overwriting.
    DocumentRecord first = draft({line("S1", "个", 1, 2)});
    DocumentRecord second = first;
    Result<QString> a = engine.save(receipt, first, SaveMode::New, by);
    Result<QString> b = engine.save(receipt, second, SaveMode::New, by);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(*a, *b);
    EXPECT_EQ(db.count("进货主"), 2);
}

TEST_F(DocumentSave, CopyAndWholeReturnMakeUnapprovedDocuments)
{
    const QString number = saved({line("S1", "个", 5, 2), line("S3", "盒", 1, 5, "二号库")});
    ASSERT_TRUE(engine.approve(receipt, number, by).ok());
    // Sixty seconds on, the copies get numbers apart from the source.
    clock.advance(60);

    Result<QString> copy = engine.copy(receipt, number, receipt, by);
    ASSERT_TRUE(copy.ok()) << copy.error().message.toStdString();
    EXPECT_TRUE(copy->startsWith("J"));
    EXPECT_EQ(flag(*copy), 0);
    EXPECT_EQ(db.value("select 摘要 from 进货主 where 单号=?", {*copy}).toString(), "复制入库单");
    // Both lines of the copy carry production date 2026-03-05.
    EXPECT_EQ(db.count("进货子", "单号=? and 生产日期='2026-03-05'", {*copy}), 2);

    const DocumentKindInfo &returns = documentKind(TDocumentKind::dkPurchaseReturn);
    // A whole return copies the receipt into the return kind, numbered with CH and left
    // unapproved.
    Result<QString> back = engine.copy(receipt, number, returns, by);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    EXPECT_TRUE(back->startsWith("CH"));
    EXPECT_EQ(db.value("select 审核标志 from 退货主 where 单号=?", {*back}).toInt(), 0);
    EXPECT_EQ(db.value("select 退货仓库 from 退货子 where 单号=? and 序号=2", {*back}).toString(), "二号库");
    // The return's second line is 1 盒 of S3, stored as 10 pieces.
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 退货子 where 单号=? and 序号=2", {*back}).toDouble(), 10);
    // A whole return carries no production date or shelf life on any line.
    EXPECT_EQ(db.count("退货子", "单号=? and coalesce(生产日期,'')='' and coalesce(保质期,'')=''", {*back}), 2);

    // `clerk` lacks the right, so the copy is Refused.
    Result<QString> refused = engine.copy(receipt, number, receipt, clerk);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::Refused);
}

// A copy or a whole return whose answer was lost after the server committed it, tried again: the one stored then is
// the answer, no second document is made; the loss is said as such, however the transport worded it. A later copy is
// a copy of its own.
TEST_P(DocumentSaveOverEachTransport, ACopyTriedAgainAfterItsAnswerWasLostIsStoredOnce)
{
    SERVER_ONLY();
    const QString number = saved({line("S1", "个", 5, 2)});
    ASSERT_TRUE(engine.approve(receipt, number, by).ok());
    // Each target runs once: a copy into the receipt kind, then a whole return.
    for (const DocumentKindInfo *target : {&receipt, &documentKind(TDocumentKind::dkPurchaseReturn)}) {
        SCOPED_TRACE(target->prefix.toString().toStdString());
        const QString heads = target->numberTable.toString();
        const int before = db.count(heads);
        {
            // LostCommit loses the COMMIT's answer only while in scope. The server still committed
            // the copy, as the head count shows.
            LostCommit lost;
            Result<QString> failed = engine.copy(receipt, number, *target, by);
            ASSERT_FALSE(failed.ok());
            EXPECT_TRUE(saidAsALostAnswer(errorText(failed.error())));
        }
        ASSERT_EQ(db.count(heads), before + 1);
        // The source lives in the receipt table too, so it is excluded when finding the copy that
        // was stored.
        const QString stored =
            db.value(QStringLiteral("select max(单号) from %1 where 单号<>?").arg(heads), {number}).toString();
        // The retry finds that copy and answers with its number instead of storing a second one.
        Result<QString> again = engine.copy(receipt, number, *target, by);
        ASSERT_TRUE(again.ok()) << again.error().message.toStdString();
        EXPECT_EQ(*again, stored);
        EXPECT_EQ(db.count(heads), before + 1);

        // One second later, a copy is a new document with its own number.
        clock.advance(1);
        Result<QString> another = engine.copy(receipt, number, *target, by);
        ASSERT_TRUE(another.ok()) << another.error().message.toStdString();
        EXPECT_NE(*another, stored);
        EXPECT_EQ(db.count(heads), before + 2);
    }
}

TEST_F(DocumentSave, LookupListsTheRangeAndRefusesAnUnknownSortColumn)
{
    // a is saved, then b a second later and approved, so only a is unapproved.
    const QString a = saved({line("S1", "个", 1, 2)});
    clock.advance(1);
    const QString b = saved({line("S1", "个", 1, 2)});
    ASSERT_TRUE(engine.approve(receipt, b, by).ok());

    Result<QStringList> unapproved = engine.unapprovedNumbers(receipt);
    ASSERT_TRUE(unapproved.ok());
    EXPECT_EQ(*unapproved, QStringList{a});

    // A March range, supplier text 红星, all documents and sort column 单号 list both documents in
    // number order.
    LookupFilter filter{"2026-03-01", "2026-03-31", "", "", "", "红星", false, "单号"};
    Result<SqlStatement> all = engine.lookupStatement(receipt, filter);
    ASSERT_TRUE(all.ok());
    Result<QStringList> numbers = db.data().column(all->sql, all->values);
    ASSERT_TRUE(numbers.ok());
    EXPECT_EQ(*numbers, (QStringList{a, b}));
    filter.approvedOnly = true;
    Result<SqlStatement> approved = engine.lookupStatement(receipt, filter);
    EXPECT_EQ(*db.data().column(approved->sql, approved->values), QStringList{b});

    // A sort column with SQL appended is refused rather than placed into the statement.
    filter.sortColumn = "单号;drop table 商品";
    EXPECT_FALSE(engine.lookupStatement(receipt, filter).ok());
}

TEST_F(DocumentSave, SaveAndDeleteNeedTheEntryRight)
{
    const QString number = saved({line("S1", "个", 5, 2)});
    // Without the entry right, saving is Refused and removal fails, and the one stored head stays.
    Result<QString> save = engine.save(receipt, draft({line("S1", "个", 1, 2)}), SaveMode::New, clerk);
    ASSERT_FALSE(save.ok());
    EXPECT_EQ(save.error().kind, ErrorKind::Refused);
    EXPECT_FALSE(engine.remove(receipt, number, clerk).ok());
    EXPECT_EQ(db.count("进货主"), 1);
}

// A quantity, a price and the amount they make each have bounds: beyond them the save is refused in words
// naming the line, nothing is rounded into range and nothing is written. At the bounds the save goes through.
TEST_F(DocumentSave, ValuesOutOfBoundsAreRefusedNeverRoundedIntoRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        double quantity, price, discount;
        const char *refusal; // empty: saved
    } cases[] = {
        {"a bar code scanned into the quantity", 6901234567890, 15000, 1, "第1行[S1]: 数量超出允许的范围"},
        {"a quantity over the bound", 100000001, 1, 1, "数量超出允许的范围"},
        {"a negative quantity over the bound", -100000001, 1, 1, "数量超出允许的范围"},
        {"a price over the bound", 1, 100000001, 1, "单价超出允许的范围"},
        {"an amount over the bound", 100000000, 100.01, 1, "金额超出允许的范围"},
        {"a discount that makes it so", 1000, 100000, 1000, "金额超出允许的范围"},
        {"no number", std::numeric_limits<double>::quiet_NaN(), 1, 1, "不是有效的数字"},
        {"infinity", 1, inf, 1, "不是有效的数字"},
        {"all at their bounds", 100000000, 100, 1, ""},
    };
    // A discount of 1000 turns 1000 × 100000 into 1e11, over the amount bound. NaN and infinity
    // are refused as not numbers rather than compared.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = db.count(QStringLiteral("进货主"));
        Result<QString> number = engine.save(receipt,
                                             draft({line(QStringLiteral("S1"), QStringLiteral("个"), c.quantity,
                                                         c.price, QStringLiteral("一号库"), c.discount)}),
                                             SaveMode::New, by);
        // At the bounds, 100000000 × 100 is stored whole as a total of 1e10.
        if (*c.refusal == 0) {
            ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
            EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 金额合计 from 进货主 where 单号=?"), {*number}).toDouble(),
                             1e10);
            continue;
        }
        ASSERT_FALSE(number.ok());
        // Every out-of-range refusal is Invalid, its message contains the case's words, and no
        // head is written.
        EXPECT_EQ(number.error().kind, ErrorKind::Invalid);
        EXPECT_TRUE(number.error().message.contains(QString::fromUtf8(c.refusal)))
            << number.error().message.toStdString();
        EXPECT_EQ(db.count(QStringLiteral("进货主")), before);
    }
    // eleven lines at the line bound make more than a document may total
    QList<DocumentLine> lines;
    // Each line sits at the 1e10 line bound, but eleven make 1.1e11, over the document total's
    // bound.
    for (int i = 0; i < 11; ++i)
        lines << line(QStringLiteral("S1"), QStringLiteral("个"), 100000000, 100);
    Result<QString> total = engine.save(receipt, draft(lines), SaveMode::New, by);
    ASSERT_FALSE(total.ok());
    EXPECT_TRUE(total.error().message.startsWith(QStringLiteral("单据合计金额超出允许的范围")))
        << total.error().message.toStdString();
}

// Every line column a kind names comes back in its own field, whichever columns the kind's table has.
TEST_F(DocumentSave, LoadGivesEachLineColumnItsOwnField)
{
    for (TDocumentKind k : {TDocumentKind::dkPurchaseReceipt, TDocumentKind::dkSale, TDocumentKind::dkCustomerOrder,
                            TDocumentKind::dkTransfer, TDocumentKind::dkStocktake, TDocumentKind::dkOtherOut}) {
        const DocumentKindInfo &kind = documentKind(k);
        // Kinds the engine does not handle are skipped.
        if (!kind.isEngineKind()) continue;
        SCOPED_TRACE(kind.lineTable.toString().toStdString());
        const DocumentColumns &c = kind.columns;
        // column, value, the loaded line's field
        const QList<std::tuple<QString, QVariant, std::function<QVariant(const DocumentLine &)>>> cells{
            {"序号", 7, [](const DocumentLine &l) { return QVariant(l.sequence); }},
            {"编码", "C7", [](const DocumentLine &l) { return QVariant(l.productCode); }},
            {"条码", "TM7", [](const DocumentLine &l) { return QVariant(l.barcode); }},
            {"品名", "品名七", [](const DocumentLine &l) { return QVariant(l.name); }},
            {"单位", "个", [](const DocumentLine &l) { return QVariant(l.unit); }},
            {c.price.toString(), 1.25, [](const DocumentLine &l) { return QVariant(l.price); }},
            {kind.lineLocationColumn.toString(), "入位", [](const DocumentLine &l) { return QVariant(l.location); }},
            {"数量", 3.5, [](const DocumentLine &l) { return QVariant(l.quantity); }},
            {"金额", 4.75, [](const DocumentLine &l) { return QVariant(l.amount.toDouble()); }},
            {"新进", 1.0, [](const DocumentLine &l) { return QVariant(l.isNew); }},
            {"大单位", "箱", [](const DocumentLine &l) { return QVariant(l.enteredUnit); }},
            {"件数量", 2.5, [](const DocumentLine &l) { return QVariant(l.enteredQuantity); }},
            {"进率", 0.8, [](const DocumentLine &l) { return QVariant(l.discount); }},
            {c.enteredPrice.toString(), 6.5, [](const DocumentLine &l) { return QVariant(l.enteredPrice); }},
            {c.previousPrice.toString(), 0.75, [](const DocumentLine &l) { return QVariant(l.previousPrice); }},
            {"颜色", "红", [](const DocumentLine &l) { return QVariant(l.colour); }},
            {c.lineRemark.toString(), "注七", [](const DocumentLine &l) { return QVariant(l.remark); }},
            {"条形码", "6907", [](const DocumentLine &l) { return QVariant(l.barcodeText); }},
            {c.productionDate.toString(), "2026-01-02",
             [](const DocumentLine &l) { return QVariant(l.productionDate); }},
            {kind.outLocationColumn.toString(), "出位", [](const DocumentLine &l) { return QVariant(l.outLocation); }}};
        // Only columns the kind's line table really has are filled.
        const QStringList present = inventory::rows::tableColumns(db.data(), kind.lineTable);
        QStringList columns{"单号"}, marks{"?"};
        QVariantList values{"T7"};
        // Two fields can name one column, and then only the first value is inserted. The check at
        // the end expects that one value in both fields.
        for (const auto &[column, value, field] : cells)
            if (!column.isEmpty() && present.contains(column) && !columns.contains(column)) {
                columns << column;
                marks << "?";
                values << value;
            }
        // A head row lets load find document T7.
        db.exec(QStringLiteral("insert into %1(单号) values('T7')").arg(kind.numberTable));
        db.exec(QStringLiteral("insert into %1(%2) values(%3)").arg(kind.lineTable, columns.join(','), marks.join(',')),
                values);
        Result<DocumentRecord> loaded = engine.load(kind, "T7");
        ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.ok() ? QString() : loaded.error().detail);
        ASSERT_EQ(loaded->lines.size(), 1);
        const DocumentLine &line = loaded->lines.first();
        for (const auto &[column, value, field] : cells) {
            SCOPED_TRACE(column.toStdString());
            // Fields whose column is empty or absent from this table are not checked.
            const qsizetype at = column.isEmpty() ? -1 : columns.indexOf(column);
            if (at < 0) continue;
            EXPECT_EQ(field(line).toString(), values.at(at).toString()); // two fields of one column: its one value
        }
    }
}

// The engine is the last guard of a head: its party's name is the name of its party's code in that party's
// table (suppliers, customers, borrowers), its 去零头 lies between 0 and its total, its time is a time. A head
// stored before these checks is not approved either.
TEST_F(DocumentSave, AHeadNamingAnotherPartyARoundingOutsideItsTotalOrNoTimeIsRefused)
{
    db.exec("insert into 客户(编码,公司名) values('K01','东方超市')");
    db.exec("insert into 借货人表(编码,联系人) values('J01','周师傅')");
    // A customer, a borrower, and the rights for sales returns and borrow/return let the
    // non-receipt kinds be saved.
    db.exec("update 权限密码 set 销售退货开票='1',借还货管理='1' where 工号='001'");
    struct Case {
        const char *name;
        TDocumentKind kind;
        std::function<void(DocumentRecord &)> change;
        const char *message; // nullptr: stored
    };
    // Returns a change that sets both the party's code and its name.
    const auto party = [](const char *code, const char *name) {
        return [=](DocumentRecord &r) {
            r.head.partyCode = QString::fromUtf8(code);
            r.head.partyName = QString::fromUtf8(name);
        };
    };
    using K = TDocumentKind;
    // Every draft below is 2 × 2 = 4.00, so 去零头 must lie in 0 to 4.00: -50.00 and 4.01 are
    // refused, 4.00 passes. A time needs hours, minutes and seconds.
    const Case cases[] = {
        {"a supplier's code under a name typed on", K::dkPurchaseReceipt, party("G01", "红星批发分店"),
         "请正确输入供应商名称!"},
        {"a customer's code under another name", K::dkSalesReturn, party("K01", "西城便利"), "请正确输入客户名称!"},
        {"a borrower's code under another name", K::dkLendReturn, party("J01", "吴"), "请选择借货人!"},
        {"the borrower's own name", K::dkLendReturn, party("J01", "周师傅"), nullptr},
        {"the name with blanks around it", K::dkPurchaseReceipt, party("G01", " 红星批发 "), nullptr},
        {"去零头 below 0", K::dkPurchaseReceipt, [](DocumentRecord &r) { r.head.rounding = Money::fromCents(-5000); },
         "去零头[-50.00]必须在0到单据合计金额[4.00]之间!"},
        {"去零头 above the total", K::dkPurchaseReceipt,
         [](DocumentRecord &r) { r.head.rounding = Money::fromCents(401); },
         "去零头[4.01]必须在0到单据合计金额[4.00]之间!"},
        {"去零头 of the whole total", K::dkPurchaseReceipt,
         [](DocumentRecord &r) { r.head.rounding = Money::fromCents(400); }, nullptr},
        {"a time that is no time", K::dkPurchaseReceipt, [](DocumentRecord &r) { r.head.time = "25:61:00"; },
         "单据时间[25:61:00]不是有效的时间!"},
        {"a time without seconds", K::dkSalesReturn, [](DocumentRecord &r) { r.head.time = "9:30"; },
         "单据时间[9:30]不是有效的时间!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKindInfo &kind = documentKind(c.kind);
        DocumentRecord r = draft({line("S1", "个", 2, 2)});
        r.head.number = engine.newNumber(kind);
        // A customer or borrower kind first gets a valid party, so only the case's own change can
        // be wrong.
        if (kind.partyTable == u"客户") party("K01", "东方超市")(r);
        if (kind.partyTable == u"借货人表") party("J01", "周师傅")(r);
        c.change(r);
        const int heads = db.count(kind.numberTable.toString());
        Result<QString> done = engine.save(kind, r, SaveMode::New, by);
        if (!c.message) {
            EXPECT_TRUE(done.ok()) << (done ? QString() : done.error().message).toStdString();
            continue;
        }
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, QString::fromUtf8(c.message));
        EXPECT_EQ(db.count(kind.numberTable.toString()), heads);
    }

    const QString stored = saved({line("S1", "个", 2, 2)});
    // The receipt head keeps 去零头 in 本次付款, as the message shows. Written directly, past the save's
    // check, it still stops approval, and no payable is booked.
    db.exec("update 进货主 set 本次付款=-50 where 单号=?", {stored});
    Result<ApprovalOutcome> approved = engine.approve(receipt, stored, by);
    ASSERT_FALSE(approved.ok());
    EXPECT_EQ(approved.error().message, "去零头[-50.00]必须在0到单据合计金额[4.00]之间!");
    EXPECT_EQ(flag(stored), 0);
    EXPECT_EQ(db.count("采购应付款表"), 0);
}

// A save that failed (on the server: its COMMIT's answer lost with the connection, after the server committed or
// before it could, over each transport), then the draft saved again with another quantity: one document is stored,
// with the retry's lines, under the draft's number. So for the engine and for an order, which the order actions save
// inside a transaction of their own. A lost answer is said as such. A later new document showing the same number is
// stored apart.
TEST_P(DocumentSaveOverEachTransport, ASaveTriedAgainAfterItFailedStoresTheDocumentOnce)
{
    // Grants the purchase-order right that saving through the order actions needs.
    db.exec(QStringLiteral("update 权限密码 set 进货订单开票='1' where 工号='001'"));
    // The order actions save inside a transaction of their own, around the engine's save.
    inventory::OrderDocumentActions orders{db.data(), engine};
    struct Saver {
        const char *name;
        const DocumentKindInfo &kind;
        DocumentActions &actions;
    };
    const Saver savers[] = {{"a purchase receipt", receipt, engine},
                            {"a purchase order", documentKind(TDocumentKind::dkPurchaseOrder), orders}};
    for (const Saver &s : savers) {
        const QString heads = s.kind.numberTable.toString(), lines = s.kind.lineTable.toString();
        // Each failure says whether the server stored the try (stored) and whether its answer was
        // lost (loss).
        for (const SaveFailure &failure : saveFailures()) {
            SCOPED_TRACE(failure.name);
            SCOPED_TRACE(s.name);
            DocumentRecord first = draft({line("S1", "个", 5, 2)});
            first.head.number = engine.newNumber(s.kind);
            const QString number = first.head.number;
            const int before = db.count(heads);
            {
                // FailingSave breaks saves only while in scope. The retry after it runs normally.
                FailingSave failing(db, failure, lines);
                Result<QString> failed = s.actions.save(s.kind, first, SaveMode::New, by);
                ASSERT_FALSE(failed.ok());
                if (failure.loss) {
                    EXPECT_EQ(failed.error().kind, ErrorKind::Disconnected);
                    EXPECT_TRUE(saidAsALostAnswer(errorText(failed.error())));
                }
            }
            // The retry keeps the draft's number and changes the quantity to 7, so the stored
            // lines show which try won.
            DocumentRecord retry = first;
            retry.lines = {line("S1", "个", 7, 2)};
            Result<QString> saved = s.actions.save(s.kind, retry, SaveMode::New, by);
            ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
            EXPECT_EQ(*saved, number);
            EXPECT_EQ(db.count(heads), before + 1);
            EXPECT_EQ(db.count(lines, "单号=?", {number}), 1);
            EXPECT_DOUBLE_EQ(
                db.value(QStringLiteral("select 数量 from %1 where 单号=?").arg(lines), {number}).toDouble(), 7);
            // When the failed try was stored, the retry becomes a change of it and logs one 修改
            // row. Otherwise it is a plain new save with none.
            EXPECT_EQ(db.count("日志", "操作内容 like ?", {"修改%" + number}), failure.stored ? 1 : 0);

            // A later new draft showing the same number gets another number and leaves the retried
            // document alone.
            DocumentRecord later = draft({line("S1", "个", 1, 2)});
            later.head.number = number;
            Result<QString> apart = s.actions.save(s.kind, later, SaveMode::New, by);
            ASSERT_TRUE(apart.ok()) << apart.error().message.toStdString();
            EXPECT_NE(*apart, number);
            EXPECT_EQ(db.count(heads), before + 2);
        }
    }
}

// The answer to a save's COMMIT lost after the server committed, then a retry whose reconnect failed (the link cut
// as the new connection was being set up) and one more retry, or the stored document deleted by another program
// before the retry (as after a crash that lost the transaction and gave its id out again): the document is stored
// once, with the last retry's lines.
TEST_F(DocumentSave, ARetryAfterALostAnswerStoresTheDocumentOnceWhateverCameBetween)
{
    SERVER_ONLY();
    struct Case {
        const char *name;
        bool reconnectFails;
        bool deletedMeanwhile;
    };
    const Case cases[] = {{"the first reconnect failed after connecting", true, false},
                          {"the stored document was deleted meanwhile", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRecord first = draft({line("S1", "个", 5, 2)});
        first.head.number = engine.newNumber(receipt);
        const QString number = first.head.number;
        const int before = db.count("进货主");
        {
            LostCommit lost;
            ASSERT_FALSE(engine.save(receipt, first, SaveMode::New, by).ok());
        }
        DocumentRecord retry = first;
        retry.lines = {line("S1", "个", 7, 2)};
        if (c.reconnectFails) {
            // The hook ends the new connection just after it connects, so that retry fails again.
            // It is cleared afterwards so the last retry reconnects normally.
            connect_seam::onNextConnect([](const Tdata &data) { EXPECT_TRUE(testserver::endConnection(data).ok()); });
            Result<QString> failed = engine.save(receipt, retry, SaveMode::New, by);
            connect_seam::onNextConnect({});
            ASSERT_FALSE(failed.ok());
        }
        if (c.deletedMeanwhile) {
            // Another connection deletes the stored lines and head, as another program would,
            // before the final retry.
            Tdata other;
            ASSERT_TRUE(other.open(db.data().source()).ok());
            ASSERT_TRUE(other.write("delete from 进货子 where 单号=?", {number}).ok());
            ASSERT_TRUE(other.write("delete from 进货主 where 单号=?", {number}).ok());
        }
        // Either way the final retry stores the document once, under the draft's number, with 7
        // pieces.
        Result<QString> saved = engine.save(receipt, retry, SaveMode::New, by);
        ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
        EXPECT_EQ(*saved, number);
        EXPECT_EQ(db.count("进货主"), before + 1);
        EXPECT_EQ(db.count("进货主", "单号=?", {number}), 1);
        EXPECT_EQ(db.count("进货子", "单号=?", {number}), 1);
        EXPECT_DOUBLE_EQ(db.value("select 数量 from 进货子 where 单号=?", {number}).toDouble(), 7);
    }
}

// A purchase receipt, a purchase order (saved inside the order actions' own transaction) or a copy of a stored receipt
// whose COMMIT reached the server but was still running there when its answer was lost (as on a slow link or a busy
// disk): tried again meanwhile, it is said undecided and nothing is stored; tried again once the server ended that
// COMMIT, one document is stored, under the first try's number, with the last try's lines.
TEST_F(DocumentSave, ARetryWhileTheFirstCommitStillRunsStoresNothingAndTheDocumentIsStoredOnce)
{
    SERVER_ONLY();
    db.exec(QStringLiteral("update 权限密码 set 进货订单开票='1' where 工号='001'"));
    const QString source = saved({line("S1", "个", 5, 2)});
    ASSERT_TRUE(engine.approve(receipt, source, by).ok());
    inventory::OrderDocumentActions orders{db.data(), engine};
    const DocumentKindInfo &order = documentKind(TDocumentKind::dkPurchaseOrder);
    struct Saver {
        const char *name;
        const DocumentKindInfo &kind;
        std::function<Result<QString>(const QString &number, double quantity)> save;
    };
    // Builds a saver for one kind and set of actions. It holds them by reference, so they must
    // outlive the savers, as these locals do.
    auto saveBy = [&](const DocumentKindInfo &kind, DocumentActions &actions) {
        return [&, &kind = kind, &actions = actions](const QString &number, double quantity) {
            DocumentRecord r = draft({line("S1", "个", quantity, 2)});
            r.head.number = number;
            return actions.save(kind, r, SaveMode::New, by);
        };
    };
    const Saver savers[] = {{"a purchase receipt", receipt, saveBy(receipt, engine)},
                            {"a purchase order", order, saveBy(order, orders)},
                            {"a copy of a stored receipt", receipt,
                             [&](const QString &, double) { return engine.copy(receipt, source, receipt, by); }}};
    for (const Saver &s : savers) {
        SCOPED_TRACE(s.name);
        const QString heads = s.kind.numberTable.toString(), lines = s.kind.lineTable.toString();
        const QString number = engine.newNumber(s.kind);
        const int before = db.count(heads);
        {
            // HeldCommit keeps the first COMMIT running on the server until the scope ends, while
            // its answer is already lost.
            HeldCommit held(db, db.data());
            Result<QString> failed = s.save(number, 5);
            ASSERT_FALSE(failed.ok());
            EXPECT_TRUE(saidAsALostAnswer(errorText(failed.error())));
            // A retry while that COMMIT runs is Busy, says the last save is undecided, and stores
            // nothing.
            Result<QString> undecided = s.save(number, 6);
            ASSERT_FALSE(undecided.ok()) << undecided->toStdString();
            EXPECT_EQ(undecided.error().kind, ErrorKind::Busy);
            EXPECT_TRUE(undecided.error().message.startsWith(QStringLiteral("上次保存的结果还不能确定")))
                << undecided.error().message.toStdString();
            EXPECT_EQ(db.count(heads), before);
        }
        // Once the held COMMIT has ended, the retry with 7 stores one document under the first
        // try's number.
        Result<QString> stored = s.save(number, 7);
        ASSERT_TRUE(stored.ok()) << stored.error().message.toStdString();
        EXPECT_EQ(db.count(heads), before + 1);
        EXPECT_EQ(*stored, number);
        // A copy's lines come from the source, so the quantity check is skipped for it.
        if (&s != &savers[2]) {
            EXPECT_DOUBLE_EQ(
                db.value(QStringLiteral("select 数量 from %1 where 单号=?").arg(lines), {number}).toDouble(), 7);
        }
        // One second on, the next saver's newNumber differs from this one.
        clock.advance(1);
    }
}

// A save, or a copy, whose COMMIT never reached the server (the connection lost before it), then another program
// stores its own document under the number the lost try had: the retry stores a document of its own under the next
// free number, and the other program's document keeps its lines. So for a receipt, an order (saved inside the order
// actions' own transaction) and a copy of a stored receipt.
TEST_F(DocumentSave, ARetryNeverTakesTheDocumentAnotherProgramStoredUnderItsNumber)
{
    SERVER_ONLY();
    db.exec(QStringLiteral("update 权限密码 set 进货订单开票='1' where 工号='001'"));
    const QString source = saved({line("S1", "个", 5, 2)});
    ASSERT_TRUE(engine.approve(receipt, source, by).ok());
    Tdata other;
    ASSERT_TRUE(other.open(db.data().source()).ok());
    inventory::DocumentEngine otherEngine{other};
    inventory::OrderDocumentActions orders{db.data(), engine}, otherOrders{other, otherEngine};
    const DocumentKindInfo &order = documentKind(TDocumentKind::dkPurchaseOrder);
    struct Saver {
        const char *name;
        const DocumentKindInfo &kind;
        // a try on the test's connection (`mine`) or the other program's, with `quantity` on its line
        std::function<Result<QString>(bool mine, const QString &number, double quantity)> save;
    };
    auto saveBy = [&](const DocumentKindInfo &kind, DocumentActions &mine, DocumentActions &theirs) {
        return [&, &kind = kind, &mine = mine, &theirs = theirs](bool own, const QString &number, double quantity) {
            DocumentRecord r = draft({line("S1", "个", quantity, 2)});
            r.head.number = number;
            return (own ? mine : theirs).save(kind, r, SaveMode::New, by);
        };
    };
    const Saver savers[] = {
        {"a purchase receipt", receipt, saveBy(receipt, engine, otherEngine)},
        {"a purchase order", order, saveBy(order, orders, otherOrders)},
        {"a copy of a stored receipt", receipt, [&](bool own, const QString &number, double quantity) {
             // Here the other program saves a plain receipt under the number the lost copy had.
             if (own) return engine.copy(receipt, source, receipt, by);
             return saveBy(receipt, engine, otherEngine)(false, number, quantity);
         }}};
    for (const Saver &s : savers) {
        SCOPED_TRACE(s.name);
        const QString heads = s.kind.numberTable.toString(), lines = s.kind.lineTable.toString();
        const QString number = engine.newNumber(s.kind);
        const int before = db.count(heads);
        {
            // BeforeCommit loses the connection before the COMMIT is sent, so nothing is stored
            // and the error is Disconnected.
            LostCommit lost(commit_seam::Loss::BeforeCommit);
            Result<QString> failed = s.save(true, number, 5);
            ASSERT_FALSE(failed.ok());
            EXPECT_EQ(failed.error().kind, ErrorKind::Disconnected);
        }
        ASSERT_EQ(db.count(heads), before);
        // The other program then stores its document, with 3 pieces, under that same number.
        Result<QString> theirs = s.save(false, number, 3);
        ASSERT_TRUE(theirs.ok()) << theirs.error().message.toStdString();
        ASSERT_EQ(*theirs, number);

        // The retry must not take that document over. It stores its own under the next free
        // number.
        Result<QString> mine = s.save(true, number, 7);
        ASSERT_TRUE(mine.ok()) << mine.error().message.toStdString();
        EXPECT_NE(*mine, number);
        EXPECT_EQ(db.count(heads), before + 2);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 数量 from %1 where 单号=?").arg(lines), {number}).toDouble(),
                         3);
        // No 修改 row under the number shows the retry never changed the other program's document.
        EXPECT_EQ(db.count("日志", "操作内容 like ?", {"修改%" + number}), 0);
        clock.advance(1);
    }
}
