#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

// The clock seam: every "now" of the system comes from here, so tests can fix the time.
namespace clock_seam {
QDateTime now();
void setNowProvider(std::function<QDateTime()> provider); // empty function restores the system clock
} // namespace clock_seam

inline QDate today()
{
    return clock_seam::now().date();
}
// Text forms the database keeps: "yyyy-mm-dd" and "hh:mm:ss".
inline QString todayText()
{
    return clock_seam::now().date().toString(QStringLiteral("yyyy-MM-dd"));
}
inline QString timeText(const QTime &t)
{
    return t.toString(QStringLiteral("hh:mm:ss"));
}
inline QString nowTimeText()
{
    return timeText(clock_seam::now().time());
}
inline QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
