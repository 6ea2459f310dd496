#pragma once

#include "reports/logic/OrderReport.h"

#include <QDialog>

class DataGrid;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class Tdata;

namespace reports {

class GoodsFinderPanel;
class ReportView;

// The order report window of either side: the by-product and the by-day view, each over its scratch table,
// refreshed in one transaction behind the wait box; print and export carry the converted rows.
class OrderReportForm : public QDialog {
    Q_OBJECT
  public:
    OrderReportForm(Tdata &data, const OrderReportKind &kind, const QString &caption, QWidget *parent = nullptr);

    bool byDay() const;
    ReportView *shownView() const;
    // TBO16C: the bracket test, then the refresh of the chosen view. False when nothing was refreshed.
    bool refresh();
    // SpeedButton1: refresh, then preview the view's template titled with the heading.
    void print();
    // SpeedButton5
    void exportShown();

  private:
    void switchView(bool toDay);
    void pickCounterpart();

    Tdata &m_data;
    const OrderReportKind &m_kind;
    QDateEdit *m_from, *m_to;
    QLineEdit *m_productBox, *m_counterpartBox, *m_codeBox;
    QRadioButton *m_byDay, *m_byProduct;
    QLabel *m_heading;
    ReportView *m_productView, *m_dayView;
    GoodsFinderPanel *m_finder;
};

// 采购订单报表: the approved purchase orders of a period by product or by day, with what receipts completed.
// Form: Tfrm_report_cgddgl
class PurchaseOrderReportForm : public OrderReportForm {
    Q_OBJECT
  public:
    explicit PurchaseOrderReportForm(Tdata &data, QWidget *parent = nullptr);
};

// 销售订单报表: the approved customer orders of a period by product or by day, with what sales completed.
// Form: Tfrm_report_selldd
class SalesOrderReportForm : public OrderReportForm {
    Q_OBJECT
  public:
    explicit SalesOrderReportForm(Tdata &data, QWidget *parent = nullptr);
};

} // namespace reports
