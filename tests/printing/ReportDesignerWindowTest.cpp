/*
 * Exercises the report designer window end to end over a temporary program folder that holds a
 * writable copy of the shipped list template. The fixture points the program folder at that
 * directory and copies the template in. When each test ends, it deletes any designer windows still
 * open and restores the folder. Each test opens a designer with two data sets plus a variable and
 * a function, then drives it through widgets and actions found by object name and through
 * synthetic mouse, key and drag events. It then checks the template model, the undo stack, the
 * window-modified flag, the prompts recorded by ScriptedPrompts and the bytes on disk. Closing a
 * modified designer asks whether to save, so tests that leave changes queue a "no" answer before
 * calling close.
 */
#include "foundation/logic/accountsets/AccountSetState.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportRenderer.h"
#include "printing/logic/designer/ReportDesignDocument.h"
#include "printing/windows/ReportDialogs.h"
#include "printing/windows/ReportPreview.h"
#include "printing/windows/ShowReportFile.h"
#include "printing/windows/designer/DesignSurface.h"
#include "printing/windows/designer/OpenReportDesigner.h"
#include "printing/windows/designer/ReportDesigner.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The exact text the designer must show as its first prompt on opening, both when the template
// loads and when it fails to. Tests compare it with prompts.shown.value(0).
const QString kBackupAdvice =
    QStringLiteral("建议您在设计报表前先备份一份报表文件!\n"
                   "备份方法:将本软件安装目录-qmfrf文件夹下面扩展名为[.frf]文件 复制一份起来即可!");

class ReportDesignerWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Kept so TearDown can put the global folder back; without this, later tests in the same
        // process would look for templates in a deleted temporary directory.
        m_savedFolder = ProgramFolder();
        // The trailing slash makes a relative name such as the qmfrf path in the first test
        // resolve to the copy in the temporary folder, which is the file that test later reloads.
        setProgramFolder(m_dir.path() + QLatin1Char('/'));
        QDir(m_dir.path()).mkpath(QStringLiteral("qmfrf"));
        const QString shipped = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() +
                                QStringLiteral("/../../apps/program/qmfrf/通用列表.frf");
        // A fatal assertion in SetUp stops the test body from running, so no test starts without a
        // template.
        ASSERT_TRUE(QFile::copy(shipped, templateFile()));
        // Owner read and write are set so the save tests can overwrite the copy, even when the
        // source file in the repository is read-only.
        QFile::setPermissions(templateFile(), QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        // Designers are gathered first and held by QPointer. If deleting one also destroys
        // another, that pointer reads null and deleting null does nothing, so no window is deleted
        // twice.
        QList<QPointer<ReportDesigner>> designers;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<ReportDesigner *>(w)) designers << d;
        for (const QPointer<ReportDesigner> &d : designers)
            delete d.data();
        setProgramFolder(m_savedFolder);
    }
    // Absolute path of the working copy. The tests open, save and re-read this file.
    QString templateFile() const { return m_dir.filePath(QStringLiteral("qmfrf/通用列表.frf")); }

    // Two data sets. "list" has three columns and two rows, and its first row carries the phone
    // value the first test counts after printing. "report_set_ado" has the company header columns
    // and one row whose last two values are null strings. The order matters because the designer's
    // field list is expected to show "list" first.
    static QList<ReportDataSet> rows()
    {
        return {ReportDataSet(QStringLiteral("list"),
                              {QStringLiteral("名称"), QStringLiteral("联系人"), QStringLiteral("电话")},
                              {{QStringLiteral("东方商行"), QStringLiteral("李明"), QStringLiteral("0571-8888")},
                               {QStringLiteral("西城超市"), QStringLiteral("王红"), QStringLiteral("0571-9999")}}),
                ReportDataSet(QStringLiteral("report_set_ado"),
                              {QStringLiteral("公司名"), QStringLiteral("销售电话"), QStringLiteral("传真"),
                               QStringLiteral("地址")},
                              {{QStringLiteral("示范商店"), QStringLiteral("123"), QString(), QString()}})};
    }
    // One variable and one function. The function ignores its arguments and always returns the
    // same text, enough for templates that call it to prepare.
    static ReportFunctions functions()
    {
        ReportFunctions f;
        f.variables.insert(QStringLiteral("ReportTitle"), QStringLiteral("客户名单"));
        f.functions.insert(QStringLiteral("NtoC"),
                           [](const QVariantList &) { return QVariant(QStringLiteral("壹元")); });
        return f;
    }
    // Scans the bands in order and returns the index of the first MasterData band, or -1 when
    // there is none. Callers use the result as an index without checking for -1.
    static int masterBand(ReportDesigner &d)
    {
        const auto &bands = d.document().reportTemplate().bands;
        for (size_t i = 0; i < bands.size(); ++i)
            if (bands[i].kind == ReportBandKind::MasterData) return int(i);
        return -1;
    }

    QTemporaryDir m_dir;
    QString m_savedFolder;
};

// Drags a column out of the field list and drops it at a point of a band, as the mouse would.
void dragField(ReportDesigner &designer, const QString &column, int band, QPointF inBand)
{
    // An ASSERT in this void helper only returns from the helper; the calling test goes on and
    // fails at its own checks on the dropped object.
    auto *fields = designer.findChild<QTreeWidget *>(QStringLiteral("fieldList"));
    ASSERT_NE(fields, nullptr);
    // MatchRecursive searches the column items under each data-set item. Only the first match is
    // used, so a column name present in two sets is taken from the set listed first.
    const QList<QTreeWidgetItem *> found = fields->findItems(column, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    // The index of the parent data-set row comes first, because the column's index is a child of
    // it. found[0] must have a parent, so the name must be a column, not a set.
    const QModelIndex index = fields->model()->index(fields->indexOfTopLevelItem(found[0]->parent()), 0);
    // The MIME data comes from the tree's own model, so the drop carries what a real drag from the
    // list would carry. unique_ptr frees it once both events have been sent.
    std::unique_ptr<QMimeData> mime(
        fields->model()->mimeData({fields->model()->index(found[0]->parent()->indexOfChild(found[0]), 0, index)}));
    ASSERT_NE(mime, nullptr);
    DesignSurface &surface = designer.surface();
    // scenePoint turns a millimetre point inside a band into scene coordinates, and mapFromScene
    // turns that into viewport pixels, where events arrive.
    const QPoint at = surface.mapFromScene(surface.scenePoint(band, inBand));
    // A drag-enter comes before the drop, in the order a real drag produces them.
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface.viewport(), &drop);
    // Lets the designer's queued updates run before the caller inspects the model and selection.
    QApplication::processEvents();
}

TEST_F(ReportDesignerWindow, DroppedFieldWithNewFontIsSavedAndPrints)
{
    ScriptedPrompts prompts;
    // Opened by a relative path with a backslash separator. The test still expects the working
    // copy in the temporary folder to receive the save.
    ReportDesigner *designer = openReportDesigner(nullptr, QStringLiteral("qmfrf\\通用列表.frf"), rows(), functions());
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(prompts.shown.value(0), kBackupAdvice);
    designer->resize(1280, 800);
    QApplication::processEvents();

    const int master = masterBand(*designer);
    dragField(*designer, QStringLiteral("电话"), master, QPointF(120, 1));
    // The lambda returns the object by value and rereads it on each call, so each check sees the
    // template as it is after the latest edit.
    const auto dropped = [&] { return designer->document().reportTemplate().bands[size_t(master)].objects.back(); };
    ASSERT_EQ(dropped().text, QStringLiteral("[list.\"电话\"]"));
    EXPECT_EQ(dropped().rect.topLeft(), QPointF(120, 1)); // snapped to the millimetre grid
    EXPECT_TRUE(designer->isWindowModified());

    // The font widgets act on the current selection, so the drop must leave exactly the new object
    // selected.
    ASSERT_EQ(designer->surface().selection().size(), 1);
    designer->findChild<QDoubleSpinBox *>(QStringLiteral("fontSize"))->setValue(14);
    designer->findChild<QCheckBox *>(QStringLiteral("fontBold"))->setChecked(true);
    EXPECT_EQ(dropped().font.size, 14);
    EXPECT_TRUE(dropped().font.bold);

    designer->findChild<QAction *>(QStringLiteral("saveTemplate"))->trigger();
    // A successful save clears the modified flag.
    EXPECT_FALSE(designer->isWindowModified());
    QApplication::processEvents();
    keepPicture(designer, QStringLiteral("report-designer"));

    // A fresh Report loads the file from disk, so the checks prove the edit was written rather
    // than only held in the designer. The data sets and title variable have to be added again by
    // hand.
    Report saved;
    ASSERT_TRUE(saved.loadFromFile(templateFile()).ok());
    for (const ReportDataSet &set : rows())
        saved.addDataSet(set);
    saved.setVariable(QStringLiteral("ReportTitle"), QStringLiteral("客户名单"));
    Result<ReportDocument> printed = saved.prepare();
    ASSERT_TRUE(printed.ok()) << printed.error().message.toStdString();
    const QStringList texts = printed->texts(0);
    EXPECT_EQ(texts.count(QStringLiteral("0571-8888")), 2); // the fields block's column and the new memo
    EXPECT_TRUE(texts.contains(QStringLiteral("电话")));
    keepPicture(renderReportPage(*printed, 0, 100), QStringLiteral("report-designer-print"));
    designer->close();
}

TEST_F(ReportDesignerWindow, BrokenTemplateShowsTheOpenErrorAndNoDesigner)
{
    QFile broken(m_dir.filePath(QStringLiteral("qmfrf/broken.frf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[page]\npaper = A4\n\n[band Title]\nheight = 10\n[memo]\nrect = 0, 0, 1\n");
    broken.close();
    ScriptedPrompts prompts;
    // The backup advice is still shown first; the parse error is the last prompt, and no window is
    // returned.
    EXPECT_EQ(openReportDesigner(nullptr, QStringLiteral("qmfrf/broken.frf"), rows(), functions()), nullptr);
    EXPECT_EQ(prompts.shown.value(0), kBackupAdvice);
    EXPECT_EQ(prompts.last(), QStringLiteral("报表模板错误 broken.frf 第7行: rect 应为四个非负数 (x, y, 宽, 高)"));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<ReportDesigner *>(w), nullptr);
}

TEST_F(ReportDesignerWindow, FailedSaveKeepsTheChangesAndClosingAsksFirst)
{
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
    ReportDesigner *designer = openReportDesigner(nullptr, templateFile(), rows(), functions());
    ASSERT_NE(designer, nullptr);
    // Snapshot of the file before any edit, compared with its bytes after the designer closes
    // without saving.
    const QByteArray before = [&] {
        QFile f(templateFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    DesignSurface &surface = designer->surface();
    // Object 0 of band 0 is selected so the arrow keys act on it; after the two presses its x is
    // 2.
    surface.setSelection({{0, 0}});
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&surface, &right);
    QApplication::sendEvent(&surface, &right);
    EXPECT_EQ(designer->document().reportTemplate().bands[0].objects[0].rect.x(), 2);
    EXPECT_EQ(designer->document().undoStack().count(), 1); // nudges undo as one step

    // The folder in this path does not exist, so writing fails. ScriptedFileDialogs hands it back
    // as the save-as answer.
    const QString unwritable = m_dir.filePath(QStringLiteral("no-folder/copy.frf"));
    files.answers << unwritable;
    designer->findChild<QAction *>(QStringLiteral("saveTemplateAs"))->trigger();
    // The failure prompt names the path, and the window stays modified because nothing was saved.
    EXPECT_TRUE(prompts.last().contains(unwritable)) << prompts.last().toStdString();
    EXPECT_TRUE(designer->isWindowModified());

    prompts.answers << false; // do not save
    // After the "no" answer, close still goes ahead and returns true.
    EXPECT_TRUE(designer->close());
    EXPECT_EQ(prompts.questions.value(0), QStringLiteral("报表格式已修改, 是否保存?"));
    QFile f(templateFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(ReportDesignerWindow, PreviewOfAListOpensItsTemplateInTheDesigner)
{
    ScriptedPrompts prompts;
    Report report;
    report.setTitle(QStringLiteral("客户名单"));
    for (const ReportDataSet &set : rows())
        report.addDataSet(set);
    // The preview is opened from a relative template name, and the next line gives it the absolute
    // path of the working copy to edit.
    ReportPreview *preview = ShowReportFile(report, QStringLiteral("qmfrf/通用列表.frf"));
    ASSERT_NE(preview, nullptr);
    preview->setTemplateFile(templateFile()); // as the generic list print offers its template
    preview->findChild<QAction *>(QStringLiteral("designReport"))->trigger();
    // The designer is created as a child of the preview, so findChild reaches it and deleting it
    // later leaves the preview alive.
    ReportDesigner *designer = preview->findChild<ReportDesigner *>();
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->document().fileName(), templateFile());
    auto *fields = designer->findChild<QTreeWidget *>(QStringLiteral("fieldList"));
    EXPECT_EQ(fields->topLevelItem(0)->text(0), QStringLiteral("list")); // the master set first

    // A new memo saved in the designer shows in the preview once the designer closes.
    designer->document().change(QStringLiteral("文字"), [](ReportTemplate &t) {
        // A memo 40 mm by 6 mm at the band's top-left, given text and added to band 0, all inside
        // one named change.
        ReportObject memo = reportdesign::newObject(t, ReportObject::Kind::Memo, QRectF(0, 0, 40, 6));
        (void)reportdesign::setMemoText(memo, QStringLiteral("新加的一行字"));
        reportdesign::addObjects(t, 0, {memo});
    });
    // Saving writes the working copy. Deleting the designer is what prompts the preview to show
    // the re-prepared document checked next.
    ASSERT_TRUE(designer->save());
    delete designer;
    EXPECT_TRUE(preview->document().texts(0).contains(QStringLiteral("新加的一行字")));
    delete preview;
}

TEST_F(ReportDesignerWindow, MouseMovesObjectsAndBandEdgesAndTypedExpressionsAreChecked)
{
    ScriptedPrompts prompts;
    ReportDesigner *designer = openReportDesigner(nullptr, templateFile(), rows(), functions());
    ASSERT_NE(designer, nullptr);
    designer->resize(1280, 800);
    designer->findChild<QComboBox *>(QStringLiteral("zoom"))->setCurrentIndex(3); // 100%
    QApplication::processEvents();
    DesignSurface &surface = designer->surface();
    QWidget *viewport = surface.viewport();
    // Maps a millimetre point relative to a band's top-left to viewport pixels for the QTest mouse
    // calls.
    const auto at = [&](int band, QPointF mm) { return surface.mapFromScene(surface.scenePoint(band, mm)); };
    const auto rect = [&](int b, int o) {
        return designer->document().reportTemplate().bands[size_t(b)].objects[size_t(o)].rect;
    };

    // The page-number memo of the page footer (band 4, object 1) dragged 10 mm right and into the summary band.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(4, QPointF(90, 4)));
    // One click on the memo selects it alone, as band 4, object 1.
    ASSERT_EQ(surface.selection(), (ReportObjectRefs{{4, 1}}));
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(4, QPointF(90, 4)));
    // QTest::mouseMove carries no held buttons, so the move is built by hand with LeftButton set,
    // which is what makes it a drag. The target y of -9 mm lies above band 4's top, in band 3.
    QMouseEvent move(QEvent::MouseMove, at(4, QPointF(100, -9)), viewport->mapToGlobal(at(4, QPointF(100, -9))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(4, QPointF(100, -9)));
    QApplication::processEvents();
    const ReportTemplate &moved = designer->document().reportTemplate();
    // The drop moves the memo across bands: band 4 keeps one object, and band 3 gains a second one
    // at x 10, 10 mm right of where it started.
    ASSERT_EQ(moved.bands[4].objects.size(), 1u);
    ASSERT_EQ(moved.bands[3].objects.size(), 2u);
    EXPECT_EQ(rect(3, 1).x(), 10);
    EXPECT_EQ(surface.selection(), (ReportObjectRefs{{3, 1}}));
    designer->findChild<QAction *>(QStringLiteral("undo"))->trigger();
    QApplication::processEvents();
    // One undo restores band 4's two objects, so the cross-band move is a single undo step.
    EXPECT_EQ(designer->document().reportTemplate().bands[4].objects.size(), 2u);

    // The title band's lower edge dragged from 25 mm down to 30 mm.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(0, QPointF(150, 25)));
    QMouseEvent down(QEvent::MouseMove, at(0, QPointF(150, 30)), viewport->mapToGlobal(at(0, QPointF(150, 30))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &down);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(0, QPointF(150, 30)));
    QApplication::processEvents();
    EXPECT_EQ(designer->document().reportTemplate().bands[0].height, 30);

    // A typed expression that does not parse is shown at once and stops the save.
    surface.setSelection({{0, 1}});
    auto *text = designer->findChild<QPlainTextEdit *>(QStringLiteral("memoText"));
    // The SUM call's closing parenthesis is missing, so the text does not parse. The error label
    // fills in as soon as the text changes.
    text->setPlainText(QStringLiteral("[SUM(list.\"金额\"]"));
    EXPECT_FALSE(designer->findChild<QLabel *>(QStringLiteral("expressionError"))->text().isEmpty());
    designer->findChild<QAction *>(QStringLiteral("saveTemplate"))->trigger();
    // The save is refused with a prompt naming the unrecognised expression, and the window stays
    // modified.
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("无法识别的表达式"))) << prompts.last().toStdString();
    EXPECT_TRUE(designer->isWindowModified());
    prompts.answers << false;
    designer->close();
}

TEST_F(ReportDesignerWindow, PropertyChangeOnSeveralObjectsSetsOnlyThatProperty)
{
    ScriptedPrompts prompts;
    ReportDesigner *designer = openReportDesigner(nullptr, templateFile(), rows(), functions());
    ASSERT_NE(designer, nullptr);
    // Two objects with different fonts are selected, so the test can see which properties the
    // widgets overwrite.
    designer->surface().setSelection({{0, 0}, {0, 1}}); // the bold 16 pt name and the plain 12 pt title
    designer->findChild<QCheckBox *>(QStringLiteral("fontItalic"))->setChecked(true);
    // Setting x moves both objects to x 5 and keeps their own y, width and height, as the two rect
    // checks show.
    designer->findChild<QDoubleSpinBox *>(QStringLiteral("objectX"))->setValue(5);
    const auto &title = designer->document().reportTemplate().bands[0].objects;
    EXPECT_TRUE(title[0].font.italic && title[1].font.italic);
    EXPECT_TRUE(title[0].font.bold);
    EXPECT_FALSE(title[1].font.bold);
    EXPECT_EQ(title[0].font.size, 16);
    EXPECT_EQ(title[1].font.size, 12);
    EXPECT_EQ(title[0].rect, QRectF(5, 0, 180, 10));
    EXPECT_EQ(title[1].rect, QRectF(5, 10, 180, 7));
    prompts.answers << false;
    designer->close();
}

// Page set-up answered with A5 landscape and 5 mm margins.
class A5PageSetup : public ReportDialogs {
  public:
    // Installs itself as the global dialog provider for its lifetime and removes itself when
    // destroyed, so it must outlive every designer action that opens a dialog.
    A5PageSetup() { setReportDialogs(this); }
    ~A5PageSetup() override { setReportDialogs(nullptr); }
    // PDF export and printing are answered as cancelled; only page setup gives an answer.
    QString pdfFileName(QWidget *, const QString &) override { return {}; }
    bool print(QWidget *, QPrinter &, int) override { return false; }
    bool pageSetup(QWidget *, QPrinter &printer) override
    {
        // Returns whatever setPageLayout reports, so the designer only takes the layout when the
        // printer accepted it.
        return printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                                 QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    }
};

TEST_F(ReportDesignerWindow, PageSetupCopyAndPasteUndoAsSteps)
{
    ScriptedPrompts prompts;
    A5PageSetup dialogs;
    ReportDesigner *designer = openReportDesigner(nullptr, templateFile(), rows(), functions());
    ASSERT_NE(designer, nullptr);
    // Page setup writes the dialog's answer into the template's page settings: paper A5,
    // landscape, 5 mm margins.
    designer->findChild<QAction *>(QStringLiteral("pageSetup"))->trigger();
    const ReportPageSettings page = designer->document().reportTemplate().page;
    EXPECT_EQ(page.paper, QStringLiteral("A5"));
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(page.margins, QMarginsF(5, 5, 5, 5));

    DesignSurface &surface = designer->surface();
    surface.setSelection({{0, 0}});
    // Copy then paste into band 3 appends a duplicate of the title's first object as the summary
    // band's second object, keeping its field text.
    designer->findChild<QAction *>(QStringLiteral("copyObjects"))->trigger();
    surface.setCurrentBand(3);
    designer->findChild<QAction *>(QStringLiteral("pasteObjects"))->trigger();
    const ReportBand &summary = designer->document().reportTemplate().bands[3];
    ASSERT_EQ(summary.objects.size(), 2u);
    EXPECT_EQ(summary.objects[1].text, QStringLiteral("[report_set_ado.\"公司名\"]"));
    // Copying leaves the template unchanged and adds no undo step; page setup and paste add one
    // each.
    EXPECT_EQ(designer->document().undoStack().count(), 2);
    designer->document().undoStack().undo();
    designer->document().undoStack().undo();
    // Undoing both steps brings the template back to its saved state, so the modified flag clears
    // and close asks nothing.
    EXPECT_FALSE(designer->isWindowModified());
    EXPECT_EQ(designer->document().reportTemplate().page.paper, QStringLiteral("A4"));
    designer->close();
}

} // namespace

TEST_F(ReportDesignerWindow, ThePreviewStaysAboveTheDesignerAndAnObjectPastTheEdgeIsWarnedAbout)
{
    ScriptedPrompts prompts;
    ReportDesigner *designer = openReportDesigner(nullptr, templateFile(), rows(), functions());
    ASSERT_NE(designer, nullptr);
    designer->resize(1200, 760);
    // Shown so the designer has a native window handle, which the preview's transient-parent check
    // below compares against.
    designer->show();
    // 预览 from its tool button: the preview is the designer's own window, kept above it
    QAction *previewAction = designer->findChild<QAction *>(QStringLiteral("previewReport"));
    ASSERT_NE(previewAction, nullptr);
    QWidget *previewButton = nullptr;
    // The tool button is looked up across every toolbar; if the action sits on more than one, the
    // last one found is clicked.
    for (QToolBar *b : designer->findChildren<QToolBar *>())
        if (QWidget *w = b->widgetForAction(previewAction)) previewButton = w;
    ASSERT_NE(previewButton, nullptr);
    userClick(previewButton);
    ReportPreview *preview = designer->findChild<ReportPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // The preview's transient parent is the designer's window, which keeps it above the designer.
    EXPECT_EQ(preview->windowHandle()->transientParent(), designer->windowHandle());
    preview->close();

    // a field moved 22 mm past the printable width: said in the status bar, the edge drawn red
    const int master = masterBand(*designer);
    const double width = designer->document().printableWidth();
    designer->document().change(QStringLiteral("移动"), [&](ReportTemplate &t) {
        QRectF &r = t.bands[size_t(master)].objects[0].rect;
        // The left edge becomes width + 22 - object width, so the right edge lands exactly 22 mm
        // past the printable width: for a width of 190 and an object 30 mm wide, the left edge
        // moves to 182 and the right edge to 212.
        r.moveLeft(width + 22 - r.width());
    });
    QApplication::processEvents();
    const QString said = designer->statusBar()->currentMessage();
    EXPECT_TRUE(said.startsWith(QStringLiteral("警告:"))) << said.toStdString();
    // The warning quotes the right edge with one decimal, such as 212.0 for the example above.
    EXPECT_TRUE(said.contains(QString::number(width + 22, 'f', 1))) << said.toStdString();
    bool redEdge = false;
    // Scene items are tagged through data(0). The cast assumes the tagged item is a rectangle, and
    // if several carry the tag, the last one scanned decides.
    for (QGraphicsItem *item : designer->surface().scene()->items())
        if (item->data(0).toString() == QStringLiteral("printableEdge"))
            redEdge = static_cast<QGraphicsRectItem *>(item)->pen().color() == QColor(220, 0, 0);
    EXPECT_TRUE(redEdge);
    keepPicture(designer, QStringLiteral("designer_past_edge"));
    designer->findChild<QAction *>(QStringLiteral("undo"))->trigger();
    QApplication::processEvents();
    // Undoing the move puts the object back inside the printable width, and the warning disappears
    // from the status bar.
    EXPECT_FALSE(designer->statusBar()->currentMessage().startsWith(QStringLiteral("警告:")));
    designer->close();
}
