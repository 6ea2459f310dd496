#pragma once

#include <QString>
#include <QVariant>

// What an Excel number format makes of a number: the number itself or a date, a time of day or both.
namespace number_formats {

enum class DateKind { None, Date, Time, DateTime };

// The built-in formats by their number (14-22, 45-47 and the East Asian date and time formats 27-36, 50-58).
DateKind builtinKind(int formatId);
// A format code such as "yyyy-mm-dd", "h:mm AM/PM" or "0.00": its first section, quoted text, escapes and
// colours left aside.
DateKind codeKind(const QString &code);

// The value a cell shows: a date as "yyyy-mm-dd", a time as "hh:mm:ss", both as "yyyy-mm-dd hh:mm:ss";
// the number unchanged when the kind is None or the number is no serial date (negative or past 9999).
QVariant cellValue(double number, DateKind kind, bool date1904);

} // namespace number_formats
