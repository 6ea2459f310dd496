/*
 * Builds the other-issue entry window on the shared other-document form, with 出库类型 choices 破损, 过期
 * and 其他 and lines priced at 售价 or 批价. The 使用售价 box and the price function share one bool through
 * a shared pointer, so toggling the box changes the price given to lines looked up afterwards. The
 * constructor also places the 备注 combo and the price box in the head, puts a caption after the
 * report design button, fills the locations and builds the menu. showHeadExtras copies the head's
 * remark into the combo after the base form has filled its fields.
 */
#include "inventory/windows/OtherStockOutForm.h"

#include "inventory/logic/LineFill.h"
#include "inventory/windows/OtherDocumentLookup.h"
#include "inventory/windows/OtherLineServices.h"
#include "inventory/windows/StockEntryHelpers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace inventory {

namespace {
// Captions for the issue window. The ninth line column is titled 备注/条形码, the tenth is left blank,
// and the date sits in column 10 as free text.
EntryTexts otherOutTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("其它(报损)出库管理");
    t.lookupCaption = QStringLiteral("查询单据");
    t.approveCaption = QStringLiteral("审核单据");
    t.closeQuestion = QStringLiteral("您现正在录入其它出库单,要退出吗？");
    t.orderCaption = QStringLiteral("订单号");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.partyCodeCaption = QStringLiteral("客户编码");
    t.lineTitles = {QStringLiteral("速记码"),      QStringLiteral("单位"),
                    QStringLiteral("数量"),        QStringLiteral("出货仓库"),
                    QStringLiteral("折扣"),        QStringLiteral("售价"),
                    QStringLiteral("实出金额"),    QStringLiteral("品名规格"),
                    QStringLiteral("备注/条形码"), QString()};
    t.dateColumn = 10;
    t.dateIsFreeText = true;
    return t;
}

const char *const kHints[][2] = {
    {"TBO5B", "新增一张报损单据"},
    {"TBO18C", "编辑修改当前单据"},
    {"TBO17C", "审核单据后库存将减少"},
    {"TBO88C", "反审单据后库存将增加"},
};
} // namespace

// The flag starts true, which matches the 使用售价 box being checked when the window opens.
OtherStockOutForm::OtherStockOutForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : OtherStockOutForm(data, actions, std::make_shared<bool>(true), parent)
{}

// The flag is created by the delegating constructor because the price lambda is built in the
// base-class initializer, before any member exists. The lambda and m_useSalePrice then share the
// same bool.
OtherStockOutForm::OtherStockOutForm(Tdata &data, DocumentActions &actions, std::shared_ptr<bool> useSalePrice,
                                     QWidget *parent)
    : OtherDocumentForm(
          data, documentKind(TDocumentKind::dkOtherOut), actions,
          otherLineServices(
              data, [useSalePrice](const LineProduct &p) { return *useSalePrice ? p.salePrice : p.wholesalePrice; }),
          otherOutTexts(), QStringLiteral("出库类型"),
          {QStringLiteral("破损"), QStringLiteral("过期"), QStringLiteral("其他")}, parent),
      m_useSalePrice(std::move(useSalePrice))
{
    setObjectName(QStringLiteral("frm_other_out_sell"));
    m_salePriceBox = new QCheckBox(QStringLiteral("使用售价"), m_summaryBox->parentWidget());
    m_salePriceBox->setObjectName(QStringLiteral("CheckBox4"));
    m_salePriceBox->setToolTip(QStringLiteral("打钩使用售价,否则使用批价"));
    m_salePriceBox->setChecked(true);
    // Each toggle writes the shared flag, which the price lambda reads whenever a product is
    // looked up. When the box is unticked, new lines get wholesalePrice (批价); lines already in the
    // grid keep their price.
    connect(m_salePriceBox, &QCheckBox::toggled, this, [this](bool on) { *m_useSalePrice = on; });
    remarkBox()->addItems({QStringLiteral("退回厂家"), QStringLiteral("废品处理")});
    // Two preset remarks are offered, but index -1 leaves the combo blank until one is picked or
    // typed.
    remarkBox()->setCurrentIndex(-1);
    remarkBox()->show();
    placeHeadBox(QStringLiteral("备 注"), remarkBox(), 1, 1);
    placeHeadBox(QString(), m_salePriceBox, 2, 1);
    auto *noWarning = new QCheckBox(QStringLiteral("仓库不存在,系统不警告"), this);
    noWarning->setObjectName(QStringLiteral("CheckBox3"));
    noWarning->setChecked(true);
    noWarning->hide();
    setToolbarHints(*this, kHints);
    // the caption beside ▲, a label with no action of its own
    auto *design = findChild<QToolButton *>(QStringLiteral("Label33"));
    auto *designCaption = new QLabel(QStringLiteral("|编辑报表格式"), design->parentWidget());
    designCaption->setObjectName(QStringLiteral("Label36"));
    // The caption goes directly after the design button, inside that button's own box layout.
    auto *bar = static_cast<QBoxLayout *>(design->parentWidget()->layout());
    bar->insertWidget(bar->indexOf(design) + 1, designCaption);
    fillLocations();
    buildMenu();
}

void OtherStockOutForm::showHeadExtras(const DocumentHead &head)
{
    OtherDocumentForm::showHeadExtras(head);
    // Runs after the base form, so this remark text is what the combo ends up showing.
    remarkBox()->setCurrentText(head.remark);
}

void OtherStockOutForm::openLookup()
{
    // Full mode with this form as the entry window; querying before exec fills the list before the
    // dialog shows.
    OtherStockOutLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Full, this, this);
    lookup.queryClicked();
    lookup.exec();
}

} // namespace inventory
