/*
 * Builds the product editor dialog. It has a tab widget whose first page holds the category, text
 * boxes, supplier and unit panel, and whose second page holds 20 price levels, with a toolbar of
 * close, save, category and unit buttons above it. The constructor creates every control first,
 * because buildPage1, buildUnitPanel and buildPricePage only place existing members. Category and
 * unit lists are filled last from the data. The m_filling flag is raised around programmatic combo
 * and box changes, so that signal-driven handlers skip the work that only user edits should
 * trigger. Enter moves the focus, and an empty C1 box becomes "1" when entered.
 */
#include "masterdata/windows/ProductEditorForm.h"

#include "masterdata/logic/CategoryStore.h"
#include "masterdata/logic/ProductStore.h"

#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace masterdata {

// One value shared by every editor instance; each successful new-product save overwrites it.
QString ProductEditorForm::NewProductCode;

namespace {

// The box is created without a parent; adding it to a layout reparents it. Boxes given a validator
// also lose their context menu.
QLineEdit *edit(const char *name, QValidator *validator = nullptr)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (validator) {
        e->setValidator(validator);
        e->setContextMenuPolicy(Qt::NoContextMenu);
    }
    return e;
}

QComboBox *combo(const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Widgets side by side in one cell.
QWidget *row(std::initializer_list<QWidget *> widgets)
{
    // The first widget takes stretch 1 and the rest 0, so the first widget absorbs the extra
    // width: the supplier name grows while its "..." button keeps its own width.
    auto *w = new QWidget;
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *child : widgets)
        layout->addWidget(child, child == *widgets.begin() ? 1 : 0);
    return w;
}

// Not auto-default, so a focused button is not pressed by Enter; Enter is left to keyPressEvent.
QPushButton *button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

ProductEditorForm::ProductEditorForm(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("TFrm_product"));
    setWindowTitle(QStringLiteral("商品资料管理"));
    // Accepts digits and dots in any number and order, so "1.2.3" passes the validator; shelf life
    // takes digits only.
    auto *number = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    m_category = combo("ComboBox1");
    m_large = combo("ComboBox2");
    m_second = combo("ComboBox3");
    m_third = combo("ComboBox4");
    m_code = edit("Edit1");
    m_shorthand = edit("Edit2");
    m_name = edit("Edit3");
    m_barcode = edit("Edit4");
    m_purchase = edit("Edit5", number);
    m_wholesale = edit("Edit6", number);
    m_retail = edit("Edit7", number);
    m_lower = edit("Edit8", number);
    m_upper = edit("Edit9", number);
    m_shelfLife = edit("Edit11", digits);
    m_productionDate = edit("Edit12");
    m_points = edit("Edit13", number);
    m_c1 = edit("Edit14", number);
    m_c2 = edit("Edit15", number);
    m_spec = edit("Edit16");
    // Read-only because unitsChanged builds the unit spec; the user does not type it.
    showAsReadOnly(m_spec);
    m_supplierName = edit("Edit10");
    showAsReadOnly(m_supplierName);
    m_supplierCode = edit("Edit17");
    m_priceCode = edit("editPriceCode");
    showAsReadOnly(m_priceCode);
    m_priceRetail = edit("editPriceRetail");
    showAsReadOnly(m_priceRetail);
    for (int i = 0; i < 20; ++i)
        m_prices[i] = edit(QStringLiteral("PriceEdit%1").arg(i + 1).toLatin1().constData(), number);
    m_copyAfterSave = new QCheckBox(QStringLiteral("保存后复制新增商品"));
    m_copyAfterSave->setObjectName(QStringLiteral("CheckBox1"));
    m_copyAfterSave->setToolTip(QStringLiteral("有多个SKU，钩选后将直接复制新的商品供编辑"));

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    buildPage1(page1);
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    buildPricePage(page2);
    // Tab index 0 is the base page and 1 the price page; the more-prices button, the price page's
    // cancel button, pricePageShown and saveClicked all rely on these indexes.
    m_pages->addTab(page1, QStringLiteral("商品基础信息"));
    m_pages->addTab(page2, QStringLiteral("更多价格"));

    auto *tools = new QHBoxLayout;
    QPushButton *close = button("SpeedButton6", QStringLiteral("关闭"));
    QPushButton *save = button("SpeedButton5", QStringLiteral("保存"));
    QPushButton *categories = button("SpeedButton7", QStringLiteral("货类"));
    QPushButton *units = button("SpeedButton8", QStringLiteral("计量单位"));
    QPushButton *start = button("BitBtn10", QStringLiteral("填写资料>>"));
    // The hidden button stays connected; the entry step is reached through category activation or
    // the category picker.
    start->hide();
    for (QPushButton *b : {close, save, categories, units, start})
        tools->addWidget(b);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_pages);
    layout->addWidget(new QLabel(QStringLiteral("产品规格组合说明：例：1件=12袋 1袋=24包  或者 1件=24包 或者 1件=1")));
    layout->addWidget(m_copyAfterSave);

    // Closing accepts the dialog without saving.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(save, &QPushButton::clicked, this, &ProductEditorForm::saveClicked);
    connect(categories, &QPushButton::clicked, this, &ProductEditorForm::editCategoriesClicked);
    connect(units, &QPushButton::clicked, this, &ProductEditorForm::editUnitsClicked);
    connect(start, &QPushButton::clicked, this, &ProductEditorForm::startEntry);
    // activated fires only on a user choice, not on setCurrentIndex, so programmatic category
    // changes never start an entry.
    connect(m_category, &QComboBox::activated, this, &ProductEditorForm::startEntry);
    // Edits to the name or the production date both regenerate the shorthand from the name.
    for (QLineEdit *e : {m_name, m_productionDate})
        connect(e, &QLineEdit::textEdited, this, &ProductEditorForm::nameChanged);
    m_c1->installEventFilter(this);
    connect(m_barcode, &QLineEdit::editingFinished, this, &ProductEditorForm::barcodeLeft);
    // currentIndexChanged also fires on programmatic changes; unitsEdited skips those while
    // m_filling is set.
    for (QComboBox *c : {m_large, m_second, m_third})
        connect(c, &QComboBox::currentIndexChanged, this, &ProductEditorForm::unitsEdited);
    for (QLineEdit *e : {m_c1, m_c2})
        connect(e, &QLineEdit::textEdited, this, &ProductEditorForm::unitsEdited);
    connect(m_pages, &QTabWidget::currentChanged, this, &ProductEditorForm::pricePageShown);

    // Filled last, because selection and unitsChanged need every control built.
    fillCategories();
    fillUnits();
}

// Lays out a grid with captions in column 0, boxes in column 1, the hidden boxes in column 2 and
// the unit panel in column 3. The category takes row 0 and rows[i] goes to row i+1. With the 11
// rows listed, the more-prices button lands on row 12, the points note spans row 13 across four
// columns, the unit panel spans rows 0 to 11, and the hint line sits on row 12 beneath it.
void ProductEditorForm::buildPage1(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    auto *categoryRow = new QHBoxLayout;
    categoryRow->addWidget(m_category, 1);
    QPushButton *pick = button("BitBtn9", QStringLiteral("选择>"));
    pick->setToolTip(QStringLiteral("当类别多时，可以使用这个来方便选择"));
    connect(pick, &QPushButton::clicked, this, &ProductEditorForm::chooseCategoryClicked);
    categoryRow->addWidget(pick);
    m_purchaseLabel = new QLabel(QStringLiteral("进 价"));
    QPushButton *pickSupplierButton = button("btnPickSupplier", QStringLiteral("..."));
    pickSupplierButton->setToolTip(QStringLiteral("选择供商"));
    pickSupplierButton->setFixedWidth(pickSupplierButton->sizeHint().height() * 2);
    connect(pickSupplierButton, &QPushButton::clicked, this, &ProductEditorForm::chooseSupplierClicked);
    auto *pointsCaption = new QLabel(QStringLiteral("(整单销售此商品多少钱1积分,若为 0 则按系统默认销售金额来计算)"));
    pointsCaption->setObjectName(QStringLiteral("labelPoints"));
    const QList<QPair<QString, QWidget *>> rows = {
        {QStringLiteral("速记码(拼音码)*"), m_shorthand},
        {QStringLiteral("商品名称+规格*"), m_name},
        {QStringLiteral("条形码"), m_barcode},
        {QString(), m_purchase},
        {QStringLiteral("批 价"), m_wholesale},
        {QStringLiteral("售 价"), m_retail},
        {QStringLiteral("库存下限"), m_lower},
        {QStringLiteral("供应商"), row({m_supplierName, pickSupplierButton})},
        {QStringLiteral("保质期"), row({m_shelfLife, new QLabel(QStringLiteral("天"))})},
        {QStringLiteral("生产日期"), m_productionDate},
        {QStringLiteral("积 分"), m_points},
    };
    grid->addWidget(new QLabel(QStringLiteral("品类*")), 0, 0);
    grid->addLayout(categoryRow, 0, 1);
    for (int i = 0; i < rows.size(); ++i) {
        // The purchase row's empty caption selects m_purchaseLabel, a member, so showPurchasePrice
        // can hide the caption together with the box.
        grid->addWidget(rows[i].first.isEmpty() ? m_purchaseLabel : new QLabel(rows[i].first), i + 1, 0);
        grid->addWidget(rows[i].second, i + 1, 1);
    }
    for (QLineEdit *price : {m_purchase, m_wholesale, m_retail})
        price->setToolTip(QStringLiteral("填上面最小单位的价格"));
    m_lower->setToolTip(QStringLiteral("数量单位以最大单位为准"));
    m_shelfLife->setToolTip(QStringLiteral("只能输入数字"));
    m_productionDate->setToolTip(QStringLiteral("生产日期格式如：2014-07-11 若为空 则统一默认为:1899-12-30"));
    m_points->setToolTip(QStringLiteral("比如，填50 则整该单品整单金额达50元可以获取1积分"));
    QPushButton *morePrices = button("btnMorePrices", QStringLiteral("更多价格"));
    connect(morePrices, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(1); });
    grid->addWidget(morePrices, rows.size() + 1, 1, Qt::AlignLeft);
    grid->addWidget(pointsCaption, rows.size() + 2, 0, 1, 4);
    // The hidden code, upper limit and supplier code boxes share cell (0, 2); they stay invisible
    // but still hold the values that form() and showRecord use.
    for (QWidget *hidden :
         {static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_upper), static_cast<QWidget *>(m_supplierCode)}) {
        grid->addWidget(hidden, 0, 2);
        hidden->hide();
    }
    buildUnitPanel(page);
    grid->addWidget(m_unitPanel, 0, 3, rows.size() + 1, 1);
    // the hint line stays under the unit panel when the panel is closed
    m_unitPrompt = new QLabel;
    m_unitPrompt->setObjectName(QStringLiteral("labelUnitPrompt"));
    m_unitPrompt->setWordWrap(true);
    grid->addWidget(m_unitPrompt, rows.size() + 1, 3);
    grid->setColumnStretch(1, 1);
}

// Shows read-only copies of the code and the retail price above 20 price boxes in two columns of
// ten: box i goes to row i % 10 and column pair (i / 10) * 2, so i = 13 sits on row 3 with its
// caption in column 2 and its box in column 3. At least 20 captions must exist.
void ProductEditorForm::buildPricePage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("商品编码"), m_priceCode);
    head->addRow(QStringLiteral("售    价"), m_priceRetail);
    layout->addLayout(head);
    auto *prices = new QGridLayout;
    for (int i = 0; i < 20; ++i) {
        m_prices[i]->setToolTip(QStringLiteral("请填最小单位的价格"));
        prices->addWidget(new QLabel(priceLevelCaptions().at(i)), i % 10, (i / 10) * 2);
        prices->addWidget(m_prices[i], i % 10, (i / 10) * 2 + 1);
    }
    layout->addLayout(prices);
    auto *buttons = new QHBoxLayout;
    QPushButton *confirm = button("btnPriceConfirm", QStringLiteral("确 定"));
    QPushButton *cancel = button("btnPriceCancel", QStringLiteral("取 消"));
    connect(confirm, &QPushButton::clicked, this, &ProductEditorForm::confirmPrices);
    // Cancel only returns to the first page; the typed prices are kept.
    connect(cancel, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(0); });
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->addStretch();
}

void ProductEditorForm::buildUnitPanel(QWidget *page)
{
    m_unitPanel = new QWidget(page);
    m_unitPanel->setObjectName(QStringLiteral("Panel3"));
    auto *form = new QFormLayout(m_unitPanel);
    form->addRow(new QLabel(QStringLiteral("产品规格组合折分：")));
    form->addRow(QStringLiteral("大单位*"), m_large);
    form->addRow(QStringLiteral("第二单位"), m_second);
    form->addRow(QStringLiteral("第三单位"), m_third);
    // a count row: "1" + the unit above, "=", the count box, the unit below
    const auto countRow = [](QLineEdit *count, QLabel *&caption, QLabel *&unit) {
        auto *w = new QWidget;
        auto *layout = new QHBoxLayout(w);
        caption = new QLabel;
        unit = new QLabel;
        layout->addWidget(caption);
        layout->addWidget(count);
        layout->addWidget(unit);
        return w;
    };
    m_c1Row = countRow(m_c1, m_c1Caption, m_c1Unit);
    m_c2Row = countRow(m_c2, m_c2Caption, m_c2Unit);
    form->addRow(m_c1Row);
    form->addRow(m_c2Row);
    form->addRow(QStringLiteral("单位组合*"), m_spec);
    QPushButton *help = button("btnHelp", QStringLiteral("?"));
    help->setToolTip(QStringLiteral("功能操作键说明"));
    connect(help, &QPushButton::clicked, this, &ProductEditorForm::showHelp);
    help->setFixedWidth(help->sizeHint().height() * 2);
    form->addRow(QStringLiteral("功能说明"), help);
    m_large->setToolTip(QStringLiteral("点击上面 [计量单位] 按钮可增加单位"));
    m_second->setToolTip(QStringLiteral("如果需要折分大单位,在这里选择折分后的小单位"));
    m_third->setToolTip(QStringLiteral("如果需要折分第二单位,在这里选择折分后的第三单位"));
}

// Reloads the categories and reselects the previous code by item data. A code that no longer
// exists leaves nothing selected. A failed load leaves the combo empty after the error.
void ProductEditorForm::fillCategories()
{
    const QString current = m_category->currentData().toString();
    m_category->clear();
    Result<QList<CategoryNode>> items = categoryItems(m_data);
    if (!items) return showError(items.error());
    for (const CategoryNode &n : *items)
        m_category->addItem(n.text(), n.code);
    selectCategory(current);
}

void ProductEditorForm::selectCategory(const QString &code)
{
    // An empty code means no selection; an unknown code also gives -1 from findData.
    m_category->setCurrentIndex(code.isEmpty() ? -1 : m_category->findData(code));
}

// Each unit combo gets the no-unit entry first, then the names, and keeps its previous text if
// still listed, falling back to index 0. On failure the combos keep their old items.
void ProductEditorForm::fillUnits()
{
    Result<QStringList> names = unitNames(m_data);
    if (!names) return showError(names.error());
    // Raised so the refill's index changes do not count as user edits of the units; unitsChanged
    // then runs once for the final state.
    m_filling = true;
    for (QComboBox *c : {m_large, m_second, m_third}) {
        const QString current = c->currentText();
        c->clear();
        c->addItems(QStringList{noUnitText()} + *names);
        c->setCurrentIndex(std::max(0, c->findText(current)));
    }
    m_filling = false;
    unitsChanged();
}

void ProductEditorForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // the box's own Enter ran the bar-code check first; its warning gave the focus back to the box
        if (!std::exchange(m_barcodeKeepsFocus, false)) focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ProductEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only while C1 is empty on focus-in; C1 is set to "1" and the panel recomputed before the box
    // gets the event, which is still passed on.
    if (watched == m_c1 && event->type() == QEvent::FocusIn && m_c1->text().trimmed().isEmpty()) {
        m_c1->setText(QStringLiteral("1"));
        unitsChanged();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace masterdata
