#pragma once

#include "masterdata/windows/ExcelImportWizard.h"

// "客户数据导入": customers from an Excel workbook.
class Tfrm_khpump : public masterdata::ExcelImportWizard {
    Q_OBJECT
  public:
    explicit Tfrm_khpump(Tdata &data, QWidget *parent = nullptr);
};
