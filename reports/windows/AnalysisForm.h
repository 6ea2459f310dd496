#pragma once

#include "reports/logic/AnalysisKinds.h"
#include "reports/logic/GoodsFinder.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class Tdata;

namespace reports {

class GoodsFinderPanel;
class ReportCategoryTree;
class ReportView;

// The analysis window of one kind (TAnalysisForm): the filter panel across the top, the category tree on the
// left, the result grid with its Σ footer, the goods finder and the toolbar. Nothing runs at opening.
class TAnalysisForm : public QDialog {
    Q_OBJECT
  public:
    TAnalysisForm(Tdata &data, const AnalysisKindInfo &kind, QWidget *parent = nullptr);

    const AnalysisKindInfo &kind() const { return m_kind; }
    // 刷新, 查询 and the cost radios: the bracket test, then the filter run.
    void refreshClicked();
    // 查询 and 刷新 of the supplier summary: the filter run without the test.
    void runFilters();
    void RunFilterQuery();
    // A press on a node of the tree: sets CategoryCondition and runs the category run.
    void categoryPressed(const TTreeData &node, bool root);
    void RunCategoryQuery();
    ReportView *view() const { return m_view; }
    const std::optional<CategoryPick> &CategoryCondition() const { return m_categoryCondition; }

  private:
    AnalysisRequest request() const;
    void FillFilterCombo(int kind, QComboBox *combo);
    QWidget *buildFilters();

    Tdata &m_data;
    const AnalysisKindInfo &m_kind;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLineEdit *m_product;
    QLineEdit *m_party = nullptr;
    QComboBox *m_area = nullptr;
    QComboBox *m_salesman = nullptr;
    QRadioButton *m_weighted = nullptr;
    QRadioButton *m_last = nullptr;
    ReportCategoryTree *m_tree;
    GoodsFinderPanel *m_finder;
    ReportView *m_view;
    // the tree's last choice, read only by the category run
    std::optional<CategoryPick> m_categoryCondition;
};

} // namespace reports
