#pragma once

#include <QLabel>
#include <QWidget>

// Hides a head box that the kind keeps but does not show, with the caption placed beside it.
inline void hideHeadBox(QWidget *box, const QString &caption)
{
    box->hide();
    for (QLabel *label : box->parentWidget()->findChildren<QLabel *>())
        if (label->text() == caption) label->hide();
}
