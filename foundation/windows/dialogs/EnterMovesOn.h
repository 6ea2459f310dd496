#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

// Enter in an entry dialog's boxes, as the document grids take it: Enter in a box moves the focus to the next
// enabled box of `boxes`; Enter in the last one clicks `submit` (nothing when none is given). The dialog's
// default button never sees an Enter typed into these boxes.
void enterMovesOn(const QList<QWidget *> &boxes, QAbstractButton *submit = nullptr);
