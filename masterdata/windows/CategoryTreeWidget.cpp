/*
 * Shows categories as a tree that loads lazily. CreateTree makes the root and its direct children;
 * every other node fetches its own children through categoryChildren the first time it is
 * expanded. Each item keeps its code, name and a loaded flag in data roles of column 0, which
 * codeOf, nameOf and findCode read back. Mouse press and release are paired by item, so
 * nodeClicked fires for any button, but only when both land on the same node.
 */
#include "masterdata/windows/CategoryTreeWidget.h"

#include "masterdata/logic/CategoryStore.h"

#include "foundation/windows/dialogs/Prompts.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

namespace {
// Per-item data roles in column 0. A true value under kLoadedRole means the item's children were
// already fetched.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kLoadedRole = Qt::UserRole + 2;
} // namespace

CategoryTreeWidget::CategoryTreeWidget(Tdata &data, QWidget *parent) : QTreeWidget(parent), m_data(data)
{
    setColumnCount(1);
    header()->hide();
    connect(this, &QTreeWidget::itemExpanded, this, &CategoryTreeWidget::LoadCategoryChildren);
}

void CategoryTreeWidget::CreateTree(const QString &rootCaption, const QString &rootCode)
{
    clear();
    auto *root = new QTreeWidgetItem(this, {rootCaption});
    root->setData(0, kCodeRole, rootCode);
    // The root is marked loaded before it is expanded at the end of this method. The expansion
    // emits itemExpanded, and without the flag LoadCategoryChildren would add the first level a
    // second time.
    root->setData(0, kLoadedRole, true);
    showImage(root);
    addChildren(root, rootCode);
    root->setExpanded(true);
    // No node is current after a rebuild.
    setCurrentItem(nullptr);
}

void CategoryTreeWidget::addChildren(QTreeWidgetItem *parent, const QString &parentCode)
{
    Result<QList<CategoryNode>> nodes = categoryChildren(m_data, parentCode);
    // On failure the error is shown and the parent keeps only the children it already had.
    if (!nodes) {
        showError(nodes.error());
        return;
    }
    for (const CategoryNode &node : *nodes) {
        auto *item = new QTreeWidgetItem(parent, {node.text()});
        item->setData(0, kCodeRole, node.code);
        item->setData(0, kNameRole, node.name);
        // No child items exist yet. ShowIndicator gives an expandable node its arrow, so the user
        // can expand it and trigger the lazy load.
        item->setChildIndicatorPolicy(node.expandable ? QTreeWidgetItem::ShowIndicator
                                                      : QTreeWidgetItem::DontShowIndicator);
        showImage(item);
    }
}

void CategoryTreeWidget::showImage(QTreeWidgetItem *item) const
{
    QStyle::StandardPixmap image = QStyle::SP_FileIcon;
    // The root gets the drive image. A node that shows an arrow or already has children gets the
    // folder image. Anything else gets the file image.
    if (isRoot(item))
        image = QStyle::SP_DriveHDIcon;
    else if (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator || item->childCount() > 0)
        image = QStyle::SP_DirIcon;
    item->setIcon(0, style()->standardIcon(image));
}

void CategoryTreeWidget::mousePressEvent(QMouseEvent *event)
{
    m_pressed = itemAt(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
}

void CategoryTreeWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    // A press on one node followed by a release on another node, or on empty space, does not count
    // as a click.
    const bool onPressed = item && item == m_pressed;
    m_pressed = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
    if (!onPressed) return;
    // The item is made current before the signal is emitted, whatever the button. Handlers that
    // read currentItem, such as CategoryPicker::nodeClicked, then see the released node.
    setCurrentItem(item);
    emit nodeClicked(item);
}

void CategoryTreeWidget::LoadCategoryChildren(QTreeWidgetItem *item)
{
    if (!item || item->data(0, kLoadedRole).toBool()) return;
    // The flag is set before loading. A load that fails is therefore not retried on a later
    // expansion.
    item->setData(0, kLoadedRole, true);
    addChildren(item, codeOf(item));
    // A node that was offered as expandable but has no children loses its arrow. showImage then
    // switches its folder image to the file image.
    if (item->childCount() == 0) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    showImage(item);
}

void CategoryTreeWidget::expandEverything()
{
    // Expanding loads the children, which are expanded in turn.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        // Breadth-first walk from each top-level item: each visited node is expanded, loaded, and
        // its children are queued.
        QList<QTreeWidgetItem *> pending = {topLevelItem(i)};
        while (!pending.isEmpty()) {
            QTreeWidgetItem *item = pending.takeFirst();
            item->setExpanded(true);
            // Expanding may already have loaded the node through itemExpanded. In that case the
            // loaded flag makes this call return at once.
            LoadCategoryChildren(item);
            for (int c = 0; c < item->childCount(); ++c)
                pending << item->child(c);
        }
    }
}

QString CategoryTreeWidget::codeOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kCodeRole).toString() : QString();
}

QString CategoryTreeWidget::nameOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kNameRole).toString() : QString();
}

QTreeWidgetItem *CategoryTreeWidget::findCode(const QString &code) const
{
    // QTreeWidgetItemIterator needs a non-const tree. The walk covers only items already created
    // and returns the first match in pre-order, or null.
    QTreeWidgetItemIterator it(const_cast<CategoryTreeWidget *>(this));
    for (; *it; ++it)
        if (codeOf(*it) == code) return *it;
    return nullptr;
}
