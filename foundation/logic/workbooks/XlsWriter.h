#pragma once

#include "foundation/logic/Result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVariant>

// A formula cell with the result Excel stored beside it: BIFF8 parsed tokens (rgce), a number, text, bool
// or invalid QVariant (an error result) and the cell's number format code (empty: General). Used to build
// workbooks that the reader must understand.
struct XlsFormula {
    QByteArray tokens;
    QVariant result;
    QString numberFormat = {};
};
Q_DECLARE_METATYPE(XlsFormula)

// A number shown through a number format code such as "yyyy-mm-dd": how Excel keeps dates and times.
struct XlsFormattedNumber {
    double value = 0;
    QString numberFormat = {};
};
Q_DECLARE_METATYPE(XlsFormattedNumber)

// Writes an Excel 97-2003 workbook (BIFF8 in an OLE2 compound file) that Excel, LibreOffice and libfreexl read.
class XlsWriter {
  public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    // The longest text a cell holds; longer text is cut.
    static constexpr int kMaxCellText = 32767;

    // Starts a sheet; later rows go to it. The name is made valid (31 characters, no []:*?/\) and unique.
    // A sheet that fills its 65,536 rows goes on in a sheet "name (2)" that repeats headerRow at its top.
    void addSheet(const QString &name, const QVariantList &headerRow = {});
    // Appends a row to the current sheet (a sheet "Sheet1" is started when there is none). Numbers become
    // number cells, text goes to the shared strings (cut to kMaxCellText), null values and empty text leave the cell
    // empty, an XlsFormula becomes a formula cell, an XlsFormattedNumber a number cell with its format.
    // Fails beyond 256 columns.
    Result<void> appendRow(const QVariantList &values);

    int sheetCount() const { return int(m_sheets.size()); }
    QStringList sheetNames() const;
    // The BIFF8 workbook stream.
    QByteArray workbookStream() const;
    // Writes the compound file (replaced only when complete); fails with the file's error text.
    Result<void> save(const QString &file) const;

  private:
    struct Sheet {
        QString name;
        QVariantList headerRow;
        QByteArray cells;
        int rows = 0;
        int columns = 0;
    };
    void startSheet(const QString &name, const QVariantList &headerRow);
    void writeCell(Sheet &sheet, int row, int column, const QVariant &value);
    quint32 sharedString(const QString &text);
    // The cell format (XF) showing numbers through a format code; the default cell format for "".
    quint16 cellFormat(const QString &numberFormat);
    QString uniqueName(const QString &name) const;
    QByteArray sheetStream(const Sheet &sheet, bool first) const;

    QList<Sheet> m_sheets;
    QStringList m_strings;
    QHash<QString, quint32> m_stringIndex;
    quint32 m_stringUses = 0;
    QStringList m_numberFormats;
    QString m_baseName;
    int m_continuation = 1;
};

// The BIFF8 globals substream: fonts, number formats, cell formats (the default cell format 15, then one per
// number format), styles, one BOUNDSHEET record per sheet and the shared strings with their EXTSST index.
// offsetFields receives where each sheet's stream offset is to be written.
QByteArray xlsGlobals(const QStringList &sheetNames, const QStringList &strings, quint32 stringUses,
                      const QStringList &numberFormats, QList<qsizetype> &offsetFields);

// Writes a list to an .xls file: the titles as the first row, then the rows; a list longer than a sheet goes
// on in further sheets that repeat the titles. Fails with the reason when the file cannot be written.
Result<void> writeXlsTable(const QString &file, const QString &sheetName, const QStringList &titles,
                           const QList<QVariantList> &rows);
