#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

// The till's handovers of jiaoban_tab between two whole days (00:00:00 of the first to 23:59:59 of the
// last), newest first, under the viewer's titles. jb_byje is the float left for the next cashier and
// jb_hbyje the float the shift started with, as the till writes them.
QString shiftHandoverStatement(const QDate &from, const QDate &to, QVariantList &values);
// The money columns of that list.
QStringList shiftHandoverMoneyTitles();
