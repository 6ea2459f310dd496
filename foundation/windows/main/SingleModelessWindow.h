#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one modeless window of a class (the menu's purchase-order, customer-order and lending windows): when
// none is open, `make` builds it, it is placed at the top left and shown without waiting; when one is open it
// is brought forward and `make` is not called. `openFlag` (a field of mainWindowFlags()) reads "1" while the
// window exists and "0" once it is closed (closing frees it). Returns the window shown.
QWidget *showSingleModelessWindow(const QString &windowClass, QString &openFlag,
                                  const std::function<QWidget *()> &make);
// The open window of that class, or nullptr.
QWidget *singleModelessWindow(const QString &windowClass);
