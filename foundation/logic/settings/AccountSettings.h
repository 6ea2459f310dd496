#pragma once

#include "foundation/logic/settings/IniFile.h"

#include <QString>

// The open set's settings file bdchange.ini, section "currensys". Each reader passes its own default.
class TAccountSettings {
  public:
    explicit TAccountSettings(const QString &accountSetFolder);
    static TAccountSettings forOpenSet();

    QString read(const QString &key, const QString &defaultValue) const;
    Result<void> write(const QString &key, const QString &value);
    // Several keys in one write of the file: all of them or, on failure, none.
    Result<void> write(const QList<std::pair<QString, QString>> &values);
    const QString &path() const { return m_ini.path(); }

    // Keys of the file.
    static inline const QString PurchaseReceiptLocation = QStringLiteral("采购入库");
    static inline const QString PurchaseReturnLocation = QStringLiteral("采购退货");
    static inline const QString SaleLocation = QStringLiteral("销售出货");
    static inline const QString SalesReturnLocation = QStringLiteral("销售退货");
    static inline const QString OtherInLocation = QStringLiteral("其它入库");
    static inline const QString OtherOutLocation = QStringLiteral("其它出库");
    static inline const QString DecimalMask = QStringLiteral("小数点位数");
    static inline const QString DecimalCount = QStringLiteral("小数点位数1");
    static inline const QString SaleDefaultDiscount = QStringLiteral("销售出货默认折扣");
    static inline const QString StartupPrompt = QStringLiteral("启动提示设置");
    static inline const QString TutorialStartupPrompt = QStringLiteral("教程启动提示设置");
    static inline const QString PrintTemplate = QStringLiteral("打印报表");

  private:
    IniFile m_ini;
};

// The number format of amounts for n decimals: "0." and n zeros, or "0".
QString decimalMaskFor(int decimals);
// The decimals a mask such as "0.00" asks for.
int decimalsOfMask(const QString &mask);
