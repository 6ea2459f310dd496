#pragma once

#include <QTreeWidget>

class Tdata;

// The category tree of the product list, the category editor, the category picker and the salesman report: the
// root "商品类别" (code "0") and the top level are built at once; a node loads its children when it is first
// expanded. Each node shows the image of its kind: the root, a category that expands, one without sub-categories.
class CategoryTreeWidget : public QTreeWidget {
    Q_OBJECT
  public:
    CategoryTreeWidget(Tdata &data, QWidget *parent = nullptr);

    // Builds the root and the first level afresh; a failure is shown and leaves the root alone.
    void CreateTree(const QString &rootCaption, const QString &rootCode);
    // Loads every level (the editor shows the whole tree).
    void expandEverything();

    static QString codeOf(const QTreeWidgetItem *item);
    static QString nameOf(const QTreeWidgetItem *item); // empty for the root
    bool isRoot(const QTreeWidgetItem *item) const { return item && !item->parent(); }
    // The item of a category code, searching the loaded nodes.
    QTreeWidgetItem *findCode(const QString &code) const;

  signals:
    // A click on a node with any mouse button (itemClicked stays the left button's).
    void nodeClicked(QTreeWidgetItem *item);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void LoadCategoryChildren(QTreeWidgetItem *item);
    void showImage(QTreeWidgetItem *item) const; // the root, a category that expands, a category without any
    void addChildren(QTreeWidgetItem *parent, const QString &parentCode);

    Tdata &m_data;
    QTreeWidgetItem *m_pressed = nullptr;
};
