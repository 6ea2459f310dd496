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
} // namespace reports

// 任意时间段进销存明细: per product, the quantities and amounts of the six document kinds in a period, by the
// boxes or by a category of the tree; one statement per run, behind the wait box.
class Tfrm_jxchz : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_jxchz(Tdata &data, QWidget *parent = nullptr);

    void runByBoxes();
    void runByCategory(const reports::TTreeData &node, bool root);
    void exportRows();
    reports::ReportView *view() const { return m_view; }
    reports::GoodsFinderPanel *finder() const { return m_finder; }

  private:
    Tdata &m_data;
    QDateEdit *m_from, *m_to;
    QComboBox *m_warehouse;
    QLineEdit *m_productBox;
    reports::ReportCategoryTree *m_tree;
    reports::ReportView *m_view;
    reports::GoodsFinderPanel *m_finder;
};
