#pragma once

#include "masterdata/windows/ExcelImportWizard.h"

namespace masterdata {

// "业务员数据导入": salesmen from an Excel workbook.
// Form: Tfrm_ywypup
class SalesmanImportForm : public ExcelImportWizard {
    Q_OBJECT
  public:
    explicit SalesmanImportForm(Tdata &data, QWidget *parent = nullptr);
};

} // namespace masterdata
