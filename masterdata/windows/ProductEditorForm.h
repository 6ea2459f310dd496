#pragma once

#include "masterdata/logic/ProductRecord.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class Tdata;

namespace masterdata {

// The product editor "商品资料管理". Controls (objectName): ComboBox1 品类, BitBtn9 选择>, Edit1 code (hidden),
// Edit2 速记码, Edit3 商品名称+规格, Edit4 条形码, Edit5 进价, Edit6 批价, Edit7 售价, Edit8 库存下限, Edit9 上限
// (hidden), Edit10 供应商 (read-only name) with Edit17 its code (hidden) and btnPickSupplier, Edit11 保质期, Edit12
// 生产日期, Edit13 积分, btnMorePrices 更多价格, Panel3 unit panel with ComboBox2 大单位, ComboBox3 第二单位, ComboBox4
// 第三单位, Edit14 C1, Edit15 C2, Edit16 规格 and btnHelp, with labelUnitPrompt (the hint line) under it; PageControl1
// with TabSheet1 and TabSheet2 (更多价格: read-only editPriceCode and editPriceRetail, boxes PriceEdit1 … PriceEdit20,
// btnPriceConfirm 确 定 and btnPriceCancel 取 消); CheckBox1 保存后复制新增商品; SpeedButton5 保存, SpeedButton6 关闭,
// SpeedButton7 货类, SpeedButton8 计量单位; BitBtn10 the hidden start-entry step.
// Form: TFrm_product
class ProductEditorForm : public QDialog {
    Q_OBJECT
  public:
    explicit ProductEditorForm(Tdata &data, QWidget *parent = nullptr);

    // ProductEditMode 2: a new product.
    void openNew();
    // ProductEditMode 1: the product `code`; false (after "当前无资料可修改!") when it cannot be loaded.
    bool openChange(const QString &code);

    int ProductEditMode = 2;
    // The code the last new-product save of this program run made.
    static QString NewProductCode;

  protected:
    // Enter moves to the next box.
    void keyPressEvent(QKeyEvent *event) override;
    // An empty C1 becomes "1" when it is entered.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildPage1(QWidget *page);
    void buildUnitPanel(QWidget *page);
    void buildPricePage(QWidget *page);
    void fillCategories();
    void fillUnits();
    void selectCategory(const QString &code);
    void startEntry();
    void chooseCategoryClicked(); // 选择>
    void saveClicked();           // 保存
    void editCategoriesClicked(); // 货类
    void editUnitsClicked();      // 计量单位
    void openLocationWindow();    // 仓库信息设置, when no location exists
    void chooseSupplierClicked(); // the supplier picker; the stored supplier stays until another is chosen
    void showHelp();
    void pricePageShown(int page);
    void confirmPrices(); // 确 定 of the price page
    void showPurchasePrice();
    void unitsChanged();
    void unitsEdited(); // the user changed a unit or a count
    void nameChanged();
    void barcodeLeft();
    void zeroEmptyPrices();
    UnitPanel panel() const;
    ProductForm form() const;
    void showRecord(const ProductRecord &product);

    Tdata &m_data;
    std::optional<ProductRecord> m_stored;
    bool m_unitsTouched = false;
    bool m_barcodeKeepsFocus = false; // the bar-code warning came on Enter: the Enter moves the focus nowhere
    bool m_filling = false;
    QTabWidget *m_pages;
    QComboBox *m_category, *m_large, *m_second, *m_third;
    QLineEdit *m_code, *m_shorthand, *m_name, *m_barcode, *m_purchase, *m_wholesale, *m_retail, *m_lower, *m_upper;
    QLineEdit *m_supplierName, *m_supplierCode, *m_priceCode, *m_priceRetail;
    QLineEdit *m_shelfLife, *m_productionDate, *m_points, *m_c1, *m_c2, *m_spec;
    QLabel *m_purchaseLabel, *m_unitPrompt;
    QWidget *m_unitPanel, *m_c1Row, *m_c2Row;
    QLabel *m_c1Caption, *m_c1Unit, *m_c2Caption, *m_c2Unit; // "1箱 =" [C1] "袋", "1袋 =" [C2] "包"
    QCheckBox *m_copyAfterSave;
    std::array<QLineEdit *, 20> m_prices{};
};

} // namespace masterdata
