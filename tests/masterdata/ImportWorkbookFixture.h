#pragma once

#include "masterdata/logic/ExcelImportKinds.h"
#include "masterdata/logic/ImportWorkbook.h"

#include "foundation/logic/workbooks/XlsWriter.h"
#include "tests/support/XlsxFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Workbooks built by the tests with the project's own writer.
struct ImportWorkbooks {
    QTemporaryDir dir;

    // One sheet "Sheet1": the titles, then the rows.
    QString write(const QString &name, const QStringList &titles, const QList<QVariantList> &rows)
    {
        XlsWriter writer;
        QVariantList header;
        for (const QString &t : titles)
            header << t;
        writer.addSheet(QStringLiteral("Sheet1"), header);
        for (const QVariantList &row : rows)
            EXPECT_TRUE(writer.appendRow(row).ok());
        const QString file = dir.filePath(name);
        EXPECT_TRUE(writer.save(file).ok());
        return file;
    }

    // The same as an .xlsx workbook.
    QString writeXlsx(const QString &name, const QStringList &titles, const QList<QVariantList> &rows)
    {
        QVariantList header;
        for (const QString &t : titles)
            header << t;
        const QString file = dir.filePath(name);
        EXPECT_TRUE(xlsx_fixture::writeRows(file, QStringLiteral("Sheet1"), QList<QVariantList>{header} + rows));
        return file;
    }

    // The kind's rows as the wizard's page 2 hands them to the import.
    masterdata::ImportRows rowsOf(masterdata::ImportKind kind, const QList<QVariantList> &rows)
    {
        const QString file = write(QStringLiteral("rows.xls"), masterdata::importKind(kind).displayNames(), rows);
        masterdata::ImportWorkbook workbook;
        EXPECT_TRUE(workbook.open(file).ok());
        Result<XlsTable> sheet = workbook.sheet(QStringLiteral("Sheet1"));
        EXPECT_TRUE(sheet.ok());
        Result<masterdata::ImportRows> taken = masterdata::importRowsOf(masterdata::importKind(kind), *sheet);
        EXPECT_TRUE(taken.ok()) << taken.error().message.toStdString();
        return taken.ok() ? *taken : masterdata::ImportRows{};
    }
};

// A formula cell whose stored result is `result` (the tokens compute 1+1; only the stored result is read),
// shown through a number format.
inline QVariant formulaCell(const QVariant &result, const QString &numberFormat = {})
{
    return QVariant::fromValue(XlsFormula{QByteArray("\x1E\x01\x00\x1E\x01\x00\x03", 7), result, numberFormat});
}
