/*
 * Builds the category tree lazily: CreateTree clears it and loads the root with the first level,
 * and each deeper level is read the first time its node is expanded. Every item keeps its code,
 * name, parent code, picture and load state in column-0 user roles, which the static readers
 * decode. m_statements adds up the statement counts that each read reports. Presses become
 * nodePressed, carrying the item's data and whether it is the root.
 */
#include "reports/windows/ReportCategoryTree.h"

#include "foundation/windows/dialogs/Prompts.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

namespace reports {

namespace {
// Roles from Qt::UserRole up are free for application data, so these do not clash with the caption
// or the icon.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kParentRole = Qt::UserRole + 2;
constexpr int kPictureRole = Qt::UserRole + 3;
constexpr int kStateRole = Qt::UserRole + 4;

QString caption(const TTreeData &data)
{
    // For example, the name Drinks and the code 01 give the caption Drinks(01).
    return data.name + QLatin1Char('(') + data.code + QLatin1Char(')');
}
} // namespace

ReportCategoryTree::ReportCategoryTree(Tdata &data, QWidget *parent) : QTreeWidget(parent), m_data(data)
{
    setObjectName(QStringLiteral("TreeView1"));
    setColumnCount(1);
    header()->hide();
    connect(this, &QTreeWidget::itemExpanded, this, &ReportCategoryTree::LoadCategoryChildren);
}

void ReportCategoryTree::setPicture(QTreeWidgetItem *item, int picture)
{
    // Picture values index this array, so only 0, 1 and 2 are valid.
    static const QStyle::StandardPixmap kPictures[] = {QStyle::SP_DirHomeIcon, QStyle::SP_DirClosedIcon,
                                                       QStyle::SP_FileIcon};
    item->setData(0, kPictureRole, picture);
    item->setIcon(0, style()->standardIcon(kPictures[picture]));
    // Openable nodes show an expand arrow before their children are read, so expanding them is
    // what triggers the read.
    item->setChildIndicatorPolicy(picture == 2 ? QTreeWidgetItem::DontShowIndicator : QTreeWidgetItem::ShowIndicator);
}

QTreeWidgetItem *ReportCategoryTree::addNode(QTreeWidgetItem *parent, const CategoryTreeNode &node)
{
    auto *item = new QTreeWidgetItem(parent, {caption(node.data)});
    item->setData(0, kCodeRole, node.data.code);
    item->setData(0, kNameRole, node.data.name);
    item->setData(0, kParentRole, node.data.parentCode);
    setPicture(item, node.openable ? 1 : 2);
    return item;
}

void ReportCategoryTree::CreateTree(const QString &rootCaption, const QString &rootCode)
{
    clear();
    auto *root = new QTreeWidgetItem(this, {rootCaption});
    root->setData(0, kCodeRole, rootCode);
    setPicture(root, 0);
    Result<CategoryLevel> level = readTopCategories(m_data, rootCode);
    if (!level) {
        showError(level.error());
        return;
    }
    m_statements += level->statements;
    for (const CategoryTreeNode &node : level->nodes)
        addNode(root, node);
    // Expanding the root fires itemExpanded, but LoadCategoryChildren returns at once because the
    // root has no parent.
    root->setExpanded(true);
}

void ReportCategoryTree::LoadCategoryChildren(QTreeWidgetItem *item)
{
    // the root never reloads; a node is read once (mark 9)
    if (!item || !item->parent() || picture(item) != 1 || stateIndex(item) == kLoadedMark) return;
    // The mark is set before the read, so a failed read is not retried on a later expand.
    item->setData(0, kStateRole, kLoadedMark);
    Result<CategoryLevel> level = readChildCategories(m_data, treeData(item).code);
    if (!level) {
        showError(level.error());
        return;
    }
    m_statements += level->statements;
    // A node that turns out to have no children loses its expand arrow.
    if (level->nodes.isEmpty()) setPicture(item, 2);
    for (const CategoryTreeNode &node : level->nodes)
        addNode(item, node);
}

TTreeData ReportCategoryTree::treeData(const QTreeWidgetItem *item)
{
    if (!item) return {};
    return {item->data(0, kCodeRole).toString(), item->data(0, kNameRole).toString(),
            item->data(0, kParentRole).toString()};
}

int ReportCategoryTree::picture(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kPictureRole).toInt() : -1;
}

int ReportCategoryTree::stateIndex(const QTreeWidgetItem *item)
{
    // An item that was never loaded has no state data, and toInt gives 0.
    return item ? item->data(0, kStateRole).toInt() : 0;
}

QTreeWidgetItem *ReportCategoryTree::findCode(const QString &code) const
{
    QTreeWidgetItemIterator it(const_cast<ReportCategoryTree *>(this));
    for (; *it; ++it)
        if (treeData(*it).code == code && (*it)->parent()) return *it;
    return nullptr;
}

void ReportCategoryTree::mousePressEvent(QMouseEvent *event)
{
    // anywhere on a node's row, its expand button included
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem *item = itemAt(at);
    // When the point hits no item, as on the branch arrow, the row is looked up again at the same
    // height near the viewport's right edge.
    if (!item) item = itemAt(QPoint(viewport()->width() - 2, at.y()));
    // The base handler runs first, so selection and expansion are done before the signal is
    // emitted.
    QTreeWidget::mousePressEvent(event);
    if (item) emit nodePressed(treeData(item), !item->parent());
}

} // namespace reports
