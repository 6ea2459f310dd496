/*
 * Lists the bound data sets, each with its columns and a sample from its first row, followed by
 * the report functions, and hands either kind out by drag or by double-click. Each leaf keeps its
 * payload in item data: a column stores the dataset, a newline and the column under kFieldRole,
 * and a function stores its insert text under kTextRole. mimeData packs that into the field MIME
 * type or into plain text for DesignSurface's drop handling, while a double-click emits
 * fieldChosen or textChosen instead.
 */
#include "printing/windows/designer/FieldPanel.h"

#include "printing/logic/designer/ReportDesignBinding.h"
#include "printing/windows/designer/DesignSurface.h"

#include <QMimeData>

namespace {

constexpr int kFieldRole = Qt::UserRole;    // "dataset\ncolumn"
constexpr int kTextRole = Qt::UserRole + 1; // memo text to insert

} // namespace

FieldPanel::FieldPanel(const ReportDesignBinding &binding, QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("fieldList"));
    setHeaderLabels({QStringLiteral("名称"), QStringLiteral("说明")});
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    // The first set is labelled as the detail data; each other set shows its row count.
    for (int s = 0; s < binding.dataSets.size(); ++s) {
        const ReportDataSet &set = binding.dataSets[s];
        auto *top = new QTreeWidgetItem(this, {set.name(), s == 0 ? QStringLiteral("明细数据, 每行打印一次")
                                                                  : QStringLiteral("%1 行").arg(set.rowCount())});
        // Group rows are only enabled, not selectable or draggable, so only leaves can start a
        // drag.
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString &column : set.columns()) {
            auto *item = new QTreeWidgetItem(
                top,
                {column, set.rowCount() ? ReportEvaluator::toText(set.value(0, set.columnIndex(column))) : QString()});
            item->setData(0, kFieldRole, set.name() + QLatin1Char('\n') + column);
            item->setToolTip(0, QStringLiteral("拖到页面的区域上, 打印这一列"));
        }
        top->setExpanded(true);
    }
    auto *functions = new QTreeWidgetItem(this, {QStringLiteral("函数和变量"), QString()});
    functions->setFlags(Qt::ItemIsEnabled);
    for (const ReportFunctionEntry &entry : binding.functionEntries()) {
        auto *item = new QTreeWidgetItem(functions, {entry.name, entry.description});
        item->setData(0, kTextRole, entry.insertText);
        item->setToolTip(0, entry.insertText);
    }
    functions->setExpanded(true);
    resizeColumnToContents(0);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QStringList field = item->data(0, kFieldRole).toString().split(QLatin1Char('\n'));
        // A column emits fieldChosen and a function emits textChosen; group rows carry neither and
        // emit nothing.
        if (field.size() == 2) emit fieldChosen(field[0], field[1]);
        const QString text = item->data(0, kTextRole).toString();
        if (!text.isEmpty()) emit textChosen(text);
    });
}

QStringList FieldPanel::mimeTypes() const
{
    return {QLatin1String(DesignSurface::kFieldMime), QStringLiteral("text/plain")};
}

QMimeData *FieldPanel::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Only the first item is used; single selection leaves at most one.
    if (items.isEmpty()) return nullptr;
    auto *mime = new QMimeData;
    const QString field = items.first()->data(0, kFieldRole).toString();
    // A column sets the field format and a function sets plain text; the surface checks the field
    // format first.
    if (!field.isEmpty()) mime->setData(QLatin1String(DesignSurface::kFieldMime), field.toUtf8());
    const QString text = items.first()->data(0, kTextRole).toString();
    if (!text.isEmpty()) mime->setText(text);
    return mime;
}
