#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// .xlsx workbooks built part by part for the tests.
namespace xlsx_fixture {

using Parts = QList<QPair<QString, QByteArray>>;

struct Sheet {
    QString name;
    QString sheetData; // the XML inside <sheetData>
};

// The parts of a workbook: content types, relationships, the workbook, the sheets, the shared strings (when
// given) and a style part whose cell formats (attribute s) use the given number format ids (s="0" is General).
Parts workbookParts(const QList<Sheet> &sheets, const QStringList &sharedStrings = {},
                    const QList<int> &cellFormatIds = {0}, const QList<QPair<int, QString>> &numberFormats = {},
                    bool date1904 = false);
// <sheetData> of plain rows: text as inline strings, numbers as numbers, invalid values left out.
QString rowsXml(const QList<QVariantList> &rows);
// A zip of the parts (deflated), as bytes and as a file.
QByteArray zip(const Parts &parts);
bool writeFile(const QString &file, const QByteArray &bytes);
// One sheet of plain rows, written to `file`.
bool writeRows(const QString &file, const QString &sheetName, const QList<QVariantList> &rows);

} // namespace xlsx_fixture
