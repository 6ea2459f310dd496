#pragma once

#include <QString>

class QTranslator;

// Puts Qt's own texts (standard buttons, file dialogs, date names) into Chinese: loads Qt's translation
// qtbase_zh_CN from Qt's translations folder and makes Chinese (China) the default locale. Every program calls it
// once, right after creating its application. Returns the installed translator (owned by the application), or
// nullptr when the translation is not installed; the program then runs with Qt's English texts.
QTranslator *installChineseQtTexts();

// The program's title, as the hint balloons show it. Kept as the application name, not its display name: Qt
// appends a display name to every window title ("数据库备份 — …"), and the captions are to read as given.
void setProgramTitle(const QString &title);
