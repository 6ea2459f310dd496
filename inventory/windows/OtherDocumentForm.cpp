/*
 * Shared base of the other-issue and other-receipt entry windows, built on TDocumentEntryForm. It
 * hides the party, order and invoice head boxes and adds an editable 摘要 list. It also sets the
 * toolbar hints both kinds share and adds the tip strip and a design menu. Subclasses call
 * fillLocations and buildMenu themselves. The 摘要 list moves head.summary in and out through
 * showHeadExtras and readHeadExtras. Printing and designing both build their report with
 * otherDocumentReport on the kind's template.
 */
#include "inventory/windows/OtherDocumentForm.h"

#include "inventory/logic/OtherDocumentPrint.h"
#include "inventory/windows/StockEntryHelpers.h"

#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "printing/logic/ReportDataSet.h"
#include "printing/windows/ShowReportFile.h"
#include "printing/windows/designer/OpenReportDesigner.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace inventory {

namespace {
// the hints both kinds share; each kind adds those of 新增, 修改, 审核单据 and 反审单据
const char *const kSharedHints[][2] = {
    {"TBO6B", "关闭窗体"},         {"SBO1BC", "保存当前编辑的单据"}, {"SBO2BC", "放弃新增或修改"},
    {"TBO19C", "删除当前单据"},    {"SBO1BC9", "表格增加一行"},      {"SBO1BC10", "删除表格当前行数据"},
    {"TBO16C", "打印当前单据"},    {"TBO7B", "查询历史单据"},        {"TBO1B", "移动到首张单据"},
    {"TBO2B", "移动到上一张单据"}, {"TBO3B", "移动到下一张单据"},    {"TBO4B", "移动到尾张单据"},
};
} // namespace

OtherDocumentForm::OtherDocumentForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                                     DocumentLineServices services, EntryTexts texts, const QString &summaryCaption,
                                     const QStringList &summaryItems, QWidget *parent)
    : TDocumentEntryForm(data, kind, actions, std::move(services), std::move(texts), parent)
{
    // these documents name no party, order or invoice: the columns stay empty
    hideHeadBox(HeadBox::Order);
    hideHeadBox(HeadBox::PartyCode);
    hideHeadBox(HeadBox::Invoice);
    hideHeadBox(HeadBox::Party);
    QWidget *panel = headPanel();
    // The summary list is created on the head panel so placeHeadBox can lay it out among the other
    // head boxes.
    m_summaryBox = new QComboBox(panel);
    m_summaryBox->setObjectName(QStringLiteral("ComboBox4"));
    m_summaryBox->setEditable(true);
    m_summaryBox->addItems(summaryItems);
    placeHeadBox(summaryCaption, m_summaryBox, 1, 0);
    m_summaryBox->setEnabled(false);
    // Each pair is a toolbar object name and its hint; each kind adds the hints of its own
    // actions.
    setToolbarHints(*this, kSharedHints);
    // The Free10 line column is hidden for both kinds.
    lineGrid()->setColumnHidden(DocumentLineGrid::Free10, true);

    m_tips = addTipStrip(QStringLiteral("Panel11"));

    QMenu *design = addDesignButton(QStringLiteral("▲"), QStringLiteral("设计报表"));
    design->addAction(QStringLiteral("设计打印报表"), this, &OtherDocumentForm::designReport)
        ->setObjectName(QStringLiteral("N1"));
    // Prices are shown with the open account set's DecimalMask, or with "0.00" when none is
    // stored.
    setPriceMask(TAccountSettings::forOpenSet().read(TAccountSettings::DecimalMask, QStringLiteral("0.00")));
}

void OtherDocumentForm::fillLocations()
{
    // A failed fill is reported, but the list is still handed on as the line locations, even if it
    // is incomplete.
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::Locations, lineLocations()); !filled)
        showError(filled.error());
    useLineLocations(lineLocations());
}

void OtherDocumentForm::buildMenu()
{
    QMenu *menu = functionMenu();
    QAction *addRow = menu->addAction(QStringLiteral("新增一行 (键盘按回车(Enter)键也可以直接增行)"), this,
                                      &TDocumentEntryForm::AddLine);
    addRow->setObjectName(QStringLiteral("N3"));
    QAction *clearRow = menu->addAction(QStringLiteral("删除当前行"), this, &TDocumentEntryForm::ClearLine);
    clearRow->setObjectName(QStringLiteral("N2"));
    // Visibility is checked each time the menu opens, so the row items show only while a document
    // is being edited.
    connect(menu, &QMenu::aboutToShow, this, [this, addRow, clearRow] {
        addRow->setVisible(isEditing());
        clearRow->setVisible(isEditing());
    });
    // ToolButton2 from the shared window is hidden on these kinds.
    button(QStringLiteral("ToolButton2"))->hide();
}

void OtherDocumentForm::showHeadExtras(const DocumentHead &head)
{
    m_summaryBox->setCurrentText(head.summary);
}

void OtherDocumentForm::readHeadExtras(DocumentHead &head) const
{
    // Trimming keeps leading and trailing spaces out of the stored 摘要.
    head.summary = m_summaryBox->currentText().trimmed();
}

void OtherDocumentForm::printDocument()
{
    const QString number = currentNumber();
    // With no document shown, printing does nothing.
    if (number.isEmpty()) return;
    Result<Report> report = otherDocumentReport(data(), kind(), number);
    if (!report) return showError(report.error());
    ShowReportFile(report.value(), otherDocumentTemplate(kind()), this);
}

void OtherDocumentForm::designReport()
{
    // Unlike printing, the designer opens even when no document is shown, with the number
    // currentNumber gives.
    Result<Report> report = otherDocumentReport(data(), kind(), currentNumber());
    if (!report) return showError(report.error());
    ReportFunctions functions;
    // The designer gets the report's data sets and its function list, with no built report.
    functions.functions = report->functions();
    openReportDesigner(this, otherDocumentTemplate(kind()), report->dataSets(), functions);
}

} // namespace inventory
