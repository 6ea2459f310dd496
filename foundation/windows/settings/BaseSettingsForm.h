#pragma once

#include <QDialog>

class QTabWidget;
class Tdata;

namespace foundation {

// 基础资料设置: the six small lists and the default settings, one page each (0 units … 6 defaults).
// Form: Tfrm_jczlsz
class BaseSettingsForm : public QDialog {
    Q_OBJECT
  public:
    BaseSettingsForm(Tdata &data, int page = 0, QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }

  private:
    QTabWidget *m_pages;
};

} // namespace foundation
