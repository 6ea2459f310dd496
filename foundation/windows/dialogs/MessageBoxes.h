#pragma once

#include <QMessageBox>

// The message boxes behind the prompts seam: the title exactly as given, and wide enough to show it whole
// beside the window frame's own buttons.
QMessageBox *makeMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);
// A Yes/No box whose default button (Enter) is Yes, or No when `defaultNo`; the question icon unless another
// is given.
QMessageBox *makeQuestionBox(QWidget *parent, const QString &title, const QString &text, bool defaultNo,
                             QMessageBox::Icon icon = QMessageBox::Question);
