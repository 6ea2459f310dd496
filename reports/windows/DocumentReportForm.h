#pragma once

#include "reports/logic/DocumentReportStatements.h"
#include "reports/logic/GoodsFinder.h"

#include <QDialog>
#include <QList>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class Tdata;

namespace reports {

class GoodsFinderPanel;
class ReportCategoryTree;
class ReportView;

// The document report window of one kind (TDocumentReportForm): a filter group, the category tree, one tab
// per view, each a grid with Σ footers, title sort and its export item. Opening runs the first tab.
class TDocumentReportForm : public QDialog {
    Q_OBJECT
  public:
    TDocumentReportForm(Tdata &data, const DocumentReportKind &kind, QWidget *parent = nullptr);

    const DocumentReportKind &kind() const { return m_kind; }
    // Runs the active view with the boxes ("查询", "刷新").
    void runActiveView();
    // Runs the active view for a category of the tree (the ranking does not react).
    void runCategory(const TTreeData &node, bool root);
    ReportView *view(int tab) const { return m_views.value(tab); }
    QMenu *exportMenu() const { return m_exportMenu; }
    // Where the export menu opens, in the button's coordinates.
    static QPoint exportMenuOffset() { return {0, 45}; }

  private:
    DocumentReportFilter filter() const;
    void tabChanged(int tab);
    void runActive(const std::optional<CategoryPick> &category);
    QWidget *buildConditions();

    Tdata &m_data;
    const DocumentReportKind &m_kind;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLineEdit *m_partner = nullptr;
    QLineEdit *m_product;
    QComboBox *m_location;
    QLabel *m_locationLabel;
    QTabWidget *m_pages;
    ReportCategoryTree *m_tree;
    GoodsFinderPanel *m_finder;
    QToolButton *m_export;
    QMenu *m_exportMenu;
    QList<ReportView *> m_views;
};

} // namespace reports
