#pragma once

#include "till/logic/PrinterSetValues.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace till {

// The till's settings window (caption "打印设置"): receipt titles and footers, printer width and port, the three
// switches and the scale bar-code layout of posset.ini in the account set's folder. "确定" stores what it shows
// and accepts; the caller then holds the sale and ends the till.
// Form: Tfrm_printer_set
class TillSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TillSettingsDialog(const QString &folder, QWidget *parent = nullptr);

    till::PrinterSetValues values() const;

  private:
    QWidget *printPage();
    QWidget *scalePage();
    void showValues(const till::PrinterSetValues &v);
    void showPortList();
    void saveClicked(); // 确定

    QString m_folder;
    QStringList m_keep; // unreadable positions not changed since loading
    QCheckBox *m_print, *m_drawer, *m_display, *m_stamp, *m_scale;
    QRadioButton *m_width58, *m_width76, *m_parallel, *m_serial;
    QComboBox *m_lpt, *m_com;
    QLineEdit *m_company, *m_title1, *m_title2, *m_footer1, *m_identifier;
    QHash<QString, QSpinBox *> m_positions;
};

} // namespace till
