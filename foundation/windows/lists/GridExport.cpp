/*
 * Turns a DataGrid's list into an .xls workbook. ExportGridToExcel checks the operator's right,
 * fetches every row not yet read, selects them all and asks for a file name. It then walks the
 * grid's positions in the shown sort order, reads each shown column from the source model,
 * converts each cell with exportValue and passes the table to writeXlsTable. exportStatementRows
 * loads a statement into a temporary SqlListModel and grid so it can take the same path, with
 * gridHasRowsToExport as the empty-list check.
 */
#include "foundation/windows/lists/GridExport.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/workbooks/XlsWriter.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/dialogs/WaitBox.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractItemModel>
#include <QFileInfo>

namespace {

bool isNumber(const QVariant &value)
{
    // Only these six numeric types count as numbers; a string holding digits is treated as text.
    const int type = value.metaType().id();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double ||
           type == QMetaType::UInt || type == QMetaType::ULongLong || type == QMetaType::Float;
}

// Numbers stay numbers as the grid shows them (money in its decimal mask); everything else is the
// grid's text, so codes keep their leading zeros and flags read "已审核".
QVariant exportValue(const QVariant &raw, const QVariant &shown)
{
    // The raw edit value decides whether the cell is a number, and the shown value decides what is
    // written. For example, raw 12.5 shown as "12.50" gives the number 12.5, but "1,234.50" does
    // not parse because of the comma, so it is written as that text.
    if (isNumber(raw)) {
        if (isNumber(shown)) return shown;
        bool ok = false;
        const double number = shown.toString().toDouble(&ok);
        if (ok) return number;
    }
    const QString text = shown.toString();
    // An empty shown text becomes a null value, so the sheet cell stays blank instead of holding
    // an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString xlsExportFileName(const QString &chosen)
{
    // For example, "report.XLS" is kept as it is and "report" becomes "report.xls"; "dataxls" is
    // also kept, because only the last three characters are checked.
    if (chosen.right(3).compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) return chosen;
    return chosen + QStringLiteral(".xls");
}

bool gridHasRowsToExport(DataGrid *grid)
{
    if (grid && grid->rowCount() > 0) return true;
    prompts().information(promptTitle(), QStringLiteral("当前无数据可导出!"));
    return false;
}

void ExportGridToExcel(Tdata &data, const QString &defaultFileName, DataGrid *grid)
{
    if (!checkRight(data, QStringLiteral("导出数据到excel"))) return;
    if (!grid || !grid->sourceModel()) return;
    // fetchAll has already reported the unreadable page in words, so the export stops here without
    // a second message.
    if (!grid->fetchAll()) return; // never a part of the list
    grid->selectAll();
    const QString chosen = fileDialogs().getSaveFileName(grid, QStringLiteral("导出数据到Excel"), defaultFileName,
                                                         QStringLiteral("Excel文件 (*.xls)"));
    if (chosen.isEmpty()) return;
    const QString file = xlsExportFileName(chosen);

    // The wait box is hidden before either result message appears, so it never covers the prompt.
    foundation::WaitBox wait(grid->window());
    wait.popUp();
    const QAbstractItemModel *model = grid->sourceModel();
    const QList<int> columns = grid->shownColumns();
    QStringList titles;
    for (int c : columns)
        titles << model->headerData(c, Qt::Horizontal).toString();
    QList<QVariantList> rows;
    rows.reserve(grid->rowCount());
    // rowAtPosition maps each shown position back to its source row, so the file follows the
    // grid's current sort while values come from the unsorted source model.
    for (int position = 0; position < grid->rowCount(); ++position) {
        const int row = grid->rowAtPosition(position);
        QVariantList values;
        values.reserve(columns.size());
        for (int c : columns) {
            const QModelIndex index = model->index(row, c);
            // The edit role carries the stored type and the display role carries the grid's text;
            // exportValue needs both.
            values << exportValue(model->data(index, Qt::EditRole), model->data(index, Qt::DisplayRole));
        }
        rows << values;
    }
    // The sheet is named after the default name, not the chosen file: "应收.xls" gives "应收", and a
    // default name without a base gives "Sheet1".
    const QString sheet = QFileInfo(defaultFileName).completeBaseName();
    // a failed write is reported, never passed over
    const Result<void> written = writeXlsTable(file, sheet.isEmpty() ? QStringLiteral("Sheet1") : sheet, titles, rows);
    wait.hide();
    if (!written) {
        // The writer's detail and logged flag are carried into the shown error, with "导出失败" put
        // before its message.
        showError(makeLoggedError(QStringLiteral("导出失败: %1").arg(written.error().message), written.error().detail,
                                  written.error().logged));
        return;
    }
    prompts().information(promptTitle(), QStringLiteral("导出成功"));
}

void exportStatementRows(Tdata &data, const SqlStatement &rows, const QString &defaultFileName)
{
    SqlListModel model;
    // A failed load shows its error and nothing is exported.
    if (Result<void> loaded = model.load(data, rows.sql, rows.values); !loaded) return showError(loaded.error());
    // The grid is declared after the model, so it is destroyed first and never outlives the model
    // it points at.
    DataGrid grid;
    grid.setModel(&model);
    if (gridHasRowsToExport(&grid)) ExportGridToExcel(data, defaultFileName, &grid);
}
