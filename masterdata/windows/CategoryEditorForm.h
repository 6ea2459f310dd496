#pragma once

#include <QDialog>

class CategoryTreeWidget;
class QLineEdit;
class QPushButton;
class Tdata;

namespace masterdata {

// The category editor "类别名称".
// Controls: TreeView1 (tree), Edit1 (父节点名, read-only), Edit2 (类别名称), Edit3 (hidden code of the node being
// renamed), BitBtn1 (增加), BitBtn2 (删除), BitBtn3 (修改/保存), BitBtn4 (关闭).
// Form: Tfrm_splebei_new
class CategoryEditorForm : public QDialog {
    Q_OBJECT
  public:
    explicit CategoryEditorForm(Tdata &data, QWidget *parent = nullptr);

    // The code of the node last clicked; "0" for the root.
    QString CategoryCurrentCode = QStringLiteral("0");

  private:
    void nodeClicked();
    void addClicked();    // 增加
    void deleteClicked(); // 删除
    void renameClicked(); // 修改, then 保存
    void rebuild();

    Tdata &m_data;
    CategoryTreeWidget *m_tree;
    QLineEdit *m_parentName;
    QLineEdit *m_name;
    QLineEdit *m_code;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_rename;
    QString m_rememberedName;
    QString m_rememberedCode;
};

} // namespace masterdata
