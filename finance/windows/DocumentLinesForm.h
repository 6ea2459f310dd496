#pragma once

#include "finance/logic/DebtQueries.h"

#include <QDialog>

class DataGrid;
class QLabel;
class SqlListModel;
class Tdata;

namespace finance {

// 明细查看: the goods lines of one document, read-only, under a heading.
// Form: Tfrm_spmx
class DocumentLinesForm : public QDialog {
    Q_OBJECT
  public:
    DocumentLinesForm(Tdata &data, const DocumentLinesQuery &query, QWidget *parent = nullptr);
    DataGrid *grid() const { return m_grid; }

  private:
    SqlListModel *m_lines;
    DataGrid *m_grid;
    QLabel *m_heading;
};

// Shows the goods lines of the document a money row names, when its number names one (a modal window).
void ShowDocumentLines(QWidget *parent, Tdata &data, const QString &number, LineSide side);

} // namespace finance
