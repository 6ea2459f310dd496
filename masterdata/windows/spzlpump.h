#pragma once

#include "masterdata/windows/ExcelImportWizard.h"

// "商品资料数据导入": products with their categories and stock rows from an Excel workbook. While it is open the
// main window's ProductImportOpen is "1".
class Tfrm_spzlpump : public masterdata::ExcelImportWizard {
    Q_OBJECT
  public:
    explicit Tfrm_spzlpump(Tdata &data, QWidget *parent = nullptr);
    ~Tfrm_spzlpump() override;

  protected:
    masterdata::ImportSummary importRows(const masterdata::ImportRows &rows,
                                         const masterdata::ImportProgress &progress) override;
};
