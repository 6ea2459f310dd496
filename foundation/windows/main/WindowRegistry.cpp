/*
 * Maps window class names to opener functions in one process-wide table. Registering a name again
 * replaces its opener, and opening an unregistered name calls nothing and returns false.
 */
#include "foundation/windows/main/WindowRegistry.h"

#include <QHash>

namespace {
QHash<QString, WindowOpener> &openers()
{
    static QHash<QString, WindowOpener> map;
    return map;
}
} // namespace

void registerWindow(const QString &windowClass, WindowOpener opener)
{
    openers().insert(windowClass, std::move(opener));
}

bool hasRegisteredWindow(const QString &windowClass)
{
    return openers().contains(windowClass);
}

bool openRegisteredWindow(const QString &windowClass, QWidget *parent, Tdata &data, const QString &argument)
{
    // A single lookup both tests for the opener and fetches it.
    const auto it = openers().constFind(windowClass);
    if (it == openers().constEnd()) return false;
    it.value()(parent, data, argument);
    return true;
}
