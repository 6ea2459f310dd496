#pragma once

#include "masterdata/windows/ExcelImportWizard.h"

namespace masterdata {

// "商品资料数据导入": products with their categories and stock rows from an Excel workbook. While it is open the
// main window's ProductImportOpen is "1".
// Form: Tfrm_spzlpump
class ProductImportForm : public ExcelImportWizard {
    Q_OBJECT
  public:
    explicit ProductImportForm(Tdata &data, QWidget *parent = nullptr);
    ~ProductImportForm() override;

  protected:
    ImportSummary importRows(const ImportRows &rows, const ImportProgress &progress) override;
};

} // namespace masterdata
