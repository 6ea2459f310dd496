#pragma once

#include "inventory/logic/CollectorImport.h"

#include <QDialog>

#include <functional>

class DataGrid;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class SqlListModel;
class Tdata;
class TDocumentEntryForm;

namespace inventory {

// What sets one collector window apart: its work table, captions, control names and how the entry window
// takes the lines.
struct CollectorFormSetup {
    CollectorTable table;
    QString modeCaption; // RadioGroup1's title
    QString chooseName, readName, importName;
    QString closeName; // "取 消" button; none when empty
    QString countName, gridName;
    bool closeAfterImport = false;
    int batch = 100; // rows per press of 导入数据
    QString headline = QStringLiteral("导入盘点机的数据");
    std::function<void(const QList<DocumentLine> &)> takeLines;
};

// 盘点机数据导入: reads a collector's text file into the work table, then feeds its rows into the entry
// window's lines. Rows without a product or with a quantity not above 0 stay in the table with their note.
// Form: TCollectorImportForm
class CollectorImportForm : public QDialog {
    Q_OBJECT
  public:
    CollectorImportForm(Tdata &data, TDocumentEntryForm &entry, CollectorFormSetup setup, QWidget *parent = nullptr);

    void chooseFile(); // 选择文件...
    void readFile();   // 读取数据
    void importRows(); // 导入数据
    void setFile(const QString &path);

    // Shows the entry window's collector window named `name` without waiting: an open one is brought forward,
    // else `make` builds one. The entry window stays disabled while it is open, but works during a batch.
    static CollectorImportForm *openModeless(TDocumentEntryForm &entry, const QString &name,
                                             const std::function<CollectorImportForm *()> &make);

  private:
    void reloadRows();
    void columnChanged(QComboBox *changed, int &remembered);

    Tdata &m_data;
    TDocumentEntryForm &m_entry;
    CollectorFormSetup m_setup;
    QLineEdit *m_file;
    QComboBox *m_separator;
    QComboBox *m_barcodeColumn;
    QComboBox *m_quantityColumn;
    QButtonGroup *m_mode;
    DataGrid *m_rows;
    SqlListModel *m_rowModel;
    QLabel *m_count;
    int m_barcodeIndex = 0;
    int m_quantityIndex = 1;
    bool m_modeless = false;
};

} // namespace inventory
