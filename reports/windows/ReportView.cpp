/*
 * Connects one DataGrid to a ReportTable model it owns and to a ReportRunner. A run goes through
 * runBehindWaitBox, which blocks in a local event loop until the runner finishes. run then applies
 * the outcome to the model, the footers and m_hasRun, and exportRows checks m_hasRun before
 * exporting.
 */
#include "reports/windows/ReportView.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/dialogs/WaitBox.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/GridExport.h"

#include <QEventLoop>
#include <QTableView>

namespace reports {

ReportView::ReportView(Tdata &data, DataGrid *grid, QObject *parent)
    : QObject(parent), m_data(data), m_grid(grid), m_model(new ReportTable(this)),
      m_runner(new ReportRunner(data, this))
{
    m_grid->setModel(m_model);
}

void ReportView::setColumns(const QList<ReportColumn> &columns, const QString &labelField)
{
    m_model->setColumns(columns);
    for (const ReportColumn &c : columns) {
        // Footers are keyed by the column's shown title.
        if (c.summed) m_grid->setFooter(c.shownTitle(), DataGrid::FooterKind::Sum);
        if (!labelField.isEmpty() && c.field == labelField)
            m_grid->setFooter(c.shownTitle(), DataGrid::FooterKind::Text, QStringLiteral("合计："));
    }
    hideColumns();
}

void ReportView::hideColumns()
{
    // Visibility is set by column index, so it is applied again whenever the rows are replaced.
    const QList<ReportColumn> &columns = m_model->rows().columns();
    for (int c = 0; c < columns.size(); ++c)
        m_grid->view()->setColumnHidden(c, columns[c].hidden);
}

ReportOutcome runBehindWaitBox(ReportRunner &runner, ReportJob job, QWidget *window, const QString &waitText)
{
    // the wait box always closes, whatever the run's end
    foundation::WaitBox wait(window);
    if (!waitText.isEmpty()) wait.setText(waitText);
    wait.enableCancel();
    QObject::connect(&wait, &foundation::WaitBox::cancelRequested, &runner, &ReportRunner::cancel);
    const QMetaObject::Connection progress =
        QObject::connect(&runner, &ReportRunner::rowsRead, &wait, &foundation::WaitBox::setRowsRead);
    QEventLoop loop;
    const QMetaObject::Connection done = QObject::connect(&runner, &ReportRunner::finished, &loop, &QEventLoop::quit);
    wait.popUp();
    // The local loop keeps the window painted and lets the cancel click reach the runner; if start
    // refuses the job, the loop is skipped.
    if (runner.start(std::move(job))) loop.exec();
    // a run already going (it cannot be, the box is modal) would end here all the same
    runner.waitForFinished();
    // Both links are cut before the loop and the box go out of scope.
    QObject::disconnect(done);
    QObject::disconnect(progress);
    wait.hide();
    return runner.takeOutcome();
}

ReportOutcome::Status ReportView::run(ReportJob job, const QString &waitText)
{
    ReportOutcome outcome = runBehindWaitBox(*m_runner, std::move(job), m_grid->window(), waitText);
    switch (outcome.status) {
    case ReportOutcome::Status::Done:
        // The sort is cleared before the rows are replaced, so the rows show in the job's order.
        m_grid->clearSort();
        m_model->replace(std::move(outcome.rows));
        hideColumns();
        m_grid->refreshFooters();
        m_hasRun = true;
        break;
    case ReportOutcome::Status::Failed:
        // the view is emptied: no rows of an earlier run stand beside the error
        m_grid->clearSort();
        m_model->replace(ReportRows(m_model->rows().columns()));
        m_grid->refreshFooters();
        m_hasRun = false;
        showError(outcome.error);
        break;
    case ReportOutcome::Status::Cancelled:
        // A cancelled run leaves the rows and m_hasRun as they were.
        break;
    }
    return outcome.status;
}

void ReportView::exportRows(const QString &defaultFileName)
{
    // m_hasRun is false before the first run and after a failed one.
    if (!m_hasRun) {
        prompts().information(promptTitle(), QStringLiteral("当前无数据可导出!"));
        return;
    }
    if (!gridHasRowsToExport(m_grid)) return;
    ExportGridToExcel(m_data, defaultFileName, m_grid);
}

} // namespace reports
