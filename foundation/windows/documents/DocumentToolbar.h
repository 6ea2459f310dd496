#pragma once

#include <QChar>
#include <QString>

class QToolButton;

// The rule of SetToolbarState, on one button name: mode 1 compares the name's first letter with `code`, mode 2
// its last letter; a matching button gets `state`, every other one the opposite.
bool toolbarButtonEnabled(const QString &buttonName, QChar code, int mode, bool state);
// Radio buttons of an entry window are enabled only while editing starts or goes on ("T" off, "S" on).
inline bool toolbarRadiosEnabled(QChar code, bool state)
{
    return (code == QLatin1Char('T') && !state) || (code == QLatin1Char('S') && state);
}

// Speed-button look: the button shows its glyph only, its caption moves into the hint when it has none.
void showToolbarGlyph(QToolButton &button);
