#pragma once

#include "masterdata/windows/ExcelImportWizard.h"

namespace masterdata {

// "客户数据导入": customers from an Excel workbook.
// Form: Tfrm_khpump
class CustomerImportForm : public ExcelImportWizard {
    Q_OBJECT
  public:
    explicit CustomerImportForm(Tdata &data, QWidget *parent = nullptr);
};

} // namespace masterdata
