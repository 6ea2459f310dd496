#pragma once

class QTranslator;

// Puts Qt's own texts (standard buttons, file dialogs, date names) into Chinese: loads Qt's translation
// qtbase_zh_CN from Qt's translations folder and makes Chinese (China) the default locale. Every program calls it
// once, right after creating its application. Returns the installed translator (owned by the application), or
// nullptr when the translation is not installed; the program then runs with Qt's English texts.
QTranslator *installChineseQtTexts();
