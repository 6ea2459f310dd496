/*
 * Builds the other-receipt entry window on the shared other-document form, supplying its captions,
 * 进价 pricing, the 摘要 head box and the single choice 其它. The constructor adds a disabled 附加说明 box
 * next to the summary box, hides the Free9 line column, then fills the locations and builds the
 * menu. Each head hook first calls the base form, then moves the note between the box and the
 * document head. The lookup opens with this form as its entry window.
 */
#include "inventory/windows/OtherStockInForm.h"

#include "inventory/logic/LineFill.h"
#include "inventory/windows/OtherDocumentLookup.h"
#include "inventory/windows/OtherLineServices.h"
#include "inventory/windows/StockEntryHelpers.h"

#include "foundation/windows/documents/DocumentLineGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace inventory {

namespace {
// Captions for the receipt window. The two empty line titles leave those columns untitled, and the
// date sits in grid column 10 as free text rather than a picked date.
EntryTexts otherInTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("其它入库(报溢)管理");
    t.lookupCaption = QStringLiteral("查询单据");
    t.approveCaption = QStringLiteral("审核单据");
    t.closeQuestion = QStringLiteral("您现正在录入其它入库单,要退出吗？");
    t.orderCaption = QStringLiteral("订单号");
    t.partyNameCaption = QStringLiteral("名称");
    t.partyCodeCaption = QStringLiteral("供商编号");
    t.lineTitles = {QStringLiteral("速记码"),
                    QStringLiteral("单位"),
                    QStringLiteral("件数"),
                    QStringLiteral("存放仓库"),
                    QStringLiteral("折扣"),
                    QStringLiteral("进价"),
                    QStringLiteral("金额"),
                    QStringLiteral("品名规格"),
                    QString(),
                    QString()};
    t.dateColumn = 10;
    t.dateIsFreeText = true;
    return t;
}

// Tooltips keyed by toolbar button object name, applied by setToolbarHints in the constructor.
const char *const kHints[][2] = {
    {"TBO5B", "新增单据"},
    {"TBO18C", "编辑修改当前的单据"},
    {"TBO17C", "审核单据后库存会增加"},
    {"TBO88C", "反审单据后库存会减少"},
};
} // namespace

OtherStockInForm::OtherStockInForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : OtherDocumentForm(data, documentKind(TDocumentKind::dkOtherIn), actions,
                        otherLineServices(data, [](const LineProduct &p) { return p.purchasePrice; }), otherInTexts(),
                        QStringLiteral("摘要"), {QStringLiteral("其它")}, parent)
{
    setObjectName(QStringLiteral("frm_other_input"));
    // Shares the summary box's parent so that placeHeadBox can put it in the same head area.
    m_noteBox = new QLineEdit(m_summaryBox->parentWidget());
    m_noteBox->setObjectName(QStringLiteral("Edit14"));
    placeHeadBox(QStringLiteral("附加说明"), m_noteBox, 1, 1);
    // Disabled, so the note is shown but cannot be typed here; readHeadExtras still saves whatever
    // text the box holds.
    m_noteBox->setEnabled(false);
    lineGrid()->setColumnHidden(DocumentLineGrid::Free9, true);
    setToolbarHints(*this, kHints);
    fillLocations();
    buildMenu();
}

void OtherStockInForm::showHeadExtras(const DocumentHead &head)
{
    OtherDocumentForm::showHeadExtras(head);
    m_noteBox->setText(head.note);
}

void OtherStockInForm::readHeadExtras(DocumentHead &head) const
{
    OtherDocumentForm::readHeadExtras(head);
    head.note = m_noteBox->text().trimmed();
    // Runs after the base readHeadExtras, so this empty remark overrides anything the base form
    // read.
    head.remark.clear(); // a receipt's 备注 is never shown, and saved empty
}

void OtherStockInForm::clearHeadExtras()
{
    // Only the note is cleared here; the base form's own fields are not reset by this override.
    m_noteBox->clear();
}

void OtherStockInForm::openLookup()
{
    // Full mode with this form as the entry window. The query runs before exec, so the list is
    // already filled when the dialog appears.
    OtherStockInLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Full, this, this);
    lookup.queryClicked();
    lookup.exec();
}

} // namespace inventory
