#pragma once

#include "foundation/logic/products/ProductSearch.h"
#include "masterdata/logic/ProductPick.h"

#include <QDialog>
#include <QStringList>

class CategoryTreeWidget;
class DataGrid;
class ProductListModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class Tdata;

namespace masterdata {

// The product list "商品资料管理", which also serves the document windows as the product picker.
// Controls: TreeView1 (categories), DBGridEh1 (products), Edit1 编码, Edit2 速记码, Edit3 品名, Edit4 供应商,
// Edit5 条形码 (btnPickSupplier 查找供应商 beside Edit4), CheckBox1 只显示类别未规类的商品, BitBtn1 search, Label10
// 记录数, ComboBox1 location (hidden); tool bar SpeedButton1 关闭, SpeedButton2 新增, SpeedButton3 修改, SpeedButton4
// 删除, SpeedButton5 排序, SpeedButton6 打印, SpeedButton7 导入, SpeedButton8 导出, SpeedButton9 货类; pop-up
// PopupMenu1 with N1 导入选中行的商品, N2 批量删除选中行, N3 批量修改商品类别.
//
// As a picker (see pickProducts): setPicking(location) before exec(); however the window closes, the rows
// selected at that moment are its choice, one line each for the location, in the list's order.
// Form: Tfrm_spzl
class ProductListForm : public QDialog {
    Q_OBJECT
  public:
    explicit ProductListForm(Tdata &data, QWidget *parent = nullptr);

    QString ProductPickMode;           // "000" while picking
    QString ProductPickWarehouse;      // the location written into each entry
    QString BatchCategoryCode;         // the category of the last batch change
    SqlStatement ProductListCondition; // the rows of the last tree click or search (打印 reads them)

    void setPicking(const QString &location);
    // The till's read-only browser: no tool bar, no pop-up menu, no editor, no supplier picker (nothing in it
    // writes); 进价 shown only when `showPurchasePrice`; a category lists the products whose codes begin with its
    // code; searches keep their texts.
    void setTillMode(bool showPurchasePrice);
    bool picking() const { return ProductPickMode == QStringLiteral("000"); }
    // The rows selected when the picker closed; empty before it closed or when none was selected.
    const QList<ProductChoice> &choices() const { return m_choices; }

    // Builds the category tree (root caption and code).
    void CreateTree(const QString &rootCaption, const QString &rootCode);
    DataGrid *grid() const { return m_grid; }

    void done(int result) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void rowClicked(const QModelIndex &index); // picking: the clicked row into or out of the picked rows
    void categoryClicked();
    void runSearch();             // 查询
    void findSupplier();          // 查找供应商: the supplier picker fills the 供应商 box
    void newClicked();            // 新增
    void changeClicked();         // 修改 and double-click
    void deleteClicked();         // 删除
    void showSortedList();        // 排序
    void printClicked();          // 打印
    void importClicked();         // 导入
    void exportClicked();         // 导出
    void editCategoriesClicked(); // 货类
    void deleteSelectedClicked(); // 批量删除选中行
    void changeCategoryClicked(); // 批量修改商品类别
    bool allowed(const QString &right);
    // Lists the statement's rows and shows their count (记录数).
    void load(const SqlStatement &statement);
    // The same, 记录数 from `count` (the counts kept by category) instead of counting the rows.
    void load(const SqlStatement &statement, const SqlStatement &count);
    void showCount();
    QStringList codesOf(const QList<int> &rows) const;

    Tdata &m_data;
    CategoryTreeWidget *m_tree;
    DataGrid *m_grid;
    ProductListModel *m_model;
    QLineEdit *m_code, *m_shorthand, *m_name, *m_supplier, *m_barcode;
    QCheckBox *m_unclassified;
    QComboBox *m_location;
    QLabel *m_count;
    QMenu *m_popup;
    QAction *m_importSelected;
    QList<ProductChoice> m_choices; // the picked rows, one entry a clicked row (a range marks none)
    bool m_tillMode = false;
    bool m_tillPurchasePrice = false;
};

} // namespace masterdata
