/*
 * Dialog that edits the category tree: clicking a node makes it the current parent, 增加 adds a
 * category under it, 删除 removes it, and 修改/保存 renames it in two clicks. CategoryCurrentCode,
 * m_rememberedName and m_rememberedCode carry the clicked node from the click handler to the
 * buttons. Every successful change rebuilds the whole tree from the store. While the rename button
 * reads 保存, 增加 and 删除 are disabled and node clicks refill the name and hidden code boxes.
 */
#include "masterdata/windows/CategoryEditorForm.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "masterdata/logic/CategoryStore.h"
#include "masterdata/windows/CategoryTreeWidget.h"

#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

CategoryEditorForm::CategoryEditorForm(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_tree(new CategoryTreeWidget(data)), m_parentName(new QLineEdit),
      m_name(new QLineEdit), m_code(new QLineEdit), m_add(new QPushButton(QStringLiteral("增加"))),
      m_delete(new QPushButton(QStringLiteral("删除"))), m_rename(new QPushButton(QStringLiteral("修改")))
{
    setObjectName(QStringLiteral("Tfrm_splebei_new"));
    setWindowTitle(QStringLiteral("类别名称"));
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_parentName->setObjectName(QStringLiteral("Edit1"));
    showAsReadOnly(m_parentName);
    m_name->setObjectName(QStringLiteral("Edit2"));
    m_code->setObjectName(QStringLiteral("Edit3"));
    // The code box stays hidden; it only carries the code of the node being renamed to
    // renameClicked.
    m_code->hide();
    m_add->setObjectName(QStringLiteral("BitBtn1"));
    m_delete->setObjectName(QStringLiteral("BitBtn2"));
    m_rename->setObjectName(QStringLiteral("BitBtn3"));
    auto *close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("BitBtn4"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("父节点名"), m_parentName);
    form->addRow(QStringLiteral("类别名称"), m_name);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_delete, m_rename, close})
        buttons->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(m_code);
    right->addLayout(buttons);
    right->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(right, 1);
    resize(620, 420);

    connect(m_tree, &QTreeWidget::itemClicked, this, &CategoryEditorForm::nodeClicked);
    connect(m_add, &QPushButton::clicked, this, &CategoryEditorForm::addClicked);
    connect(m_delete, &QPushButton::clicked, this, &CategoryEditorForm::deleteClicked);
    connect(m_rename, &QPushButton::clicked, this, &CategoryEditorForm::renameClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Until a node is clicked, adds go under CategoryCurrentCode's initial value.
    rebuild();
    m_parentName->setText(categoryRootCaption());
    m_name->setFocus();
}

void CategoryEditorForm::rebuild()
{
    m_tree->CreateTree(categoryRootCaption(), categoryRootCode());
    m_tree->expandEverything();
}

void CategoryEditorForm::nodeClicked()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item) return;
    CategoryCurrentCode = CategoryTreeWidget::codeOf(item);
    const QString name = CategoryTreeWidget::nameOf(item);
    // The parent box shows the clicked node's name (the root caption for the root), because that
    // node becomes the parent of the next add.
    m_parentName->setText(m_tree->isRoot(item) ? categoryRootCaption() : name);
    // A node without a name leaves the remembered node unchanged.
    if (name.isEmpty()) return;
    m_rememberedName = name;
    m_rememberedCode = CategoryCurrentCode;
    if (m_rename->text() == QStringLiteral("保存")) {
        m_name->setText(name);
        m_code->setText(CategoryCurrentCode);
    }
}

void CategoryEditorForm::addClicked()
{
    // After a delete has cleared the box, it shows the root caption again; the parent actually
    // used is CategoryCurrentCode.
    if (m_parentName->text().isEmpty()) m_parentName->setText(categoryRootCaption());
    Result<QString> added = addCategory(m_data, signedInOperator(), CategoryCurrentCode, m_name->text());
    if (!added) {
        showError(added.error());
        m_name->setFocus();
        return;
    }
    prompts().information(promptTitle(), QStringLiteral("增加成功!"));
    m_name->clear();
    // CategoryCurrentCode is kept, so further adds go under the same parent.
    rebuild();
}

void CategoryEditorForm::deleteClicked()
{
    // The root cannot be deleted; the click does nothing.
    if (CategoryCurrentCode == categoryRootCode()) return;
    Result<void> deleted = deleteCategory(m_data, signedInOperator(), CategoryCurrentCode);
    if (!deleted) {
        showError(deleted.error());
        return;
    }
    prompts().information(promptTitle(), QStringLiteral("删除成功!"));
    m_name->clear();
    m_parentName->clear();
    // The deleted node cannot stay current, so the next add goes under the root.
    CategoryCurrentCode = categoryRootCode();
    rebuild();
}

void CategoryEditorForm::renameClicked()
{
    const QString parentName = m_parentName->text();
    // With nothing or the root selected there is nothing to rename. In 保存 mode, clicking the root
    // makes this refusal appear on the next click, and the mode stays.
    if (parentName.isEmpty() || parentName == categoryRootCaption()) {
        prompts().information(promptTitle(), QStringLiteral("父结点为[商品类别]不能修改"));
        return;
    }
    // First click: switch to 保存 mode and load the remembered node into the boxes.
    if (m_rename->text() == QStringLiteral("修改")) {
        m_rename->setText(QStringLiteral("保存"));
        m_add->setEnabled(false);
        m_delete->setEnabled(false);
        m_name->setText(m_rememberedName);
        m_code->setText(m_rememberedCode);
        return;
    }
    // The new name is checked as a new category's name is; the boxes stay for a correction.
    Result<void> renamed = renameCategory(m_data, signedInOperator(), m_code->text(), m_name->text());
    if (!renamed) {
        showError(renamed.error());
        return;
    }
    m_name->clear();
    m_code->clear();
    prompts().information(promptTitle(), QStringLiteral("修改成功！"));
    // Leaving 保存 mode only on success re-enables 增加 and 删除.
    m_rename->setText(QStringLiteral("修改"));
    m_add->setEnabled(true);
    m_delete->setEnabled(true);
    rebuild();
}

} // namespace masterdata
