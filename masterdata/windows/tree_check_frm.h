#pragma once

#include "masterdata/windows/Pickers.h"

#include <QDialog>

class CategoryTreeWidget;
class QLineEdit;
class QPushButton;
class Tdata;

// The category picker "类别选择" (see pickCategory). exec() returns Accepted with a chosen category (never the root).
// Controls: TreeView1 (tree), Edit1 (当前选择的项目：), Edit2 (hidden code), BitBtn1 (选中), BitBtn2 (取消).
class Tfrm_tree_check : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_tree_check(Tdata &data, QWidget *parent = nullptr);

    // The chosen category once the picker was accepted; nothing otherwise.
    std::optional<masterdata::CategoryChoice> choice() const;

  private:
    void TreeView1Click();
    void BitBtn1Click();

    CategoryTreeWidget *m_tree;
    QLineEdit *m_selection;
    QLineEdit *m_code;
    masterdata::CategoryChoice m_clicked;
};
