#pragma once

#include <QString>

#include <functional>

class QWidget;
class Tdata;

// How the main window reaches windows of higher subsystems: each subsystem registers an opener under the
// window's registered name, its older class name ("Tfrm_sell"); the main window's entry table names it (and an
// argument such as a page) and opens whatever is registered. An entry whose window is not registered stays inert.
using WindowOpener = std::function<void(QWidget *parent, Tdata &data, const QString &argument)>;

void registerWindow(const QString &windowClass, WindowOpener opener);
bool hasRegisteredWindow(const QString &windowClass);
// Runs the opener (which shows the window, modally unless its kind says otherwise); false when none is registered.
bool openRegisteredWindow(const QString &windowClass, QWidget *parent, Tdata &data, const QString &argument = {});
