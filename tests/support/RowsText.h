#pragma once

#include <QChar>
#include <QString>

class TestDatabase;

// Every row of a statement as one text: columns joined by `cells`, rows by `rows`, numbers in their shortest form,
// as both engines return them. A failed statement fails the test and gives "".
QString rowsText(TestDatabase &db, const QString &sql, QChar cells = u'/', QChar rows = u' ');
