/*
 * The 导入进货订单 dialog. 执行查询 (or "$" typed into 供商名称) builds a LookupFilter from the boxes and loads
 * the open orders through openOrdersStatement, then retitles some columns. Changing the current
 * order reloads the lower grid with that order's lines. "<导入进货" or a double-click hands the
 * order's number to the receipt window given at construction, and the dialog closes only when that
 * import succeeds. 明细打印 prints the order with the order template, and 查找客户 fills the supplier
 * boxes from the supplier picker.
 */
#include "purchasing/windows/OpenOrderImportForm.h"

#include "purchasing/logic/OrderImport.h"
#include "purchasing/logic/PurchaseDocumentPrint.h"
#include "purchasing/windows/PurchaseDocumentPrinting.h"
#include "purchasing/windows/PurchaseReceiptForm.h"

#include "inventory/logic/documents/DocumentEngine.h"
#include "masterdata/windows/Pickers.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
// The order list's titles where they are not the field's name.
const char *const kOrderTitles[][2] = {{"数量合计", "订货数量合计"},
                                       {"金额合计", "订货金额合计"},
                                       {"日期", "下单日期"},
                                       {"本次付款", "去零头"},
                                       {"摘要", "订单性质"}};
} // namespace

namespace purchasing {

// Builds the filter grid, buttons and the two grids split vertically, then wires the signals. No
// query runs until 执行查询 or "$".
OpenOrderImportForm::OpenOrderImportForm(Tdata &data, PurchaseReceiptForm *receipt, QWidget *parent)
    : QDialog(parent), m_data(data), m_receipt(receipt)
{
    setObjectName(QStringLiteral("frm_khddexcel_input_excel"));
    setWindowTitle(QStringLiteral("导入进货订单"));
    resize(1000, 620);
    auto *layout = new QVBoxLayout(this);
    auto *filters = new QGridLayout;
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_number = edit("Edit1");
    m_note = edit("Edit2");
    m_partyName = edit("Edit3");
    m_partyCode = edit("Edit4");
    // The delivery-date range starts 30 days before today and ends today.
    m_from = new QDateEdit(today().addDays(-30), this);
    m_from->setObjectName(QStringLiteral("dt1"));
    m_to = new QDateEdit(today(), this);
    m_to->setObjectName(QStringLiteral("dt2"));
    for (QDateEdit *d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("ComboBox1"));
    // The blank first item means no sort is chosen, and openOrdersStatement then sorts by 公司名.
    m_sort->addItem(QString());
    m_sort->addItems(purchasing::openOrderSortColumns());
    auto *supplier = new QPushButton(QStringLiteral("..."), this);
    supplier->setObjectName(QStringLiteral("BitBtn7"));
    supplier->setToolTip(QStringLiteral("查找客户"));
    supplier->setFixedWidth(28);
    auto *partyBox = new QHBoxLayout;
    partyBox->addWidget(m_partyName, 1);
    partyBox->addWidget(supplier);
    int column = 0;
    // Fields sit four per row, each taking a label column and a field column: entry c goes to row
    // c/4 and columns (c%4)*2 and +1. For example, 交货日期 (c=4) lands at row 1, columns 0 and 1. The
    // null entry places the name box with its "..." button.
    for (auto [caption, w] : {std::pair<const char *, QWidget *>{"单据号", m_number},
                              {"附加说明", m_note},
                              {"供商名称", nullptr},
                              {"供商编码", m_partyCode},
                              {"交货日期", m_from},
                              {"至", m_to},
                              {"排序", m_sort}}) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        filters->addWidget(label, column / 4, (column % 4) * 2);
        if (w)
            filters->addWidget(w, column / 4, (column % 4) * 2 + 1);
        else
            filters->addLayout(partyBox, column / 4, (column % 4) * 2 + 1);
        ++column;
    }
    layout->addLayout(filters);
    auto *buttons = new QHBoxLayout;
    auto *query = new QPushButton(QStringLiteral("执行查询"), this);
    query->setObjectName(QStringLiteral("BitBtn1"));
    auto *import = new QPushButton(QStringLiteral("<导入进货"), this);
    import->setObjectName(QStringLiteral("BitBtn5"));
    import->setToolTip(QStringLiteral("导入进货入库"));
    auto *print = new QPushButton(QStringLiteral("明细打印"), this);
    print->setObjectName(QStringLiteral("BitBtn2"));
    auto *quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("BitBtn6"));
    for (QPushButton *b : {query, import, print, quit})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto *split = new QSplitter(Qt::Vertical, this);
    m_orders = new DataGrid(split);
    m_orders->setObjectName(QStringLiteral("DBGrid1"));
    m_lines = new DataGrid(split);
    m_lines->setObjectName(QStringLiteral("DBGrid2"));
    m_orderModel = new SqlListModel(this);
    m_orderModel->setMoneyColumns({QStringLiteral("金额合计")});
    m_orderModel->setFlagColumns({QStringLiteral("审核标志")});
    m_lineModel = new SqlListModel(this);
    m_lineModel->setMoneyColumns({QStringLiteral("金额"), QStringLiteral("件进价")});
    m_orders->setModel(m_orderModel);
    m_lines->setModel(m_lineModel);
    layout->addWidget(split, 1);
    // Switching autoDefault off on every button leaves the query button as the only default.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    query->setDefault(true); // Enter in a filter box runs the query
    connect(query, &QPushButton::clicked, this, &OpenOrderImportForm::queryClicked);
    connect(import, &QPushButton::clicked, this, &OpenOrderImportForm::importCurrent);
    connect(print, &QPushButton::clicked, this, &OpenOrderImportForm::printCurrent);
    connect(supplier, &QPushButton::clicked, this, &OpenOrderImportForm::pickSupplier);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Moving to another order reloads its lines, and a double-click imports it as "<导入进货" does.
    connect(m_orders, &DataGrid::currentRowChanged, this, &OpenOrderImportForm::showLines);
    connect(m_orders, &DataGrid::rowDoubleClicked, this, &OpenOrderImportForm::importCurrent);
    // "$" in 供商名称 runs the query and is not typed
    connect(m_partyName, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires only for user edits, not for setText, so removing the "$" here does not
        // trigger this handler again.
        if (!text.contains(QLatin1Char('$'))) return;
        m_partyName->setText(QString(text).remove(QLatin1Char('$')));
        queryClicked();
    });
}

// Returns the first visible top-level receipt window, or nullptr when none is visible.
PurchaseReceiptForm *OpenOrderImportForm::openReceiptWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *receipt = qobject_cast<PurchaseReceiptForm *>(w); receipt && receipt->isVisible()) return receipt;
    return nullptr;
}

void OpenOrderImportForm::queryClicked()
{
    LookupFilter f;
    f.dateFrom = dateText(m_from->date());
    f.dateTo = dateText(m_to->date());
    f.number = m_number->text().trimmed();
    f.remark = m_note->text().trimmed();
    f.partyCode = m_partyCode->text().trimmed();
    f.partyName = m_partyName->text().trimmed();
    // This may be the blank item, which falls back to the default sort.
    f.sortColumn = m_sort->currentText();
    const Result<SqlStatement> statement = purchasing::openOrdersStatement(f);
    if (!statement) return showError(statement.error());
    if (Result<void> loaded = m_orderModel->load(m_data, statement->sql, statement->values); !loaded)
        return showError(loaded.error());
    // Columns are retitled by field name after each load, and only those present in the result are
    // touched.
    const QSqlRecord fields = m_orderModel->record();
    for (const auto &title : kOrderTitles)
        if (const int c = fields.indexOf(QString::fromUtf8(title[0])); c >= 0)
            m_orderModel->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(title[1]));
    // showLines runs even when no order was found, so the lines of a previous query are cleared.
    if (m_orders->rowCount() > 0) m_orders->selectRow(0);
    showLines();
}

QString OpenOrderImportForm::currentOrder() const
{
    const int row = m_orders->currentRow();
    // Reads the trimmed 单号 of the current row, or "" when no row is current.
    return row < 0 ? QString() : m_orderModel->valueAt(row, QStringLiteral("单号")).toString().trimmed();
}

void OpenOrderImportForm::showLines()
{
    const QString number = currentOrder();
    if (number.isEmpty()) return m_lineModel->clear();
    inventory::DocumentEngine engine(m_data);
    // The lines shown come from DocumentEngine's statement for the purchase-order kind, not from
    // receiptFromOrder.
    const SqlStatement lines = engine.linesStatement(documentKind(TDocumentKind::dkPurchaseOrder), number);
    if (Result<void> loaded = m_lineModel->load(m_data, lines.sql, lines.values); !loaded) showError(loaded.error());
}

void OpenOrderImportForm::importCurrent()
{
    const QString number = currentOrder();
    if (number.isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("当前无订单可导入!"));
        return;
    }
    // the import writes only into a receipt window that is open
    if (!m_receipt) {
        prompts().information(promptTitle(), QStringLiteral("请先打开商品进货管理窗口,再导入订单!"));
        return;
    }
    // m_receipt is a QPointer, so a receipt window closed after this dialog opened reads as null
    // above. On a failed import the dialog stays open.
    if (m_receipt->ImportOrderLines(number)) accept();
}

void OpenOrderImportForm::printCurrent()
{
    const QString number = currentOrder();
    if (number.isEmpty()) return;
    // The preview offers page setup and uses the title 销售明细报表.
    printPurchaseDocument(m_data, documentKind(TDocumentKind::dkPurchaseOrder), number, QStringLiteral("销售明细报表"),
                          purchasing::orderTemplate(), PreviewPageSetup::Offered, this);
}

void OpenOrderImportForm::pickSupplier()
{
    const std::optional<masterdata::PartyChoice> chosen =
        masterdata::pickSupplier(m_data, masterdata::PartyWants::CodeAndName, this, m_partyName->text().trimmed());
    if (chosen) masterdata::writePartyChoice(*chosen, m_partyName, m_partyCode);
}

} // namespace purchasing
