#pragma once

#include "masterdata/windows/Pickers.h"

#include <QDialog>

class CategoryTreeWidget;
class QLineEdit;
class QPushButton;
class Tdata;

namespace masterdata {

// The category picker "类别选择" (see pickCategory). exec() returns Accepted with a chosen category (never the root).
// Controls: TreeView1 (tree), Edit1 (当前选择的项目：), Edit2 (hidden code), BitBtn1 (选中), BitBtn2 (取消).
// Form: Tfrm_tree_check
class CategoryPicker : public QDialog {
    Q_OBJECT
  public:
    explicit CategoryPicker(Tdata &data, QWidget *parent = nullptr);

    // The chosen category once the picker was accepted; nothing otherwise.
    std::optional<CategoryChoice> choice() const;

  private:
    void nodeClicked();
    void chooseClicked();

    CategoryTreeWidget *m_tree;
    QLineEdit *m_selection;
    QLineEdit *m_code;
    CategoryChoice m_clicked;
};

} // namespace masterdata
