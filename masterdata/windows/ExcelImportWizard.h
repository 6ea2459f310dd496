#pragma once

#include "masterdata/logic/ExcelImportRun.h"
#include "masterdata/logic/ImportWorkbook.h"

#include <QDialog>

#include <optional>

class DataGrid;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class Tdata;

namespace masterdata {

// The Excel import wizard, one design for customers, suppliers, salesmen and products, on three pages:
// PageControl1 with TabSheet1 (columns: ListBox1 all, ListBox2 imported, Label3 the sample-workbook link,
// Label4 the note, Button1 ">>" Button2 ">" Button3 "<" Button4 "<<", Button5 上一步, Button6 下一步>>,
// Button7 取消), TabSheet2 (ComboBox1 sheets, Button8 打开Excel 文件..., DBGrid1 the sheet, Button9 <<上一步,
// Button10 下一步>>, Button11 取消) and TabSheet3 (DBGrid2 the preview, Button12 取消, Button13 确定导入,
// Button14 <<上一步). While an import runs, a modal progress with a working Cancel is shown and the wizard
// cannot be closed.
class ExcelImportWizard : public QDialog {
    Q_OBJECT
  public:
    ExcelImportWizard(Tdata &data, ImportKind kind, QWidget *parent = nullptr);

    const ImportKindInfo &kind() const { return m_kind; }
    int currentPage() const;

    // The unit-level values of the wizard.
    QString ImportFileName;
    QString ImportSheetName;

    void reject() override;

  protected:
    // Runs the import of the previewed rows.
    virtual ImportSummary importRows(const ImportRows &rows, const ImportProgress &progress);
    void closeEvent(QCloseEvent *event) override;

    Tdata &m_data;

  private:
    QWidget *buildColumnsPage();
    QWidget *buildSheetPage();
    QWidget *buildPreviewPage();
    struct PageButton {
        const char *name;
        const char *text;
    };
    // The row of back, next and cancel that ends every page (cancel closes the wizard).
    QHBoxLayout *pageButtons(PageButton back, PageButton next, PageButton cancel, QPushButton *&backButton,
                             QPushButton *&nextButton);
    // Forgets the open workbook, its sheet list, rows and grids.
    void clearWorkbook();
    void showPage(int page);
    void openSample();
    void openWorkbookClicked(); // 打开Excel 文件...
    void sheetChosen();
    void previewClicked(); // 下一步>> of page 2
    void importClicked();  // 确定导入
    bool loadSheet(const QString &name, bool distinct);

    const ImportKindInfo &m_kind;
    ImportWorkbook m_workbook;
    std::optional<XlsTable> m_sheet;
    std::optional<ImportRows> m_rows;
    bool m_importing = false;

    QStackedWidget *m_pages;
    QListWidget *m_allColumns;
    QListWidget *m_importColumns;
    QComboBox *m_sheets;
    DataGrid *m_sheetGrid;
    DataGrid *m_previewGrid;
    QStandardItemModel *m_sheetModel;
    QStandardItemModel *m_previewModel;
    QPushButton *m_importButton;
    QList<QPushButton *> m_pageButtons;
};

} // namespace masterdata
