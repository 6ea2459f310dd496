#pragma once

#include "printing/windows/ShowReportFile.h"

#include <QString>

#include <string>

class QWidget;

// While it lives, the program folder is the build's, whose qmfrf/ holds the shipped templates; the earlier folder
// comes back afterwards.
class ShippedProgramFolder {
  public:
    ShippedProgramFolder();
    ~ShippedProgramFolder();
    ShippedProgramFolder(const ShippedProgramFolder &) = delete;
    ShippedProgramFolder &operator=(const ShippedProgramFolder &) = delete;

  private:
    QString m_saved;
};

// The buttons a print preview shows on its toolbar, by name, in their order ("zoomIn zoomOut …").
std::string shownPreviewButtons(const QWidget &preview);
// What a preview is to show, written alike: zoom, paging, print, PDF export and close, with 页面设置 where the
// print offers it; never 设计报表.
std::string expectedPreviewButtons(PreviewPageSetup pageSetup);
