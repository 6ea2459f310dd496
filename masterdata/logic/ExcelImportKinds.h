#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace masterdata {

enum class ImportKind { Customers, Suppliers, Salesmen, Products };

// One column a workbook brings: the column of the target table it fills (empty for a value that has no
// column of its own, such as a product's 规格 or its category name) and the name the wizard shows for it.
struct ImportColumn {
    QString target;
    QString display;
};

// What one import wizard takes and where it writes. The columns are pinned here (the sheet must carry them in
// this order, under any header names); no column name ever comes from a workbook.
struct ImportKindInfo {
    ImportKind kind;
    QString windowClass;    // Tfrm_khpump, ...
    QString caption;        // the window title
    QString table;          // the target table
    QString tableTitle;     // "<客户资料>" in the page-1 titles
    QString keyColumn;      // the column the shorthand key goes to (empty for products)
    QString keySource;      // the display name whose shorthand makes the key; it must not be empty
    QString note;           // the page-1 note
    QString sampleWorkbook; // the file name in the program's model folder
    QList<ImportColumn> columns;

    QStringList displayNames() const;
    // "<客户资料>表的全部列" and "<客户资料>表要导入的列".
    QString allColumnsTitle() const { return tableTitle + QStringLiteral("表的全部列"); }
    QString importColumnsTitle() const { return tableTitle + QStringLiteral("表要导入的列"); }
    // The position of a display name among the columns; -1 when absent.
    int indexOf(const QString &display) const;
};

const ImportKindInfo &importKind(ImportKind kind);
const QList<ImportKind> &importKinds();

} // namespace masterdata
