#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/documents/DocumentRecord.h"
#include "inventory/logic/LineFill.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Tdata;

namespace inventory {

// How a collector's text file is laid out: the separator and the 1-based columns of bar code and quantity.
struct CollectorFileLayout {
    QString separator = QStringLiteral(","); // ",", ";", "\t", " ", ":" or "\r\n"
    int barcodeColumn = 1;                   // 1 to 5
    int quantityColumn = 2;                  // 1 to 5, not the bar code's
};
// Refuses equal columns ("条码和数量不能在同一列!") and columns outside 1 to 5.
Result<void> checkCollectorLayout(const CollectorFileLayout &layout);

// The work table a window's collector rows go through: input_pdj_tab (receipts), sell_pdj_tab (sales) or pdj_tab
// (stocktakes). With positiveOnly a quantity that is not a number above 0 is kept in the table with a note and
// never imported.
struct CollectorTable {
    QString name = QStringLiteral("input_pdj_tab");
    bool positiveOnly = false;
    QString quantityTitle = QStringLiteral("数量"); // the listed rows' name of pdsl
};
inline CollectorTable saleCollectorTable()
{
    return {QStringLiteral("sell_pdj_tab"), true};
}
// The stocktake's rows: a count may be 0.
inline CollectorTable stocktakeCollectorTable()
{
    return {QStringLiteral("pdj_tab"), false, QStringLiteral("盘点数量")};
}

struct CollectorReadOutcome {
    int rowsStored = 0;       // rows now in input_pdj_tab
    QStringList refusedLines; // "第3行: …" for each line whose quantity is not a number ≥ 0
};
// Replaces the rows of input_pdj_tab with the file's lines (GBK text), in one transaction. A line with an
// empty bar code or quantity is skipped; a line whose quantity is not a number ≥ 0 is named in refusedLines
// (a positiveOnly table keeps it with its note instead).
// An unreadable file: "打开文件出错!请检查文件格式", the table unchanged.
Result<CollectorReadOutcome> readCollectorFile(Tdata &data, const QString &path, const CollectorFileLayout &layout,
                                               const CollectorTable &table = {});

struct CollectorImportOutcome {
    QStringList imported;  // bar codes whose line was added or changed
    QStringList refused;   // "bar code: reason" for rows left in the work table with that note
    QStringList rowReport; // each row tried, in autoid order: "<bar code> 导入成功!" or its refusal as above
};
// A new line of a product the collector brought, as the entry window makes a typed one (its price rule and
// default discount).
using CollectorLineMaker =
    std::function<Result<DocumentLine>(const LineProduct &product, double quantity, const QString &location)>;
// Feeds the rows of the work table refused before and up to `batch` rows not tried yet (autoid order) into the
// lines as the bar-code box would; a product not yet on a line in its base unit gets a line from `newLine`
// (lineForProduct without one). A row is deleted from the work table only when its line was added or changed; a
// row without exactly one product not retired stays with its note and is tried again by the next batch, which
// still takes `batch` new rows; a row whose quantity is refused keeps its note and is passed over. The lines
// change only when the work table's changes were committed.
Result<CollectorImportOutcome> importCollectorRows(Tdata &data, QList<DocumentLine> &lines, ScanMode mode,
                                                   const QString &location, int batch = 100,
                                                   const CollectorTable &table = {},
                                                   const CollectorLineMaker &newLine = {});
// The work table's rows as the import window lists them (条形码, 数量, 错误信息), and their count.
SqlStatement collectorRowsStatement(const CollectorTable &table = {});
Result<int> collectorRowCount(const Tdata &data, const CollectorTable &table = {});

} // namespace inventory
