#pragma once

#include <QString>

#include <functional>

class QWidget;

// A click as a user makes it: a mouse press and a release at the centre of `control`, delivered through the
// window system (the control's window is shown first). A modal box that comes up on the press keeps the
// release from the control, and the click never happens.
void userClick(QWidget *control);
// Keys typed into the widget that has the focus, as a keyboard sends them; "\n" is Enter.
void typeIntoFocus(const QString &text);

// Runs `whileOpen` once the modal box or pop-up that `action` opens is up, then closes it; returns the class
// name of what came up ("" when nothing did).
QString closeWhatOpens(const std::function<void()> &action, const std::function<void(QWidget *)> &whileOpen = {});
