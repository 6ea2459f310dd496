/*
 * Exercises the report template designer from several sides: the parser and writer round trip on
 * the shipped .frf templates, the ReportDesignDocument cycle of open, change, undo/redo and save,
 * the band and object edit functions, and printing through a ReportDesignBinding. OpenTemplate
 * copies a shipped template into a temporary folder and opens it, so each test edits a private
 * copy. Edits are lambdas on a ReportTemplate passed to change(); this records one undo step and
 * marks the document modified. Saving goes through writeFileAtomically and must leave the old file
 * untouched when it fails.
 */
#include "printing/logic/designer/ReportDesignDocument.h"
#include "foundation/logic/text/AtomicFile.h"
#include "printing/logic/ReportExpression.h"
#include "printing/logic/ReportTemplateParser.h"
#include "printing/logic/designer/ReportDesignBinding.h"
#include "printing/logic/designer/ReportDesignEdits.h"
#include "printing/logic/designer/ReportTemplateCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace reportdesign;

namespace {

// The path is taken from this source file's location at compile time, so the tests read the
// templates from the source tree's apps/program/qmfrf folder at run time.
QString programTemplates()
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../apps/program/qmfrf");
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy of a shipped template in a temporary folder, opened in the designer.
struct OpenTemplate {
    // Owner read and write are set after copying so the copy can be saved even when the shipped
    // file is read-only. If opening fails, the failure is recorded and document stays null; tests
    // that dereference it take for granted that the shipped template opens.
    explicit OpenTemplate(const QString &name = QStringLiteral("通用列表.frf"))
    {
        file = dir.filePath(name);
        QFile::copy(programTemplates() + QLatin1Char('/') + name, file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        Result<std::unique_ptr<ReportDesignDocument>> opened = ReportDesignDocument::open(file);
        EXPECT_TRUE(opened.ok()) << (opened ? "" : opened.error().message.toStdString());
        if (opened) document = std::move(opened).value();
    }
    // Index of the first band of the given kind, or -1 when the template has none.
    int band(ReportBandKind kind) const
    {
        const auto &bands = document->reportTemplate().bands;
        for (size_t i = 0; i < bands.size(); ++i)
            if (bands[i].kind == kind) return int(i);
        return -1;
    }
    // Declared first, so it is destroyed last: the document and file name go before the folder is
    // removed.
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<ReportDesignDocument> document;
};

// Checks each shipped template twice: written and parsed again, it must show no difference; opened
// and saved unchanged, its bytes must equal the shipped file.
TEST(ReportTemplateFile, EveryShippedTemplateSurvivesWriteAndParseAndIsSavedUnchanged)
{
    const QStringList files = QDir(programTemplates()).entryList({QStringLiteral("*.frf")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = programTemplates() + QLatin1Char('/') + name;
        Result<ReportTemplate> first = loadReportTemplate(path);
        ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
        const QString written = writeReportTemplate(*first);
        Result<ReportTemplate> second = parseReportTemplate(written, name);
        ASSERT_TRUE(second.ok()) << second.error().message.toStdString();
        // reportTemplateDifference describes what differs, and an empty string means the two
        // templates match.
        EXPECT_EQ(reportTemplateDifference(*first, *second).toStdString(), "");
        // Opened in the designer and saved without a change, the file comes back byte for byte.
        OpenTemplate open(name);
        ASSERT_TRUE(open.document);
        // The copy goes into the same temporary folder, so nothing outside it is written.
        ASSERT_TRUE(open.document->saveAs(open.dir.filePath(QStringLiteral("copy.frf"))).ok());
        EXPECT_EQ(readAll(open.dir.filePath(QStringLiteral("copy.frf"))), readAll(path));
    }
}

TEST(ReportTemplateFile, WriterGivesBackATemplateWrittenItsWay)
{
    // Every key the writer knows, in its order, comments included: the writer reproduces the text exactly.
    const QString text =
        QStringLiteral("# 列表\n[page]\npaper = A4\norientation = landscape\nmargins = 15, 12, 15, 12\n"
                       "font = Noto Sans CJK SC\nfontsize = 9\n\n# 标题\n[band Title]\nheight = 25\n"
                       "[memo]\nrect = 0, 0, 267, 10\ntext = [report_set_ado.\"公司名\"]\\n第二行\n"
                       "font = Noto Serif CJK SC\nfontsize = 16\nstyle = bold italic\n"
                       "align = center middle\nframe = left bottom\nlinewidth = 0.5\nwrap = no\n\n"
                       "[band ColumnHeader]\nheight = 7\n[fields]\nrect = 0, 0, 267, 7\n"
                       "dataset = list\nshow = names\nwidths = 30, 20.5\nalign = left top\n"
                       "frame = all\n[line]\nrect = 0, 7, 267, 0\nlinewidth = 0.3\n");
    // The text holds every key the writer emits, in its order and with its spacing, so parsing
    // then writing must give back exactly the same characters.
    Result<ReportTemplate> t = parseReportTemplate(text, QStringLiteral("t.frf"));
    ASSERT_TRUE(t.ok()) << t.error().message.toStdString();
    EXPECT_EQ(writeReportTemplate(*t), text);
}

// A "#" or ";" line is attached to the section that follows it, and lines after the last section
// go to endComments; the round trip must keep each one in place.
TEST(ReportTemplateFile, CommentsStayWithTheirSections)
{
    const QString text = QStringLiteral("# head\n[page]\npaper = A5\n# before band\n[band Title]\nheight = 9\n"
                                        "; before memo\n[memo]\nrect = 0, 0, 10, 5\ntext = x\n# tail\n");
    Result<ReportTemplate> t = parseReportTemplate(text, QStringLiteral("t.frf"));
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t->comments, QStringList{QStringLiteral("# head")});
    EXPECT_EQ(t->bands[0].comments, QStringList{QStringLiteral("# before band")});
    EXPECT_EQ(t->bands[0].objects[0].comments, QStringList{QStringLiteral("; before memo")});
    EXPECT_EQ(t->endComments, QStringList{QStringLiteral("# tail")});
    Result<ReportTemplate> again = parseReportTemplate(writeReportTemplate(*t), QStringLiteral("t.frf"));
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(sameReportTemplate(*t, *again));
}

TEST(ReportDesignDocument, BrokenOrMissingTemplateGivesTheOpenErrorAndNoDocument)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.frf"));
    ASSERT_TRUE(writeFileAtomically(broken, QByteArray("[page]\npaper = A4\n[band Title]\nheight = x\n")).ok());
    Result<std::unique_ptr<ReportDesignDocument>> opened = ReportDesignDocument::open(broken);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, QStringLiteral("报表模板错误 broken.frf 第4行: 高度应为一个数"));
    // For a missing file only the fixed start of the message is checked, since the message then
    // carries the path.
    Result<std::unique_ptr<ReportDesignDocument>> missing = ReportDesignDocument::open(dir.filePath("none.frf"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().message.startsWith(QStringLiteral("报表模板文件不存在")));
}

// edit runs inside doc.change, and done checks the edited template; both get the OpenTemplate so
// they can look bands up by kind.
struct EditCase {
    const char *name;
    std::function<void(ReportTemplate &, const OpenTemplate &)> edit;
    std::function<bool(const ReportTemplate &, const OpenTemplate &)> done;
};

// A fresh copy per case keeps the cases apart. Each edit must mark the document modified and pass
// its check; undo must then restore the template exactly and clear the modified flag, and redo
// must bring the edited template back.
TEST(ReportDesignDocument, EveryEditUndoesAndRedoesToTheSameTemplate)
{
    const EditCase cases[] = {
        {"move",
         [](ReportTemplate &t, const OpenTemplate &) {
             // Objects 1 and 2 of band 0 move by (3, 1.5); done expects (3, 11.5) and (3, 19.5),
             // so they began at (0, 10) and (0, 18).
             moveObjects(t, {{0, 1}, {0, 2}}, QPointF(3, 1.5));
         },
         [](const ReportTemplate &t, const OpenTemplate &) {
             return t.bands[0].objects[1].rect.topLeft() == QPointF(3, 11.5) &&
                    t.bands[0].objects[2].rect.topLeft() == QPointF(3, 19.5);
         }},
        {"resize",
         [](ReportTemplate &t, const OpenTemplate &) {
             setObjectRect(t, {0, 0}, QRectF(5, 0, 100, 12));
         },
         [](const ReportTemplate &t, const OpenTemplate &) {
             return t.bands[0].objects[0].rect == QRectF(5, 0, 100, 12);
         }},
        {"band height", [](ReportTemplate &t, const OpenTemplate &) { setBandHeight(t, 0, 31); },
         [](const ReportTemplate &t, const OpenTemplate &) { return t.bands[0].height == 31; }},
        {"property",
         [](ReportTemplate &t, const OpenTemplate &) {
             ReportObject &o = t.bands[0].objects[0];
             o.font.size = 20;
             o.font.italic = true;
             o.frame = FrameBottom;
             (void)setMemoText(o, QStringLiteral("合计: [NTOC(123)]"));
         },
         [](const ReportTemplate &t, const OpenTemplate &) {
             const ReportObject &o = t.bands[0].objects[0];
             return o.font.size == 20 && o.font.italic && o.frame == FrameBottom && o.parts.size() == 2;
         }},
        {"add band", [](ReportTemplate &t, const OpenTemplate &) { addBand(t, ReportBandKind::GroupHeader); },
         [](const ReportTemplate &t, const OpenTemplate &) {
             // Six bands after the addition means the shipped template has five, and the group
             // header is expected at index 2.
             return t.bands.size() == 6 && t.bands[2].kind == ReportBandKind::GroupHeader;
         }},
        {"remove band",
         [](ReportTemplate &t, const OpenTemplate &o) { removeBand(t, o.band(ReportBandKind::Summary)); },
         [](const ReportTemplate &t, const OpenTemplate &) { return !t.firstBand(ReportBandKind::Summary); }},
        {"add object",
         [](ReportTemplate &t, const OpenTemplate &) {
             // Band 0 holds four objects, so the new rectangle is expected at index 4.
             addObjects(t, 0, {newObject(t, ReportObject::Kind::Rect, QRectF(1, 1, 20, 10))});
         },
         [](const ReportTemplate &t, const OpenTemplate &) {
             return t.bands[0].objects.size() == 5 && t.bands[0].objects[4].kind == ReportObject::Kind::Rect;
         }},
        {"remove objects",
         [](ReportTemplate &t, const OpenTemplate &) {
             // The indices are given out of order; afterwards two objects remain, and the former
             // object 1, [ReportTitle], is first.
             removeObjects(t, {{0, 3}, {0, 0}});
         },
         [](const ReportTemplate &t, const OpenTemplate &) {
             return t.bands[0].objects.size() == 2 && t.bands[0].objects[0].text == QStringLiteral("[ReportTitle]");
         }},
        {"align right",
         [](ReportTemplate &t, const OpenTemplate &) {
             // Object 3 is listed first; the check is that object 2's right edge ends at 180.
             alignObjects(t, {{0, 3}, {0, 2}}, AlignEdge::Right);
         },
         [](const ReportTemplate &t, const OpenTemplate &) { return t.bands[0].objects[2].rect.right() == 180; }},
        {"same width",
         [](ReportTemplate &t, const OpenTemplate &) {
             // The case checks that object 1 comes out 50 wide while keeping its height of 7.
             makeSameSize(t, {{0, 3}, {0, 1}}, true, false);
         },
         [](const ReportTemplate &t, const OpenTemplate &) {
             return t.bands[0].objects[1].rect.size() == QSizeF(50, 7);
         }},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        OpenTemplate open;
        ReportDesignDocument &doc = *open.document;
        // Copied before the edit, so undo can be compared with the untouched template.
        const ReportTemplate before = doc.reportTemplate();
        doc.change(QString::fromUtf8(c.name), [&](ReportTemplate &t) { c.edit(t, open); });
        ASSERT_TRUE(doc.isModified());
        EXPECT_TRUE(c.done(doc.reportTemplate(), open));
        const ReportTemplate after = doc.reportTemplate();
        doc.undoStack().undo();
        EXPECT_EQ(reportTemplateDifference(doc.reportTemplate(), before).toStdString(), "");
        EXPECT_FALSE(doc.isModified());
        doc.undoStack().redo();
        EXPECT_EQ(reportTemplateDifference(doc.reportTemplate(), after).toStdString(), "");
    }
}

// An edit that changes nothing adds no undo step. Three moves sharing merge id 7 collapse into one
// step, and a move past the band's corner is held at (0, 0).
TEST(ReportDesignDocument, NudgesMergeAndEditsThatChangeNothingAreNotSteps)
{
    OpenTemplate open;
    ReportDesignDocument &doc = *open.document;
    doc.change(QStringLiteral("无"), [](ReportTemplate &) {});
    EXPECT_EQ(doc.undoStack().count(), 0);
    for (int i = 0; i < 3; ++i)
        doc.change(
            QStringLiteral("移动"),
            [](ReportTemplate &t) {
                moveObjects(t, {{0, 0}}, QPointF(1, 0));
            },
            7);
    EXPECT_EQ(doc.undoStack().count(), 1);
    // Three moves of 1 give x = 3, so object 0 began at x = 0.
    EXPECT_EQ(doc.reportTemplate().bands[0].objects[0].rect.x(), 3);
    // Nothing moves above or left of its band's corner.
    doc.change(QStringLiteral("移动"), [](ReportTemplate &t) { moveObjects(t, {{0, 0}}, QPointF(-50, -50)); });
    EXPECT_EQ(doc.reportTemplate().bands[0].objects[0].rect.topLeft(), QPointF(0, 0));
}

TEST(ReportDesignDocument, BandsGoWhereTheEnginePrintsThemAndOnlyGroupsRepeat)
{
    OpenTemplate open;
    ReportTemplate t = open.document->reportTemplate();
    // The template already has a Title band, and only group bands may repeat, so -1 is returned.
    EXPECT_EQ(addBand(t, ReportBandKind::Title), -1);
    const int header = addBand(t, ReportBandKind::PageHeader);
    EXPECT_EQ(header, 1);
    const int g1 = addBand(t, ReportBandKind::GroupHeader);
    const int g2 = addBand(t, ReportBandKind::GroupHeader);
    // Both group headers sit directly before the master data band.
    EXPECT_EQ(t.bands[size_t(g2 + 1)].kind, ReportBandKind::MasterData);
    ASSERT_TRUE(setGroupCondition(t.bands[size_t(g1)], QStringLiteral("list.\"a\"")).ok());
    // Moving g1 down one place swaps it with g2, so the condition set on g1 is then found at index
    // g2.
    EXPECT_TRUE(moveBand(t, g1, +1));
    EXPECT_EQ(t.bands[size_t(g2)].condition, QStringLiteral("list.\"a\""));
    EXPECT_FALSE(moveBand(t, g2, +1)); // a group header never passes the master band

    // A footer needs a header to close; removing a header takes its footer along.
    const int f1 = addBand(t, ReportBandKind::GroupFooter);
    const int f2 = addBand(t, ReportBandKind::GroupFooter);
    ASSERT_GT(f2, f1);
    // Two group headers allow two footers, so a third is refused.
    EXPECT_EQ(addBand(t, ReportBandKind::GroupFooter), -1);
    t.bands[size_t(f1)].height = 11;
    // After the move, index g1 holds the header without a condition. Removing it must also remove
    // the footer whose height was set to 11; the remaining template must still parse.
    removeBand(t, g1);
    ASSERT_TRUE(parseReportTemplate(writeReportTemplate(t), QStringLiteral("t.frf")).ok());
    int footers = 0;
    for (const ReportBand &b : t.bands)
        if (b.kind == ReportBandKind::GroupFooter) {
            ++footers;
            EXPECT_NE(b.height, 11);
        }
    EXPECT_EQ(footers, 1);
}

// A band's height follows its lowest object: after a 3 mm move down it reads 9, and undoing both
// steps brings back the 6 it opened with.
TEST(ReportDesignDocument, BandsGrowToHoldTheirObjects)
{
    OpenTemplate open;
    ReportDesignDocument &doc = *open.document;
    const int master = open.band(ReportBandKind::MasterData);
    doc.change(QStringLiteral("移动"), [&](ReportTemplate &t) { moveObjects(t, {{master, 0}}, QPointF(0, 3)); });
    EXPECT_EQ(doc.reportTemplate().bands[size_t(master)].height, 9);
    doc.change(QStringLiteral("高度"), [&](ReportTemplate &t) { setBandHeight(t, master, 2); });
    // A requested height of 2 is raised back to 9, the lowest object's bottom.
    EXPECT_EQ(doc.reportTemplate().bands[size_t(master)].height, 9); // never above its lowest object
    // Two undos: the first takes back the height step, the second the move.
    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(doc.reportTemplate().bands[size_t(master)].height, 6);
}

TEST(ReportDesignDocument, DroppedFieldPrintsItsValueUnderItsName)
{
    OpenTemplate open;
    ReportDesignDocument &doc = *open.document;
    const int master = open.band(ReportBandKind::MasterData);
    doc.change(QStringLiteral("拖入字段"), [&](ReportTemplate &t) {
        // Dropping field 电话 at x = 40 adds a memo printing list."电话" to the master band and a
        // caption with the field's name to the column header.
        dropField(t, master, QPointF(40, 0), QStringLiteral("list"), QStringLiteral("电话"));
    });
    const ReportTemplate &t = doc.reportTemplate();
    EXPECT_EQ(t.bands[size_t(master)].objects.back().text, QStringLiteral("[list.\"电话\"]"));
    EXPECT_EQ(t.firstBand(ReportBandKind::ColumnHeader)->objects.back().text, QStringLiteral("电话"));

    ReportDesignBinding binding;
    // The binding supplies both data sets by name, each with one row, plus the ReportTitle
    // variable. The phone number can then appear in the template's fields block and in the dropped
    // memo.
    binding.dataSets << ReportDataSet(QStringLiteral("list"), {QStringLiteral("名称"), QStringLiteral("电话")},
                                      {{QStringLiteral("甲"), QStringLiteral("555-1234")}})
                     << ReportDataSet(QStringLiteral("report_set_ado"),
                                      {QStringLiteral("公司名"), QStringLiteral("销售电话"), QStringLiteral("传真"),
                                       QStringLiteral("地址")},
                                      {{"店", "", "", ""}});
    binding.functions.variables.insert(QStringLiteral("ReportTitle"), QStringLiteral("名单"));
    Result<ReportDocument> printed = binding.report(t, QStringLiteral("名单")).prepare();
    ASSERT_TRUE(printed.ok()) << printed.error().message.toStdString();
    // texts(0) gives the texts on the first printed page.
    EXPECT_GE(printed->texts(0).count(QStringLiteral("555-1234")), 2); // the fields block and the new memo
}

TEST(ReportDesignDocument, FaultyExpressionIsKeptAndBlocksSaving)
{
    OpenTemplate open;
    ReportDesignDocument &doc = *open.document;
    const QByteArray old = readAll(open.file);
    // Starts as success and is overwritten inside the edit, so the test can see setMemoText's
    // answer.
    Result<void> set = Result<void>();
    // The faulty text is still stored in the object. The document lists it under problems, and
    // save refuses while the problem remains.
    doc.change(QStringLiteral("文字"), [&](ReportTemplate &t) { set = setMemoText(t.bands[0].objects[0], "[SUM(]"); });
    EXPECT_FALSE(set.ok());
    EXPECT_EQ(doc.reportTemplate().bands[0].objects[0].text, QStringLiteral("[SUM(]"));
    ASSERT_EQ(doc.problems().size(), 1);
    EXPECT_TRUE(doc.problems()[0].startsWith(QStringLiteral("报表标题 (第1个区域) 第1个对象")));
    Result<void> saved = doc.save();
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().message.contains(QStringLiteral("无法识别的表达式")));
    // The refused save leaves the file's bytes as they were and the document still modified.
    EXPECT_EQ(readAll(open.file), old);
    EXPECT_TRUE(doc.isModified());
}

TEST(ReportDesignDocument, SavesWhatChangedAndGivesBackAnUnchangedFileAsItWas)
{
    OpenTemplate open;
    ReportDesignDocument &doc = *open.document;
    // A hand-written file with its own spacing is written back byte for byte while nothing changed.
    const QByteArray handWritten("# 手写\r\n[page]\r\npaper=A5\r\n\r\n[band Title]\r\nheight = 9\r\n");
    const QString hand = open.dir.filePath(QStringLiteral("hand.frf"));
    ASSERT_TRUE(writeFileAtomically(hand, handWritten).ok());
    Result<std::unique_ptr<ReportDesignDocument>> handDoc = ReportDesignDocument::open(hand);
    ASSERT_TRUE(handDoc.ok());
    ASSERT_TRUE((*handDoc)->save().ok());
    EXPECT_EQ(readAll(hand), handWritten);

    doc.change(QStringLiteral("高度"), [](ReportTemplate &t) { setBandHeight(t, 0, 30); });
    ASSERT_TRUE(doc.save().ok());
    EXPECT_FALSE(doc.isModified());
    // After a real change the file is written in the writer's form; reading it back must match the
    // document, new height included.
    Result<ReportTemplate> reread = loadReportTemplate(open.file);
    ASSERT_TRUE(reread.ok());
    EXPECT_TRUE(sameReportTemplate(*reread, doc.reportTemplate()));
    EXPECT_EQ(reread->bands[0].height, 30);
}

TEST(ReportDesignDocument, FailedSaveLeavesTheOldFileAndTheChanges)
{
    OpenTemplate open;
    const QByteArray old = readAll(open.file);
    // A write that breaks off halfway through.
    Result<void> broken = writeFileAtomically(open.file, [](QIODevice &device) {
        device.write("[page]\npaper = A");
        return false;
    });
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().message, QStringLiteral("文件无法保存: %1").arg(open.file));
    EXPECT_EQ(readAll(open.file), old);
    // Only the template copy is left in the folder.
    EXPECT_EQ(QDir(open.dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left behind

    ReportDesignDocument &doc = *open.document;
    doc.change(QStringLiteral("高度"), [](ReportTemplate &t) { setBandHeight(t, 0, 30); });
    const QString unwritable = open.dir.filePath(QStringLiteral("no-such-folder/x.frf"));
    // The folder does not exist, so saveAs fails. The document keeps its old file name, its change
    // and its modified flag.
    Result<void> saved = doc.saveAs(unwritable);
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().message.contains(unwritable));
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.fileName(), open.file);
    EXPECT_EQ(doc.reportTemplate().bands[0].height, 30);
}

} // namespace

namespace {

// Splitting a fields block into one memo per column must not change what is printed; the check
// compares the first page's texts before and after.
TEST(ReportDesignDocument, SplitFieldsBlocksPrintTheSameColumnsAsSeparateMemos)
{
    OpenTemplate open;
    ReportDesignBinding binding;
    binding.dataSets << ReportDataSet(QStringLiteral("list"), {QStringLiteral("品名"), QStringLiteral("金额")},
                                      {{QStringLiteral("苹果"), 12.5}, {QStringLiteral("梨"), 7.5}})
                     << ReportDataSet(QStringLiteral("report_set_ado"),
                                      {QStringLiteral("公司名"), QStringLiteral("销售电话"), QStringLiteral("传真"),
                                       QStringLiteral("地址")},
                                      {{QStringLiteral("店"), QString(), QString(), QString()}});
    binding.functions.variables.insert(QStringLiteral("ReportTitle"), QStringLiteral("货单"));
    // Gives the first page's texts, or an empty list when preparing fails; the failure is already
    // recorded by EXPECT_TRUE.
    const auto printed = [&](const ReportTemplate &t) {
        Result<ReportDocument> d = binding.report(t, QStringLiteral("货单")).prepare();
        EXPECT_TRUE(d.ok()) << (d ? "" : d.error().message.toStdString());
        return d ? d->texts(0) : QStringList();
    };
    const QStringList before = printed(open.document->reportTemplate());
    ReportDesignDocument &doc = *open.document;
    doc.change(QStringLiteral("拆分"), [&](ReportTemplate &t) {
        // The columns come from the binding's list data set, so the split uses the same fields and
        // widths the block printed.
        splitFields(t, QString(), QStringLiteral("list"), binding.fieldColumns(binding.dataSets[0]));
    });
    const ReportTemplate &t = doc.reportTemplate();
    const ReportBand &master = t.bands[size_t(open.band(ReportBandKind::MasterData))];
    ASSERT_EQ(master.objects.size(), 2u);
    EXPECT_EQ(master.objects[1].text, QStringLiteral("[list.\"金额\"]"));
    // The two columns share a width of 180: 金额 starts at 90 and is 90 wide.
    EXPECT_EQ(master.objects[1].rect, QRectF(90, 0, 90, 6));
    EXPECT_EQ(master.objects[1].alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The split also adds a SUM of 金额 to the summary band.
    EXPECT_EQ(t.firstBand(ReportBandKind::Summary)->objects[1].text, QStringLiteral("[SUM(list.\"金额\")]"));
    EXPECT_EQ(printed(t), before);
}

} // namespace

TEST(ReportDesignDocument, ATextKeepsItsBlanksAndObjectsPastThePrintableWidthAreNamed)
{
    OpenTemplate open;
    ASSERT_TRUE(open.document);
    ReportDesignDocument &d = *open.document;
    const int master = open.band(ReportBandKind::MasterData);
    ASSERT_GE(master, 0);
    // a text with blanks at both ends, saved, read back and saved again after a change elsewhere
    d.change(QStringLiteral("文本"), [](ReportTemplate &t) {
        ReportObject memo;
        memo.rect = QRectF(0, 0, 40, 5);
        memo.text = QStringLiteral(" 电话: ");
        // value() is taken directly because this text has no expression that could fail to parse.
        memo.parts = parseReportText(memo.text).value();
        t.bands[0].objects.push_back(memo);
    });
    ASSERT_TRUE(d.save().ok());
    Result<std::unique_ptr<ReportDesignDocument>> again = ReportDesignDocument::open(open.file);
    ASSERT_TRUE(again.ok());
    (*again)->change(QStringLiteral("移动"), [](ReportTemplate &t) { t.bands[0].objects[0].rect.moveLeft(1); });
    ASSERT_TRUE((*again)->save().ok());
    Result<ReportTemplate> reread = loadReportTemplate(open.file);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(reread->bands[0].objects.back().text, QStringLiteral(" 电话: "));

    // nothing past the edge in the shipped template; a field that runs 22 mm past it is named with both widths
    EXPECT_TRUE(d.objectsOffPage().isEmpty()) << d.objectsOffPage().join('\n').toStdString();
    const double width = d.printableWidth();
    d.change(QStringLiteral("移动"), [&](ReportTemplate &t) {
        QRectF &r = t.bands[size_t(master)].objects[0].rect;
        // Puts the right edge at width + 22; for example, with a printable width of 180 and a
        // field 90 wide, the left edge lands at 112 and the right edge at 202.
        r.moveLeft(width + 22 - r.width());
    });
    const QStringList off = d.objectsOffPage();
    ASSERT_EQ(off.size(), 1);
    // Both numbers are formatted with one decimal, for example 202.0 and 180.0.
    EXPECT_TRUE(off.first().contains(QString::number(width + 22, 'f', 1))) << off.first().toStdString();
    EXPECT_TRUE(off.first().contains(QString::number(width, 'f', 1))) << off.first().toStdString();
}
