#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class Tdata;

namespace reports {

class GoodsFinderPanel;
class ReportCategoryTree;
class ReportView;
struct TTreeData;

// 任意时间段进销存明细: per product, the quantities and amounts of the six document kinds in a period, by the
// boxes or by a category of the tree; one statement per run, behind the wait box.
// Form: Tfrm_jxchz
class MovementSummaryForm : public QDialog {
    Q_OBJECT
  public:
    explicit MovementSummaryForm(Tdata &data, QWidget *parent = nullptr);

    void runByBoxes();
    void runByCategory(const TTreeData &node, bool root);
    void exportRows();
    ReportView *view() const { return m_view; }
    GoodsFinderPanel *finder() const { return m_finder; }

  private:
    Tdata &m_data;
    QDateEdit *m_from, *m_to;
    QComboBox *m_warehouse;
    QLineEdit *m_productBox;
    ReportCategoryTree *m_tree;
    ReportView *m_view;
    GoodsFinderPanel *m_finder;
};

} // namespace reports
