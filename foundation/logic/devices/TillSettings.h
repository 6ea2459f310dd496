#pragma once

#include "foundation/logic/Result.h"

#include <QList>
#include <QString>

#include <utility>

// The keys of posset.ini, section "currensys".
namespace posset {
inline QString section()
{
    return QStringLiteral("currensys");
}
inline QString fileName()
{
    return QStringLiteral("posset.ini");
}
inline const QString SaleTitle1 = QStringLiteral("销售单标题1");
inline const QString SaleTitle2 = QStringLiteral("销售单标题2");
inline const QString SaleFooter1 = QStringLiteral("销售单脚注1");
inline const QString SaleFooter2 = QStringLiteral("销售单脚注2");
inline const QString PrintReceipt = QStringLiteral("是否打印小票");
inline const QString OpenDrawer = QStringLiteral("开钱箱");
inline const QString DisplaySwitch = QStringLiteral("顾客显示屏开启");
inline const QString BlankForStamp = QStringLiteral("留空白行盖发票章");
inline const QString ReceiptWidth = QStringLiteral("小票宽度");
inline const QString PrinterKind = QStringLiteral("打印机类型");
inline const QString PrinterPort = QStringLiteral("打印机端口");
inline const QString ScaleEnabled = QStringLiteral("启用电子秤功能");
inline const QString IdentifierStart = QStringLiteral("识别码1");
inline const QString IdentifierLength = QStringLiteral("识别码2");
inline const QString IdentifierText = QStringLiteral("识别码字符");
inline const QString KeyFirst = QStringLiteral("电子秤条码1");
inline const QString KeyLast = QStringLiteral("电子秤条码2");
inline const QString AmountFirst = QStringLiteral("电子总金额1");
inline const QString AmountLast = QStringLiteral("电子总金额2");
inline const QString PriceFirst = QStringLiteral("电子单价1");
inline const QString PriceLast = QStringLiteral("电子单价2");
} // namespace posset

// The scale bar-code layout: positions count from 1; the identifier pair is a start and a LENGTH, the other
// pairs first and last position inclusive. Values are the file's text ("0" each when missing, identifier "A").
struct TScaleBarcodeLayout {
    QString Enabled = QStringLiteral("0"); // "1": the bar-code box tries the layout first
    QString IdentifierStart = QStringLiteral("0");
    QString IdentifierLength = QStringLiteral("0");
    QString IdentifierText = QStringLiteral("A");
    QString KeyFirst = QStringLiteral("0");
    QString KeyLast = QStringLiteral("0");
    QString AmountFirst = QStringLiteral("0");
    QString AmountLast = QStringLiteral("0");
    QString PriceFirst = QStringLiteral("0");
    QString PriceLast = QStringLiteral("0");

    bool active() const { return Enabled == QLatin1String("1"); }
};

// posset.ini in a folder (the account set's for the till, the program folder's for the back office's cash
// dialog). Every read opens the file again; a missing file or key gives the reader's default, a key present
// with an empty value reads empty.
class TTillSettings {
  public:
    explicit TTillSettings(const QString &folder);
    QString path() const { return m_path; }

    QString read(const QString &key, const QString &defaultValue = {}) const;
    Result<void> write(const QString &key, const QString &value);
    // Several keys in one write of the file: all of them or, on failure, none.
    Result<void> write(const QList<std::pair<QString, QString>> &values);

    QString SaleTitle1() const { return read(posset::SaleTitle1); }
    QString SaleTitle2() const { return read(posset::SaleTitle2); }
    QString SaleFooter1() const { return read(posset::SaleFooter1); }
    QString SaleFooter2() const { return read(posset::SaleFooter2); }
    QString PrintReceipt() const { return read(posset::PrintReceipt, QStringLiteral("0")); }
    QString OpenDrawer() const { return read(posset::OpenDrawer, QStringLiteral("0")); }
    QString DisplaySwitch() const { return read(posset::DisplaySwitch, QStringLiteral("1")); }
    QString PrinterPort() const { return read(posset::PrinterPort, QStringLiteral("LPT1")); }
    TScaleBarcodeLayout ScaleBarcodeLayout() const;

  private:
    QString m_path;
};

// A position as a whole number; fails with a message naming the key.
Result<int> scalePosition(const QString &key, const QString &text);
