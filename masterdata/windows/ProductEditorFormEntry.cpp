// The editor's entry steps: opening, the unit panel, the shorthand, saving.
#include "masterdata/logic/ProductStore.h"
#include "masterdata/logic/ShorthandCode.h"
#include "masterdata/windows/CategoryEditorForm.h"
#include "masterdata/windows/Pickers.h"
#include "masterdata/windows/ProductEditorForm.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace masterdata {

namespace {
// The refusal text shared by every right check in the editor.
QString refusalText()
{
    return QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员");
}
} // namespace

// Puts the editor in new-product mode: no stored record, with units counted as touched. Every
// QLineEdit child, including the price and hidden boxes, is disabled, so only the category can be
// used until startEntry enables them.
void ProductEditorForm::openNew()
{
    ProductEditMode = 2;
    m_stored.reset();
    m_unitsTouched = true;
    for (QWidget *w : findChildren<QLineEdit *>())
        w->setEnabled(false);
    m_category->setEnabled(true);
    m_category->setCurrentIndex(-1);
    showPurchasePrice();
    m_unitPrompt->setText(QStringLiteral("请先选择[品类]"));
}

// Loads the product into the editor in change mode; the category is locked.
bool ProductEditorForm::openChange(const QString &code)
{
    ProductEditMode = 1;
    Result<ProductRecord> product = loadProduct(m_data, code);
    if (!product) {
        prompts().information(promptTitle(), QStringLiteral("当前无资料可修改!"));
        return false;
    }
    m_stored = *product;
    showRecord(*product);
    m_unitsTouched = false;
    m_category->setEnabled(false);
    showPurchasePrice();
    Result<bool> free = productUnitsFree(m_data, code);
    // The unit panel shows only when the check returns true; a failed check hides it.
    m_unitPanel->setVisible(free.valueOr(false));
    m_unitPrompt->setText(QStringLiteral("提示：如果你要修改的商品已经开始作为销售数据了,请不要随意修改规格."));
    return true;
}

void ProductEditorForm::showPurchasePrice()
{
    // Decided by the right alone: the label's own visibility means nothing before the editor is shown.
    const bool seesPurchase = holdsRight(m_data, QStringLiteral("可查看商品进价"));
    m_purchaseLabel->setVisible(seesPurchase);
    m_purchase->setVisible(seesPurchase);
}

// Writes the record into the controls while m_filling is raised, so combo signals neither mark the
// units touched nor recompute the panel midway. A unit missing from a combo selects index 0.
void ProductEditorForm::showRecord(const ProductRecord &p)
{
    const ProductForm f = formOf(p);
    m_filling = true;
    selectCategory(p.category);
    m_code->setText(p.code);
    m_shorthand->setText(f.shorthand);
    m_name->setText(f.name);
    m_barcode->setText(f.barcode);
    m_purchase->setText(f.purchasePrice);
    m_wholesale->setText(f.wholesalePrice);
    m_retail->setText(f.retailPrice);
    m_upper->setText(f.upperLimit);
    m_lower->setText(f.lowerLimit);
    m_shelfLife->setText(f.shelfLife);
    m_productionDate->setText(f.productionDate);
    m_points->setText(f.points);
    for (int i = 0; i < 20; ++i)
        m_prices[i]->setText(f.prices[i]);
    m_supplierName->setText(p.supplierName);
    m_supplierCode->setText(p.supplierCode);
    m_large->setCurrentIndex(std::max(0, m_large->findText(f.units.large)));
    m_second->setCurrentIndex(std::max(0, m_second->findText(f.units.second)));
    m_third->setCurrentIndex(std::max(0, m_third->findText(f.units.third)));
    m_c1->setText(f.units.c1);
    m_c2->setText(f.units.c2);
    m_filling = false;
    // The panel is recomputed once, and the stored spec is written afterwards so it replaces the
    // spec that unitsChanged builds.
    unitsChanged();
    m_spec->setText(p.spec);
}

// Fills empty price boxes with "0" first, then requires a category. All boxes are enabled and
// cleared, except the code, the two counts, the spec and the 20 prices, which keep their contents
// for the next entry.
void ProductEditorForm::startEntry()
{
    zeroEmptyPrices();
    if (m_category->currentIndex() < 0) {
        prompts().information(promptTitle(), QStringLiteral("请先选择品类!"));
        m_category->setFocus();
        return;
    }
    const QList<QLineEdit *> kept = {m_code, m_c1, m_c2, m_spec};
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        e->setEnabled(true);
        if (!kept.contains(e) && !std::count(m_prices.begin(), m_prices.end(), e)) e->clear();
    }
    unitsChanged();
    m_shorthand->setFocus();
}

void ProductEditorForm::chooseCategoryClicked()
{
    // Disabled in change mode, where the category is locked.
    if (!m_category->isEnabled()) return;
    const auto chosen = pickCategory(m_data, this);
    if (!chosen) return;
    selectCategory(chosen->code);
    startEntry();
}

void ProductEditorForm::editCategoriesClicked()
{
    if (!checkRight(m_data, productRight(), refusalText())) return;
    CategoryEditorForm editor(m_data, this);
    editor.exec();
    // Refilled after the editor closes, keeping the current selection when its code still exists.
    fillCategories();
}

void ProductEditorForm::editUnitsClicked()
{
    if (!checkRight(m_data, QStringLiteral("计量单位增加"), refusalText())) return;
    if (!openRegisteredWindow(QStringLiteral("Tfrm_jczlsz"), this, m_data, QStringLiteral("0")))
        prompts().information(promptTitle(), QStringLiteral("基础资料设置窗口尚未安装!"));
    // Refilled whether or not the window opened.
    fillUnits();
}

// Keeps the unit chain consistent. A second unit without a large one is reset, and a third unit
// without both is reset; both resets happen under m_filling. C1 is forced to "1" without a second
// unit. With 箱 and 袋 the first count row reads "1箱 =" [C1] "袋". The spec is rebuilt when
// BuildUnitSpec yields one, and cleared without a large unit.
void ProductEditorForm::unitsChanged()
{
    if (m_filling) return;
    const UnitPanel p = panel();
    const bool second = isUnitChosen(p.large) && isUnitChosen(p.second);
    m_filling = true;
    if (!isUnitChosen(p.large) && isUnitChosen(p.second)) m_second->setCurrentIndex(0); // "无单位" resets the rest
    if (!second && isUnitChosen(p.third)) m_third->setCurrentIndex(0);
    m_filling = false;
    // Read from the combo again, because the reset above may have changed it since p was taken.
    const bool third = second && isUnitChosen(m_third->currentText());
    if (!second) m_c1->setText(QStringLiteral("1"));
    m_c1Row->setVisible(second);
    m_c2Row->setVisible(third);
    m_c1Caption->setText(QStringLiteral("1") + p.large.trimmed() + QStringLiteral(" ="));
    m_c1Unit->setText(p.second.trimmed());
    m_c2Caption->setText(QStringLiteral("1") + p.second.trimmed() + QStringLiteral(" ="));
    m_c2Unit->setText(m_third->currentText().trimmed());
    if (std::optional<QString> spec = BuildUnitSpec(panel())) m_spec->setText(*spec);
    if (!isUnitChosen(p.large)) m_spec->clear();
    const QString smallest = smallestUnitOf(panel());
    m_unitPrompt->setText(smallest.isEmpty()
                              ? QString()
                              : QStringLiteral("请注意：下面的: 进价，批价，售价，及更多价格中的价格应为最小单位:【") +
                                    smallest + QStringLiteral("】的价格"));
}

void ProductEditorForm::openLocationWindow()
{
    if (!checkRight(m_data, QStringLiteral("仓库货位增加"), refusalText())) return;
    openRegisteredWindow(QStringLiteral("Tfrm_hwxx_info"), this, m_data);
}

// Marks the units as touched so form() reports them changed, then recomputes the panel.
void ProductEditorForm::unitsEdited()
{
    if (m_filling) return;
    m_unitsTouched = true;
    unitsChanged();
}

void ProductEditorForm::nameChanged()
{
    // Every user edit overwrites the shorthand, including one the user typed there.
    m_shorthand->setText(MakeShorthandCode(m_name->text().trimmed()));
}

// Checks the bar code against other products, excluding the stored product's own code. In change
// mode the unchanged stored bar code is accepted even when found elsewhere.
void ProductEditorForm::barcodeLeft()
{
    Result<bool> used = barcodeUsedElsewhere(m_data, m_barcode->text(), m_stored ? m_stored->code : QString());
    if (!used) return showError(used.error()); // a failed check is said, not taken for "not used"
    if (!*used) return;
    if (m_stored && m_barcode->text().trimmed() == m_stored->barcode) return;
    const bool byEnter = m_barcode->hasFocus(); // Tab has moved the focus on already
    prompts().information(promptTitle(), QStringLiteral("对不起条码有重复，请你重新输入！"));
    m_pages->setCurrentIndex(0);
    m_barcode->setFocus();
    // Set only when Enter caused the check, so keyPressEvent does not move the focus away from the
    // box just refocused.
    m_barcodeKeepsFocus = byEnter;
}

void ProductEditorForm::chooseSupplierClicked()
{
    // The stored supplier stays until the user chooses another.
    const std::optional<PartyChoice> chosen = pickSupplier(m_data, PartyWants::Name, this);
    // Cancelling the picker keeps the current supplier.
    if (!chosen) return;
    m_supplierCode->setText(chosen->code);
    m_supplierName->setText(chosen->name);
}

void ProductEditorForm::showHelp()
{
    prompts().information(
        promptTitle(),
        QStringLiteral("如何正确建立商品资料：\n"
                       "   首先请先填写产品的规格,然后开始新增商品基础资料, "
                       "商品的进价,批价,售价的价格为产品规格中最小单位的价格,即:如果有第三单位,"
                       "则价格为第三单位的价格,如果没有第三单位则为第二单位,如果没有第二单位则为 "
                       "大单位。库存上限和下限的单位则为大单位。\n"
                       "产品规格说明：\n"
                       "   如果你的商品只有一个单位,如 斤 或 台 或 条 等 没有第二单位,那么你只需在输入框中输入 1 即可 "
                       "如： 1斤=1 则表示为按 斤 来卖，此时[商品规格] 显示 1斤"));
}

void ProductEditorForm::pricePageShown(int page)
{
    // Only the price page refreshes its read-only copies of the code and the retail price.
    if (page != 1) return;
    m_priceCode->setText(m_code->text());
    m_priceRetail->setText(m_retail->text());
    zeroEmptyPrices();
}

void ProductEditorForm::confirmPrices()
{
    zeroEmptyPrices();
    m_pages->setCurrentIndex(0);
}

void ProductEditorForm::zeroEmptyPrices()
{
    for (QLineEdit *e : m_prices)
        if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("0"));
}

UnitPanel ProductEditorForm::panel() const
{
    return {m_large->currentText(), m_second->currentText(), m_third->currentText(), m_c1->text(), m_c2->text()};
}

// Collects the raw texts. An unselected category gives an empty code. A new product always counts
// its units as touched.
ProductForm ProductEditorForm::form() const
{
    ProductForm f;
    f.category = m_category->currentIndex() < 0 ? QString() : m_category->currentData().toString();
    f.shorthand = m_shorthand->text();
    f.name = m_name->text();
    f.barcode = m_barcode->text();
    f.purchasePrice = m_purchase->text();
    f.wholesalePrice = m_wholesale->text();
    f.retailPrice = m_retail->text();
    f.upperLimit = m_upper->text();
    f.lowerLimit = m_lower->text();
    f.supplierCode = m_supplierCode->text();
    f.supplierName = m_supplierName->text();
    f.shelfLife = m_shelfLife->text();
    f.productionDate = m_productionDate->text();
    f.points = m_points->text();
    for (int i = 0; i < 20; ++i)
        f.prices[i] = m_prices[i]->text();
    f.units = panel();
    f.unitsTouched = m_unitsTouched || !m_stored;
    return f;
}

// Validates the whole form, then requires a location before asking the user. New mode asks,
// creates the product, records its code and either keeps everything for a copy or zeroes the
// prices and starts a fresh entry. Change mode asks, updates the stored record and closes the
// dialog.
void ProductEditorForm::saveClicked()
{
    m_pages->setCurrentIndex(0);
    // Every box is checked before anything is written; a refused save changes no box.
    Result<ProductRecord> product = productFromForm(form(), m_stored ? &*m_stored : nullptr);
    if (!product) return prompts().information(promptTitle(), product.error().message);
    if (Result<void> located = requireLocation(m_data); !located) { // before the question, as the save's own step
        showError(located.error());
        if (located.error().kind == ErrorKind::NotFound) openLocationWindow();
        return;
    }
    if (ProductEditMode == 2) {
        if (!prompts().question(QStringLiteral("商品增加"), QStringLiteral("增加商品吗？"))) return;
        Result<QString> code = createProduct(m_data, signedInOperator(), *product);
        if (!code) {
            showError(code.error());
            if (code.error().kind == ErrorKind::NotFound) openLocationWindow(); // no location yet
            return;
        }
        NewProductCode = *code;
        m_code->setText(*code);
        prompts().information(promptTitle(), QStringLiteral("增加新商品成功！"));
        // With copy checked, every box stays, and so does new mode with no stored record, so the
        // next save creates another product from the same values.
        if (m_copyAfterSave->isChecked()) return;
        // Price levels are cleared only after a saved product, then the next entry starts.
        for (QLineEdit *e : m_prices)
            e->setText(QStringLiteral("0"));
        startEntry();
        return;
    }
    if (!prompts().question(QStringLiteral("记录修改"), QStringLiteral("确实要修改吗？"))) return;
    Result<void> saved = updateProduct(m_data, signedInOperator(), *m_stored, *product);
    if (!saved) return showError(saved.error());
    // Only a successful change closes the editor; new-product saves keep it open.
    accept();
}

} // namespace masterdata
