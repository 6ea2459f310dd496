/*
 * Keeps one replaceable source of the current time: now() calls the installed provider when one is
 * set, and otherwise reads the system clock.
 */
#include "foundation/logic/Clock.h"

namespace {
std::function<QDateTime()> &provider()
{
    static std::function<QDateTime()> p;
    return p;
}
} // namespace

namespace clock_seam {
QDateTime now()
{
    return provider() ? provider()() : QDateTime::currentDateTime();
}
void setNowProvider(std::function<QDateTime()> p)
{
    provider() = std::move(p);
}
} // namespace clock_seam
