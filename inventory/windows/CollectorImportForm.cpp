/*
 * Reads a data collector's delimited text file into a work table, then imports that table's rows
 * into the entry window's document lines in batches. The chosen file, separator, bar-code column
 * and quantity column drive readCollectorFile. The chosen mode, which sets how a scanned quantity
 * meets an existing line, drives importCollectorRows. After each read or import the grid and the
 * record count are reloaded from the work table, so rows that were not imported stay in view.
 * CollectorFormSetup supplies the table, captions, object names, batch size and what is done with
 * the imported lines. openModeless keeps one window per name under the entry window and disables
 * that window while the dialog is open.
 */
#include "inventory/windows/CollectorImportForm.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <tuple>

namespace inventory {

namespace {
// Each pair is the caption shown in ComboBox1 and the separator stored as that item's data;
// readFile passes the data, so 回车换行 passes the two characters "\r\n".
const char *const kSeparators[][2] = {{"逗号分隔", ","}, {"分号分隔", ";"}, {"TAB分隔", "\t"},
                                      {"空格分隔", " "}, {"冒号分隔", ":"}, {"回车换行", "\r\n"}};
}

CollectorImportForm::CollectorImportForm(Tdata &data, TDocumentEntryForm &entry, CollectorFormSetup setup,
                                         QWidget *parent)
    : QDialog(parent ? parent : &entry), m_data(data), m_entry(entry), m_setup(std::move(setup))
{
    setWindowTitle(QStringLiteral("盘点机数据导入"));
    resize(720, 560);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(m_setup.headline, this));
    auto *settings = new QGridLayout;
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("Edit1"));
    m_file->setReadOnly(true);
    auto *choose = new QPushButton(QStringLiteral("选择文件..."), this);
    choose->setObjectName(m_setup.chooseName);
    m_separator = new QComboBox(this);
    m_separator->setObjectName(QStringLiteral("ComboBox1"));
    for (const auto &s : kSeparators)
        m_separator->addItem(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]));
    m_barcodeColumn = new QComboBox(this);
    m_barcodeColumn->setObjectName(QStringLiteral("ComboBox2"));
    m_quantityColumn = new QComboBox(this);
    m_quantityColumn->setObjectName(QStringLiteral("ComboBox3"));
    // Both lists offer columns 1 to 5, and index i stands for column i + 1.
    for (QComboBox *c : {m_barcodeColumn, m_quantityColumn})
        for (int i = 1; i <= 5; ++i)
            c->addItem(QString::number(i));
    // Quantity starts on column 2 (index 1), the value m_quantityIndex starts with, so the two
    // choices never begin on the same column.
    m_quantityColumn->setCurrentIndex(1);
    settings->addWidget(new QLabel(QStringLiteral("文件："), this), 0, 0);
    settings->addWidget(m_file, 0, 1, 1, 4);
    settings->addWidget(choose, 0, 5);
    settings->addWidget(new QLabel(QStringLiteral("分隔符"), this), 1, 0);
    settings->addWidget(m_separator, 1, 1);
    settings->addWidget(new QLabel(QStringLiteral("条码在第"), this), 1, 2);
    settings->addWidget(m_barcodeColumn, 1, 3);
    settings->addWidget(new QLabel(QStringLiteral("数量在第"), this), 1, 4);
    settings->addWidget(m_quantityColumn, 1, 5);
    layout->addLayout(settings);
    auto *modes = new QGroupBox(m_setup.modeCaption, this);
    modes->setObjectName(QStringLiteral("RadioGroup1"));
    auto *modeRow = new QHBoxLayout(modes);
    m_mode = new QButtonGroup(this);
    // Each radio button's id in the group is its ScanMode value, so importRows turns checkedId
    // straight back into a ScanMode.
    const std::tuple<const char *, const char *, ScanMode> kModes[] = {
        {"rb1", "完全按本次导入数量", ScanMode::SetQuantity},
        {"rb2", "忽略本次数量", ScanMode::Keep},
        {"rb3", "和本次数量之和", ScanMode::AddQuantity}};
    for (const auto &[name, caption, mode] : kModes) {
        auto *r = new QRadioButton(QString::fromUtf8(caption), modes);
        r->setObjectName(QString::fromLatin1(name));
        m_mode->addButton(r, int(mode));
        modeRow->addWidget(r);
    }
    // One mode is checked from the start, so checkedId names a mode even if the user never touches
    // the group.
    m_mode->button(int(ScanMode::SetQuantity))->setChecked(true);
    layout->addWidget(modes);
    auto *buttons = new QHBoxLayout;
    auto *read = new QPushButton(QStringLiteral("读取数据"), this);
    read->setObjectName(m_setup.readName);
    auto *import = new QPushButton(QStringLiteral("导入数据"), this);
    import->setObjectName(m_setup.importName);
    m_count = new QLabel(this);
    m_count->setObjectName(m_setup.countName);
    buttons->addWidget(read);
    buttons->addWidget(import);
    // A setup with an empty closeName gets no 取 消 button; such a window is closed by its frame or
    // by accept.
    if (!m_setup.closeName.isEmpty()) {
        auto *close = new QPushButton(QStringLiteral("取 消"), this);
        close->setObjectName(m_setup.closeName);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(close);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_count);
    layout->addLayout(buttons);
    m_rows = new DataGrid(this);
    m_rows->setObjectName(m_setup.gridName);
    m_rowModel = new SqlListModel(this);
    m_rows->setModel(m_rowModel);
    // titles sort (DataGrid); the footer counts the rows and adds up their quantities
    m_rows->setFooter(QStringLiteral("条形码"), DataGrid::FooterKind::Count);
    m_rows->setFooter(m_setup.table.quantityTitle, DataGrid::FooterKind::Sum);
    layout->addWidget(m_rows, 1);
    // The note quotes the batch size so users split files to match it.
    layout->addWidget(new QLabel(QStringLiteral("说明：导入操作后，没有商品资料的信息会留在列表中\n"
                                                "为了提高效率，建议每次导入数据为%1条")
                                     .arg(m_setup.batch),
                                 this));
    // Dialog buttons are auto-default, so Enter would press one of them; turning that off keeps
    // Enter from choosing a file or importing.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &CollectorImportForm::chooseFile);
    connect(read, &QPushButton::clicked, this, &CollectorImportForm::readFile);
    connect(import, &QPushButton::clicked, this, &CollectorImportForm::importRows);
    // Each lambda passes the member that remembers its list's last good index, so columnChanged
    // can either restore it or update it.
    connect(m_barcodeColumn, &QComboBox::currentIndexChanged, this,
            [this] { columnChanged(m_barcodeColumn, m_barcodeIndex); });
    connect(m_quantityColumn, &QComboBox::currentIndexChanged, this,
            [this] { columnChanged(m_quantityColumn, m_quantityIndex); });
    // Rows already in the work table from an earlier read show as soon as the window opens.
    reloadRows();
}

void CollectorImportForm::columnChanged(QComboBox *changed, int &remembered)
{
    // Example: bar code on column 1 (index 0) and quantity on column 2; choosing 1 for quantity
    // makes both indexes 0, so the user is warned and the quantity list returns to index 1.
    if (m_barcodeColumn->currentIndex() == m_quantityColumn->currentIndex()) {
        prompts().information(promptTitle(), QStringLiteral("条码和数量不能在同一列!"));
        // Without the blocker, setting the index back would emit currentIndexChanged and run this
        // check again.
        const QSignalBlocker quiet(changed);
        changed->setCurrentIndex(remembered);
        return;
    }
    remembered = changed->currentIndex();
}

void CollectorImportForm::setFile(const QString &path)
{
    m_file->setText(path);
}

void CollectorImportForm::chooseFile()
{
    const QString path = fileDialogs().getOpenFileName(this, QStringLiteral("选择文件"), QString(),
                                                       QStringLiteral("文本文件TXT (*.txt)"));
    if (!path.isEmpty()) setFile(path);
}

void CollectorImportForm::readFile()
{
    CollectorFileLayout layout;
    layout.separator = m_separator->currentData().toString();
    // The lists are zero-based and the file layout counts columns from 1.
    layout.barcodeColumn = m_barcodeColumn->currentIndex() + 1;
    layout.quantityColumn = m_quantityColumn->currentIndex() + 1;
    const Result<CollectorReadOutcome> read = readCollectorFile(m_data, m_file->text(), layout, m_setup.table);
    if (!read) return showError(read.error());
    // Lines with a bad quantity are listed and skipped while the rest are read; the grid is
    // reloaded either way.
    if (!read->refusedLines.isEmpty())
        prompts().warning(promptTitle(),
                          QStringLiteral("下列行的数量有误，未读入:\n") + read->refusedLines.join(QLatin1Char('\n')));
    reloadRows();
}

void CollectorImportForm::importRows()
{
    // When the entry window gives no lines, nothing is imported.
    std::optional<QList<DocumentLine>> lines = m_entry.gridLines();
    if (!lines) return;
    // New lines take the location picked in the entry window's Panel10 list, or an empty one when
    // that list is not found.
    const auto *locations = m_entry.findChild<QComboBox *>(QStringLiteral("Panel10"));
    const QString location = locations ? locations->currentText() : QString();
    // a product new to the document gets its line as a typed one would: the window's price rule and discount
    const CollectorLineMaker newLine = [this](const LineProduct &product, double quantity, const QString &at) {
        return m_entry.newLineFor(product.code, quantity, at);
    };
    // One press imports at most m_setup.batch rows, using the mode checked in the group.
    const Result<CollectorImportOutcome> done = importCollectorRows(m_data, *lines, ScanMode(m_mode->checkedId()),
                                                                    location, m_setup.batch, m_setup.table, newLine);
    if (!done) return showError(done.error());
    // With nothing imported and nothing refused, the table held no rows to use.
    if (done->imported.isEmpty() && done->refused.isEmpty()) {
        prompts().information(promptTitle(), QStringLiteral("没有可用的数据导入"));
        return;
    }
    // the batch goes into the entry window while it works and this window is out of the way
    if (m_modeless) {
        hide();
        m_entry.setEnabled(true);
    }
    // takeLines is optional; without it the lines are not handed on.
    if (m_setup.takeLines) m_setup.takeLines(*lines);
    m_entry.appendSpareLine(); // the next line is typed or scanned into an empty row
    reloadRows();
    // each row in file order: "<bar code> 导入成功!", or the bar code with the note it keeps in the list
    prompts().information(promptTitle(), done->rowReport.join(QLatin1Char('\n')));
    // With closeAfterImport the dialog accepts; a modeless one then emits finished, which gives
    // the entry window back.
    if (m_setup.closeAfterImport) accept();
}

void CollectorImportForm::reloadRows()
{
    const SqlStatement rows = collectorRowsStatement(m_setup.table);
    if (Result<void> loaded = m_rowModel->load(m_data, rows.sql, rows.values); !loaded) showError(loaded.error());
    // autoid is hidden whenever the statement returns it.
    if (const int autoid = m_rowModel->columnIndex(QStringLiteral("autoid")); autoid >= 0)
        m_rows->view()->setColumnHidden(autoid, true);
    const Result<int> count = collectorRowCount(m_data, m_setup.table);
    // A failed count shows 0 rather than an error.
    m_count->setText(QStringLiteral("共计：%1 条记录").arg(count ? *count : 0));
}

CollectorImportForm *CollectorImportForm::openModeless(TDocumentEntryForm &entry, const QString &name,
                                                       const std::function<CollectorImportForm *()> &make)
{
    // Only a direct child of entry whose objectName equals name is found, so make must set that
    // name; the constructor already parents the form to entry when no parent is given.
    if (auto *open = entry.findChild<CollectorImportForm *>(name, Qt::FindDirectChildrenOnly)) {
        if (open->isMinimized())
            open->showNormal();
        else
            open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    CollectorImportForm *form = make();
    // m_modeless makes importRows hide this window and enable the entry window while it takes a
    // batch.
    form->m_modeless = true;
    // A closed window is deleted, so the next call builds a fresh one through make.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::NonModal);
    // closing, however it happens, gives the entry window back
    connect(form, &QDialog::finished, &entry, [&entry] {
        entry.setEnabled(true);
        entry.activateWindow();
        entry.update();
    });
    entry.setEnabled(false);
    form->setEnabled(true); // a window of its own stays usable while its owner is disabled
    form->show();
    return form;
}

} // namespace inventory
