#pragma once

#include "masterdata/windows/ExcelImportWizard.h"

namespace masterdata {

// "供应商数据导入": suppliers from an Excel workbook.
// Form: Tfrm_gyspum
class SupplierImportForm : public ExcelImportWizard {
    Q_OBJECT
  public:
    explicit SupplierImportForm(Tdata &data, QWidget *parent = nullptr);
};

} // namespace masterdata
