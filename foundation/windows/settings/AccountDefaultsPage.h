#pragma once

#include "foundation/logic/settings/AccountDefaults.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Tdata;

// The default-settings page of the base-settings window: default locations per document kind, decimals and
// the default discount of new sales lines, kept in the open set's bdchange.ini.
class AccountDefaultsPage : public QWidget {
    Q_OBJECT
  public:
    AccountDefaultsPage(Tdata &data, const QString &accountSetFolder, QWidget *parent = nullptr);

    bool apply(); // 应用; false when nothing was written

  private:
    AccountDefaultValues typedValues() const;

    TAccountSettings m_settings;
    QList<QComboBox *> m_locations;
    QSpinBox *m_decimals;
    QLineEdit *m_discount;
    QCheckBox *m_noDiscount;
    QPushButton *m_apply;
};
