/*
 * Helpers for document report tests. addReportDocument writes a document's header and lines
 * straight into the tables a DocumentReportKind names. columnTexts reads one result column back as
 * text so a test can compare it against a list.
 */
#pragma once

#include "reports/logic/DocumentReportKinds.h"

#include "tests/support/ReportRun.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// Documents written straight into the kinds' tables; runReport (tests/support/ReportRun.h) waits for their rows.
struct ReportLine {
    QString code;
    QString name;
    double quantity;
    double amount;
    // Written to the kind's linePrice column; location goes to its lineLocation column.
    double price;
    QString location;
};

inline void addReportDocument(TestDatabase &db, const reports::DocumentReportKind &k, const QString &number,
                              const QString &date, bool approved, const QString &partner, const QString &location,
                              const QList<ReportLine> &lines, const QString &partnerCode = QString())
{
    // The four fixed columns take the four fixed placeholders, and each extra column adds one
    // ",?". A 销售主 kind with a partner column therefore has six values and appends ",?,?".
    QString columns = QStringLiteral("单号,日期,审核标志,货位");
    QVariantList values{number, date, approved ? 1 : 0, location};
    if (!k.partnerColumn.isEmpty()) {
        columns += QStringLiteral(",") + k.partnerColumn;
        values << partner;
    }
    if (k.header == QStringLiteral("销售主")) {
        columns += QStringLiteral(",客户编码");
        values << partnerCode;
    }
    db.exec(QStringLiteral("insert into %1(%2) values(?,?,?,?%3)")
                .arg(k.header, columns, QString(QStringLiteral(",?")).repeated(int(values.size()) - 4)),
            values);
    // 序号 is stored as text, counting from 1 in the order the lines are given.
    int n = 0;
    for (const ReportLine &l : lines)
        db.exec(QStringLiteral("insert into %1(序号,单号,编码,品名,数量,金额,%2,%3) values(?,?,?,?,?,?,?,?)")
                    .arg(k.lines, k.linePrice, k.lineLocation),
                {QString::number(++n), number, l.code, l.name, l.quantity, l.amount, l.price, l.location});
}

// The values of one column, row by row, as text ("" for empty).
inline QStringList columnTexts(const reports::ReportRows &rows, const QString &field)
{
    QStringList out;
    // A field missing from the rows gives -1, and then every row reads "?" so the mismatch shows
    // in the comparison.
    const int c = rows.columnOf(field);
    for (qint64 r = 0; r < rows.rowCount(); ++r)
        out << (c < 0 ? QStringLiteral("?") : rows.value(r, c).toString());
    return out;
}
