#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QProgressBar;
class QWidget;
class Tdata;

namespace reports {

class ReportView;

// 销售出货价格审核: the sales lines of a period whose amount is below the customer's normal price, kept in
// jgshb; a double click opens the line's document for approval or for reversal.
// Form: Tjgsh_frm
class PriceCheckForm : public QDialog {
    Q_OBJECT
  public:
    explicit PriceCheckForm(Tdata &data, QWidget *parent = nullptr);

    // SBO2BC: the toolbar and the dates come back however the check ends.
    void runCheck();
    void exportRows();
    // A double click on a row: nothing while a check runs.
    void openDocument(int row);
    bool checking() const { return m_checking; }
    ReportView *view() const { return m_view; }

  private:
    void setChecking(bool on);

    Tdata &m_data;
    QWidget *m_toolbar;
    QDateEdit *m_from, *m_to;
    QProgressBar *m_progress;
    QLabel *m_busy;
    ReportView *m_view;
    bool m_checking = false;
};

} // namespace reports
