/*
 * Lets the user pick one category from a CategoryTreeWidget. A click on a node, with any mouse
 * button, copies its code and name into m_clicked and into the read-only selection box. The hidden
 * code box keeps the raw code so that chooseClicked can refuse the root. The dialog accepts only
 * after a non-root, non-empty node was clicked, and choice() hands out m_clicked only for an
 * accepted dialog.
 */
#include "masterdata/windows/CategoryPicker.h"

#include "masterdata/logic/CategoryStore.h"
#include "masterdata/windows/CategoryTreeWidget.h"

#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

CategoryPicker::CategoryPicker(Tdata &data, QWidget *parent)
    : QDialog(parent), m_tree(new CategoryTreeWidget(data)), m_selection(new QLineEdit), m_code(new QLineEdit)
{
    setObjectName(QStringLiteral("Tfrm_tree_check"));
    setWindowTitle(QStringLiteral("类别选择"));
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_selection->setObjectName(QStringLiteral("Edit1"));
    showAsReadOnly(m_selection);
    m_code->setObjectName(QStringLiteral("Edit2"));
    m_code->hide();
    auto *choose = new QPushButton(QStringLiteral("选中"));
    choose->setObjectName(QStringLiteral("BitBtn1"));
    choose->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("BitBtn2"));

    auto *selectionRow = new QHBoxLayout;
    selectionRow->addWidget(new QLabel(QStringLiteral("当前选择的项目：")));
    selectionRow->addWidget(m_selection);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addLayout(selectionRow);
    layout->addWidget(m_code);
    layout->addLayout(buttons);
    resize(360, 460);

    // The tree is built before the signals are connected. CreateTree leaves no current item, so
    // the selection box starts empty and 选中 is refused until a node is clicked.
    m_tree->CreateTree(categoryRootCaption(), categoryRootCode());
    connect(m_tree, &CategoryTreeWidget::nodeClicked, this, &CategoryPicker::nodeClicked); // any mouse button
    connect(choose, &QPushButton::clicked, this, &CategoryPicker::chooseClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CategoryPicker::nodeClicked()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item) return;
    // Both values are trimmed before they become the choice. The root carries no name in its item
    // data, so clicking it yields an empty name.
    const QString name = CategoryTreeWidget::nameOf(item).trimmed();
    const QString code = CategoryTreeWidget::codeOf(item).trimmed();
    m_clicked = {code, name};
    m_selection->setText(m_clicked.text());
    m_code->setText(code);
}

void CategoryPicker::chooseClicked()
{
    const QString text = m_selection->text();
    // Three cases are refused: nothing clicked yet (empty text), the text "(0)", and the root's
    // code in the hidden box. The dialog then stays open for another choice.
    if (text.isEmpty() || text == QStringLiteral("(0)") || m_code->text() == categoryRootCode()) {
        prompts().information(promptTitle(), QStringLiteral("选中的项目-不能为[根目录]或不能为\"空\",请重新选择!"));
        return;
    }
    accept();
}

std::optional<CategoryChoice> CategoryPicker::choice() const
{
    // m_clicked may still hold a node clicked before the user cancelled. This result check keeps
    // that node from being returned.
    if (result() != Accepted) return std::nullopt;
    return m_clicked;
}

} // namespace masterdata
