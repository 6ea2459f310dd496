/*
 * Builds and drives the product list dialog. The constructor lays out the tool bar, the search
 * grid, the category tree and the data grid, wires each control to a slot, and loads the first
 * list. Tree clicks and searches store their statement in ProductListCondition and pass it to
 * load, which fills the model and sets 记录数 either by counting the rows or from a separate count
 * statement. Picking mode (ProductPickMode "000", set by setPicking and cleared in done) makes row
 * clicks collect ProductChoice entries. Till mode hides the writing controls, and allowed then
 * refuses every right.
 */
#include "masterdata/windows/ProductListForm.h"

#include "masterdata/logic/CategoryStore.h"
#include "masterdata/logic/ProductListModel.h"
#include "masterdata/logic/ProductListQuery.h"
#include "masterdata/windows/CategoryTreeWidget.h"
#include "masterdata/windows/Pickers.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/settings/ComboLists.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// Makes an unparented line edit with the given object name; it gets its parent once the
// constructor places it in a layout installed on the dialog.
QLineEdit *searchBox(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

// The tree, grid and edits start without a parent and are adopted through the layouts below; only
// the model, the menu and the dialog's own children are parented here directly.
ProductListForm::ProductListForm(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_tree(new CategoryTreeWidget(data)), m_grid(new DataGrid),
      m_model(new ProductListModel(this)), m_code(searchBox("Edit1")), m_shorthand(searchBox("Edit2")),
      m_name(searchBox("Edit3")), m_supplier(searchBox("Edit4")), m_barcode(searchBox("Edit5")),
      m_unclassified(new QCheckBox(QStringLiteral("只显示类别未规类的商品"))), m_location(new QComboBox),
      m_count(new QLabel), m_popup(new QMenu(this))
{
    setObjectName(QStringLiteral("Tfrm_spzl"));
    setWindowTitle(QStringLiteral("商品资料管理"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_unclassified->setObjectName(QStringLiteral("CheckBox1"));
    m_unclassified->setToolTip(QStringLiteral("将没有规类的商品过滤出来"));
    m_location->setObjectName(QStringLiteral("ComboBox1"));
    m_location->hide();
    m_count->setObjectName(QStringLiteral("Label10"));
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));

    auto *tools = new QHBoxLayout;
    // The two lists are paired by index: button i runs handler i. An entry added to one list needs
    // its partner at the same place in the other, or buttons run the wrong slot.
    const QList<QPair<const char *, QString>> toolButtons = {
        {"SpeedButton1", QStringLiteral("关闭")}, {"SpeedButton2", QStringLiteral("新增")},
        {"SpeedButton3", QStringLiteral("修改")}, {"SpeedButton4", QStringLiteral("删除")},
        {"SpeedButton5", QStringLiteral("排序")}, {"SpeedButton6", QStringLiteral("打印")},
        {"SpeedButton7", QStringLiteral("导入")}, {"SpeedButton8", QStringLiteral("导出")},
        {"SpeedButton9", QStringLiteral("货类")}};
    const QList<void (ProductListForm::*)()> handlers = {
        &ProductListForm::reject,        &ProductListForm::newClicked,     &ProductListForm::changeClicked,
        &ProductListForm::deleteClicked, &ProductListForm::showSortedList, &ProductListForm::printClicked,
        &ProductListForm::importClicked, &ProductListForm::exportClicked,  &ProductListForm::editCategoriesClicked};
    for (int i = 0; i < toolButtons.size(); ++i) {
        auto *b = new QPushButton(toolButtons[i].second);
        b->setObjectName(QString::fromLatin1(toolButtons[i].first));
        // Push buttons in a QDialog are auto-default, so Enter would click one of them; turning
        // this off keeps Enter from closing the dialog or triggering an action.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handlers[i]);
        tools->addWidget(b);
    }
    tools->addStretch();

    auto *search = new QGridLayout;
    const QList<QPair<QString, QLineEdit *>> boxes = {{QStringLiteral("编  码："), m_code},
                                                      {QStringLiteral("速记码："), m_shorthand},
                                                      {QStringLiteral("品名："), m_name},
                                                      {QStringLiteral("供应商："), m_supplier},
                                                      {QStringLiteral("条形码："), m_barcode}};
    auto *pickSupplier = new QPushButton(QStringLiteral("..."));
    pickSupplier->setObjectName(QStringLiteral("btnPickSupplier"));
    pickSupplier->setToolTip(QStringLiteral("查找供应商"));
    pickSupplier->setAutoDefault(false);
    pickSupplier->setFixedWidth(pickSupplier->sizeHint().height() * 2);
    // Each box takes two columns, its label at 2i and its editor at 2i+1: 编码 fills columns 0–1 and
    // 条形码 fills 8–9. Only the supplier box shares its cell, with the picker button beside it.
    for (int i = 0; i < boxes.size(); ++i) {
        search->addWidget(new QLabel(boxes[i].first), 0, i * 2);
        if (boxes[i].second != m_supplier) {
            search->addWidget(boxes[i].second, 0, i * 2 + 1);
            continue;
        }
        auto *cell = new QHBoxLayout;
        cell->addWidget(m_supplier, 1);
        cell->addWidget(pickSupplier);
        search->addLayout(cell, 0, i * 2 + 1);
    }
    connect(pickSupplier, &QPushButton::clicked, this, &ProductListForm::findSupplier);
    auto *find = new QPushButton(QStringLiteral("查询"));
    find->setObjectName(QStringLiteral("BitBtn1"));
    find->setToolTip(QStringLiteral("开始查询商品"));
    find->setAutoDefault(false);
    // The second row reuses those columns: the check box spans 0–3, 查询 sits at 4, the 记录数 label
    // and value at 6–7, and the hidden location box at 8.
    search->addWidget(m_unclassified, 1, 0, 1, 4);
    search->addWidget(find, 1, 4);
    search->addWidget(new QLabel(QStringLiteral("记录数：")), 1, 6);
    search->addWidget(m_count, 1, 7);
    search->addWidget(m_location, 1, 8);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(search);
    rightLayout->addWidget(m_grid);
    auto *split = new QSplitter;
    split->addWidget(m_tree);
    split->addWidget(right);
    // The right pane, holding the search fields and the grid, takes four parts of any extra width
    // for each part the tree gets.
    split->setStretchFactor(1, 4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(split);
    resize(1100, 680);

    // N1 closes the dialog through accept, which ends a pick; showEvent shows it only while
    // picking.
    m_importSelected = m_popup->addAction(QStringLiteral("导入选中行的商品"), this, &QDialog::accept);
    m_importSelected->setObjectName(QStringLiteral("N1"));
    m_popup->addAction(QStringLiteral("批量删除选中行"), this, &ProductListForm::deleteSelectedClicked)
        ->setObjectName(QStringLiteral("N2"));
    m_popup->addAction(QStringLiteral("批量修改商品类别"), this, &ProductListForm::changeCategoryClicked)
        ->setObjectName(QStringLiteral("N3"));
    // customContextMenuRequested reports viewport coordinates for a scroll area, so the point is
    // mapped from the viewport, not the view, before the menu pops up.
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_popup->popup(m_grid->view()->viewport()->mapToGlobal(at)); });

    connect(find, &QPushButton::clicked, this, &ProductListForm::runSearch);
    connect(m_grid->view(), &QTableView::clicked, this, &ProductListForm::rowClicked);
    connect(m_tree, &CategoryTreeWidget::nodeClicked, this, &ProductListForm::categoryClicked); // any mouse button
    // In picking mode changeClicked accepts, so a double click ends the pick instead of opening
    // the editor.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &ProductListForm::changeClicked);

    // every product: counted from the counts kept by category, as 排序 counts them
    load(productListOpenStatement(), productCategoryCountStatement(QString(), true));
    m_grid->setModel(m_model);
    // The opening list leaves no condition behind, so 打印 falls back to its own rules until a tree
    // click or search sets one.
    ProductListCondition = {};
    CreateTree(categoryRootCaption(), categoryRootCode());
    // If the location list cannot be read, the box holds only 全部仓库.
    m_location->addItems(addComboItems(m_data, AddedList::Locations).valueOr({}));
    m_location->addItem(QStringLiteral("全部仓库"));
    // 全部仓库 was appended last, so index count-1 selects it.
    m_location->setCurrentIndex(m_location->count() - 1); // the hidden box searches every location
}

// Must come before exec(). showEvent reads picking() to decide whether N1 is shown, and each
// choice takes this location.
void ProductListForm::setPicking(const QString &location)
{
    ProductPickMode = QStringLiteral("000");
    ProductPickWarehouse = location;
}

// Hides SpeedButton1 through SpeedButton9, 关闭 included, looked up by the object names the
// constructor gave them; a name that is not found is skipped. With the context menu off, N1–N3
// cannot be reached.
void ProductListForm::setTillMode(bool showPurchasePrice)
{
    m_tillMode = true;
    m_tillPurchasePrice = showPurchasePrice;
    for (int i = 1; i <= 9; ++i)
        if (auto *b = findChild<QPushButton *>(QStringLiteral("SpeedButton%1").arg(i))) b->hide();
    m_unclassified->hide();
    m_grid->view()->setContextMenuPolicy(Qt::NoContextMenu);
}

void ProductListForm::CreateTree(const QString &rootCaption, const QString &rootCode)
{
    m_tree->CreateTree(rootCaption, rootCode);
}

// Runs on every show, so the picking state and the rights are read again each time. 进价 follows the
// till flag in till mode and the operator's 可查看商品进价 right otherwise.
void ProductListForm::showEvent(QShowEvent *event)
{
    m_importSelected->setVisible(picking());
    for (const QString &unseen : productListUnseenColumns())
        m_grid->view()->setColumnHidden(m_model->columnIndex(unseen), true);
    const int purchase = m_model->columnIndex(QStringLiteral("进价"));
    m_grid->view()->setColumnHidden(
        purchase, !(m_tillMode ? m_tillPurchasePrice : holdsRight(m_data, QStringLiteral("可查看商品进价"))));
    if (m_tillMode) m_tree->expandAll();
    QDialog::showEvent(event);
}

// Example: rows {3,5} are selected and a ctrl-click adds 7. The selection {3,5,7} is not {7}, so 7
// is appended to the list. A plain click on 7 leaves {7}, which clears the list before appending
// 7. A ctrl-click that deselects 5 removes the first equal entry.
void ProductListForm::rowClicked(const QModelIndex &index)
{
    if (!picking() || !index.isValid()) return;
    // a click that leaves only its own row selected starts the list again (one that unselects a row keeps the
    // rows still selected); the clicked row goes in when the click selected it and out when it left it unselected
    const int row = m_grid->rowAtPosition(index.row());
    const QList<int> selected = m_grid->selectedRows();
    if (selected == QList<int>{row}) m_choices.clear();
    const ProductChoice choice =
        makeProductChoice(m_model->valueAt(row, QStringLiteral("编码")).toString(),
                          m_model->valueAt(row, QStringLiteral("单位")).toString(), ProductPickWarehouse,
                          m_model->valueAt(row, QStringLiteral("售价")).toDouble(),
                          m_model->valueAt(row, QStringLiteral("品名")).toString());
    if (selected.contains(row))
        m_choices << choice;
    else
        m_choices.removeOne(choice);
}

// accept and reject both end here, so ProductPickMode is cleared whatever the result, and
// picking() is false after the window closes.
void ProductListForm::done(int result)
{
    ProductPickMode.clear();
    QDialog::done(result);
}

// When the model fails to load, the error is shown and 记录数 keeps its old value.
void ProductListForm::load(const SqlStatement &statement)
{
    if (Result<void> loaded = m_model->load(m_data, statement); !loaded) return showError(loaded.error());
    showCount();
}

// canFetchMore false means the model holds every row, so rowCount is exact. Otherwise the count
// statement is run, and if it fails the label is left empty.
void ProductListForm::load(const SqlStatement &statement, const SqlStatement &count)
{
    if (Result<void> loaded = m_model->load(m_data, statement); !loaded) return showError(loaded.error());
    // a list read whole is its own count
    if (!m_model->canFetchMore()) {
        m_count->setText(QString::number(m_model->rowCount()));
        return;
    }
    Result<qint64> counted = productCount(m_data, count);
    m_count->setText(counted ? QString::number(*counted) : QString());
}

// A failed totals query empties the label rather than leaving a stale number.
void ProductListForm::showCount()
{
    // the rows listed, counted without the list's order
    Result<SqlListModel::Totals> counted = m_model->totals({});
    m_count->setText(counted ? QString::number(counted->count) : QString());
}

// A node counts as the root when it is the tree's root or has an empty name. In till mode the
// prefix statement is counted by rows; otherwise the per-category count statement is used.
void ProductListForm::categoryClicked()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item) return;
    const bool root = m_tree->isRoot(item) || CategoryTreeWidget::nameOf(item).isEmpty();
    const QString code = CategoryTreeWidget::codeOf(item);
    if (m_tillMode) {
        ProductListCondition = productCodePrefixStatement(code, root);
        load(ProductListCondition);
        return;
    }
    ProductListCondition = productCategoryStatement(code, root);
    load(ProductListCondition, productCategoryCountStatement(code, root));
}

// The hidden location box adds its current text, normally 全部仓库, to the criteria. The edit boxes
// are cleared only after the statement is built from them.
void ProductListForm::runSearch()
{
    const ProductListCriteria criteria{m_code->text(),
                                       m_shorthand->text(),
                                       m_name->text(),
                                       m_supplier->text(),
                                       m_barcode->text(),
                                       m_location->currentText(),
                                       m_unclassified->isChecked()};
    ProductListCondition = productListSearchStatement(criteria);
    load(ProductListCondition);
    if (m_tillMode) return; // the till's browser keeps the texts
    for (QLineEdit *e : {m_code, m_shorthand, m_name, m_supplier, m_barcode})
        e->clear();
}

// Uses the same count as the opening list: every category, counted from the root.
void ProductListForm::showSortedList()
{
    load(productListSortedStatement(), productCategoryCountStatement(QString(), true));
}

// The codes come back trimmed, in the order of the rows given.
QStringList ProductListForm::codesOf(const QList<int> &rows) const
{
    QStringList codes;
    for (int row : rows)
        codes << m_model->valueAt(row, QStringLiteral("编码")).toString().trimmed();
    return codes;
}

// Till mode refuses before checkRight runs, so nothing is asked of the database there.
bool ProductListForm::allowed(const QString &right)
{
    if (m_tillMode) return false; // nothing in the till's browser writes
    return checkRight(m_data, right);
}

// Only the chosen party's name is used; a cancelled pick leaves the box unchanged.
void ProductListForm::findSupplier()
{
    if (m_tillMode) return; // the till's browser opens no picker
    if (const auto chosen = pickSupplier(m_data, PartyWants::Name, this)) m_supplier->setText(chosen->name);
}

} // namespace masterdata
