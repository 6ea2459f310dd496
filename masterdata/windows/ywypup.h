#pragma once

#include "masterdata/windows/ExcelImportWizard.h"

// "业务员数据导入": salesmen from an Excel workbook.
class Tfrm_ywypup : public masterdata::ExcelImportWizard {
    Q_OBJECT
  public:
    explicit Tfrm_ywypup(Tdata &data, QWidget *parent = nullptr);
};
