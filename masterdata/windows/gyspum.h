#pragma once

#include "masterdata/windows/ExcelImportWizard.h"

// "供应商数据导入": suppliers from an Excel workbook.
class Tfrm_gyspum : public masterdata::ExcelImportWizard {
    Q_OBJECT
  public:
    explicit Tfrm_gyspum(Tdata &data, QWidget *parent = nullptr);
};
