#pragma once

#include "reports/logic/SummaryReport.h"

#include "printing/logic/Report.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class Tdata;

namespace reports {

class GoodsFinderPanel;
class ReportRunner;

// The purchase-receipt or sales report printed through a template the user may design: detail or summary,
// the order of RadioButton3 to RadioButton6, the report functions, the designer bound to the last run's rows.
class SummaryReportForm : public QDialog {
    Q_OBJECT
  public:
    SummaryReportForm(Tdata &data, const SummaryReportKind &kind, bool sales, QWidget *parent = nullptr);

    const SummaryOrderState &order() const { return m_order; }
    // The report of the chosen kind on the boxes: report_q, the company header and the functions; nothing (after
    // the message) on brackets, a failed statement or no rows.
    std::optional<Report> buildReport();
    // TBO7B
    void runReport();
    // N1, N2
    void design(bool detail);
    QMenu *designMenu() const { return m_menu; }

  private:
    SummaryReportFilter filter() const;
    void pickCounterpart();

    Tdata &m_data;
    const SummaryReportKind &m_kind;
    bool m_sales;
    SummaryOrderState m_order;
    QDateEdit *m_from, *m_to;
    QComboBox *m_warehouse;
    QLineEdit *m_productBox, *m_counterpartBox, *m_codeBox;
    QRadioButton *m_detail;
    QLabel *m_designLabel;
    QMenu *m_menu;
    GoodsFinderPanel *m_finder;
    std::optional<ReportDataSet> m_lastRows; // report_q of the last run
    ReportRunner *m_runner;
};

// 采购进货报表: the purchase receipts of a period, in detail or summed, printed through its template.
// Form: Tfrm_report_cgjh
class PurchaseSummaryReportForm : public SummaryReportForm {
    Q_OBJECT
  public:
    explicit PurchaseSummaryReportForm(Tdata &data, QWidget *parent = nullptr);
};

// 商品销售报表: the sales of a period, in detail or summed, printed through its template.
// Form: Tfrm_report_sellmx
class SalesSummaryReportForm : public SummaryReportForm {
    Q_OBJECT
  public:
    explicit SalesSummaryReportForm(Tdata &data, QWidget *parent = nullptr);
};

} // namespace reports
