#pragma once

#include <QString>

// Amounts are rounded half away from zero to cents before they are stored.
double roundMoney(double amount);
// An amount in the set's decimal mask ("0.00", "0.000", "0").
QString formatMoney(double amount, const QString &mask = QStringLiteral("0.00"));
// The amount in Chinese capital money words, "负" before a negative amount.
QString AmountToChineseCapitals(double amount);
// True when the trimmed text reads as a number between -1e18 and 1e18.
bool IsNumberText(const QString &text);
