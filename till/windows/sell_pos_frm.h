#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/devices/TillSettings.h"
#include "foundation/windows/UserLoginFrm.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class Tdata;

// The till screen (caption "前台收银"), the one working window of the till. Creating it opens the customer
// display; its first show logs a cashier in under the shift rule and admits him or her; closing it resets the
// display and ends the till (tillEnded).
class Tfrm_sell_pos : public QWidget {
    Q_OBJECT
  public:
    Tfrm_sell_pos(Tdata &data, QString accountSetFolder, QWidget *parent = nullptr);
    ~Tfrm_sell_pos() override;

    // The admitted cashier; the till passes these wherever the back office passes UserOrd and UserName.
    QString CashierNo;
    QString CashierName;
    int LoginPassed = 0;
    QString DisplaySwitch; // 顾客显示屏开启, read when the cashier is admitted
    QString TillLocation;
    QString TillReceiveAccount;
    TScaleBarcodeLayout ScaleLayout;

    TFrmUserLogin *login() const { return m_login; }
    bool ended() const { return m_ended; }

    // Starts a new sale.
    void NewDocument();
    // Sends to the customer display while DisplaySwitch is "1".
    void showOnDisplay(const QString &value, const QString &indicator);

  signals:
    void tillEnded();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void FormShow();
    void cashierLoggedIn(const OperatorIdentity &who);
    void endTill();
    void SettingsClick(); // 设 置[F5]
    void DrawerClick();   // 开钱箱[-]
    Result<void> holdSale();
    void tick();

    Tdata &m_data;
    QString m_folder;
    QPointer<TFrmUserLogin> m_login;
    bool m_firstShow = true;
    bool m_ended = false;
    QLabel *m_operator;
    QLabel *m_time;
    QTimer *m_clock;
};
