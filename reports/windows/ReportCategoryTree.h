#pragma once

#include "reports/logic/GoodsFinder.h"

#include <QTreeWidget>

class Tdata;

namespace reports {

// The category tree of the report windows: the root and the first level at once, each level read when its
// node is first opened. Pictures: 0 the root, 1 a node that opens, 2 a node without children. A node whose
// children were read carries the loaded mark 9. A press on a node (any button, anywhere on its row) reports it.
class ReportCategoryTree : public QTreeWidget {
    Q_OBJECT
  public:
    static constexpr int kLoadedMark = 9;
    explicit ReportCategoryTree(Tdata &data, QWidget *parent = nullptr);

    // Empties the tree and loads the root and the first level; a failure is shown and leaves the root alone.
    void CreateTree(const QString &rootCaption, const QString &rootCode);
    static TTreeData treeData(const QTreeWidgetItem *item);
    static int picture(const QTreeWidgetItem *item);
    static int stateIndex(const QTreeWidgetItem *item);
    // Statements read since the tree was made.
    int statementsRead() const { return m_statements; }
    QTreeWidgetItem *findCode(const QString &code) const;

  signals:
    void nodePressed(const reports::TTreeData &node, bool root);

  protected:
    void mousePressEvent(QMouseEvent *event) override;

  private:
    void LoadCategoryChildren(QTreeWidgetItem *item);
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const CategoryTreeNode &node);
    void setPicture(QTreeWidgetItem *item, int picture);

    Tdata &m_data;
    int m_statements = 0;
};

} // namespace reports
