#pragma once

#include "reports/logic/ReportRunner.h"
#include "reports/logic/ReportTable.h"

#include <QObject>

class DataGrid;
class Tdata;
class QWidget;

namespace reports {

// Runs a job on `runner` behind the wait box over `window` (busy bar, rows read, 取消; its own words when
// `waitText` is given) and waits for it; the window stays painted meanwhile.
ReportOutcome runBehindWaitBox(ReportRunner &runner, ReportJob job, QWidget *window, const QString &waitText = {});

// One report grid and its run: the compact model under the shared grid (title sort, Σ footers kept while the
// rows are read), runs on a thread of their own behind the wait box (busy bar, rows read, 取消), and the
// export that refuses a view with no rows or no run yet.
class ReportView : public QObject {
    Q_OBJECT
  public:
    ReportView(Tdata &data, DataGrid *grid, QObject *parent = nullptr);

    // The grid's columns before any run; `labelField` carries "合计：" in the footer (empty: none).
    void setColumns(const QList<ReportColumn> &columns, const QString &labelField = {});
    // Runs the job behind the wait box and waits for it (the window stays painted, 取消 answers). Done: the
    // rows replace the grid's, in the statement's order. Failed: the reason is shown and the grid keeps its
    // rows. Cancelled: the grid keeps its rows, nothing is shown.
    ReportOutcome::Status run(ReportJob job, const QString &waitText = {});
    bool hasRun() const { return m_hasRun; }
    // The export: "当前无数据可导出!" before the first run and on no rows; else the shared export.
    void exportRows(const QString &defaultFileName);

    DataGrid *grid() const { return m_grid; }
    ReportTable *model() const { return m_model; }
    ReportRunner *runner() const { return m_runner; }

  private:
    void hideColumns();

    Tdata &m_data;
    DataGrid *m_grid;
    ReportTable *m_model;
    ReportRunner *m_runner;
    bool m_hasRun = false;
};

} // namespace reports
