#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

// Hides a head box that a kind keeps but does not show, with the caption placed beside it.
inline void hideStockHeadBox(QWidget *box, const QString &caption)
{
    box->hide();
    for (QLabel *label : box->parentWidget()->findChildren<QLabel *>())
        if (label->text() == caption) label->hide();
}

// Sets the toolbar hints of an entry window: pairs of objectName and hint.
template <typename Form, size_t N> void setToolbarHints(Form &form, const char *const (&hints)[N][2])
{
    for (const auto &hint : hints)
        if (auto *b = form.template findChild<QToolButton *>(QString::fromLatin1(hint[0])))
            b->setToolTip(QString::fromUtf8(hint[1]));
}
