// The entry window's floating location lists over the line grid (`Panel10`, and a kind's own such as `Panel11`).
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"

LineLocationList *TDocumentEntryForm::addLineLocationList(const QString &name, int column)
{
    auto *list = new LineLocationList(name, m_grid, column, this);
    m_lineLists << list;
    QList<int> columns;
    for (const LineLocationList *l : std::as_const(m_lineLists))
        columns << l->column();
    m_grid->setLocationColumns(columns);
    // a click writes the choice and returns to the grid
    connect(list, &LineLocationList::picked, this, [this, list] {
        if (isEditing()) takeLineLocation(list, true);
    });
    connect(list, &LineLocationList::left, this, [this, list] {
        if (isEditing() && list->writesOnLeaving()) takeLineLocation(list, false);
    });
    // Enter writes the choice and goes on to the next column
    connect(list, &LineLocationList::enterPressed, this, [this, list] {
        if (!isEditing() || !list->enterGoesOn() || !takeLineLocation(list, true)) return;
        m_grid->stepColumn(1);
    });
    // Left and Right select the grid's previous or next column
    connect(list, &LineLocationList::stepRequested, this, [this, list](int by) {
        if (isEditing() && list->writesOnLeaving() && !list->currentText().trimmed().isEmpty() &&
            !takeLineLocation(list, true))
            return;
        list->hide();
        m_grid->setFocus();
        m_grid->stepColumn(by);
    });
    return list;
}

void TDocumentEntryForm::placeLineLists(int row, int column)
{
    for (LineLocationList *list : std::as_const(m_lineLists)) {
        if (row < 0 || column != list->column() || !m_grid->editing() || list->count() == 0) {
            list->hide();
            continue;
        }
        list->showOn(row);
        lineLocationEntered(list, row);
    }
}

void TDocumentEntryForm::lineLocationEntered(LineLocationList *list, int row)
{
    const QString cell = m_grid->cell(row, list->column()).trimmed();
    const QString text = list->currentText().trimmed();
    if ((cell.isEmpty() || cell == QStringLiteral("0")) && !text.isEmpty()) m_grid->setCell(row, list->column(), text);
}

bool TDocumentEntryForm::takeLineLocation(LineLocationList *list, bool backToGrid)
{
    const QString text = list->currentText().trimmed();
    if (text.isEmpty() || !acceptLineLocation(list, list->row(), text)) return false;
    m_grid->setCell(list->row(), list->column(), text);
    if (backToGrid) {
        list->hide();
        m_grid->setFocus();
    }
    return true;
}
