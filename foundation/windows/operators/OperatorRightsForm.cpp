/*
 * Edits operators and their rights. The left table lists operators from listOperators. The right
 * side shows the selected operator's name, number, level and one check box per right column, built
 * from kGroups in OperatorRights() order and kept in m_rights by column name. setEditing switches
 * between browsing, where selecting a row shows it, and editing, entered by 新增 with a draft shown
 * alone or 修改 with m_oldNumber holding the row's number. 保存 checks with checkOperatorSave, asks,
 * saves with saveOperator and reloads on the saved number. 放弃 logs the drop and reloads. Closing
 * the window is refused while editing.
 */
#include "foundation/windows/operators/OperatorRightsForm.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace foundation {

namespace {

// The groups of the right columns, in OperatorRights() order; the last one is hidden.
const struct {
    // The group box caption; the empty last title marks the hidden group.
    const char *title;
    // Each group takes this many consecutive names from OperatorRights(). The counts add up to 72,
    // so OperatorRights() must hold at least 72 names.
    int count;
} kGroups[] = {{"采购", 4}, {"销售", 4},  {"库存", 8}, {"财务", 6}, {"报表", 13},
               {"资料", 7}, {"系统", 11}, {"前台", 2}, {"", 17}};

// Each entry adds a flat caption button that toggles the check box of the named right. It is
// placed only in the group that holds that right, and an entry whose right is not in m_rights adds
// nothing.
const struct {
    const char *caption;
    const char *right;
} kToggleLabels[] = {{"进货入库", "采购进货开票"},           {"采购退货", "采购退货开票"},
                     {"应付款查询", "采购应付款管理"},       {"销售出货", "出货单开票"},
                     {"销售退货", "销售退货开票"},           {"应收款查询", "销售应收款管理"},
                     {"进销存明细汇总", "转结当月库存"},     {"用户/授权设置", "增加操作员"},
                     {"授权为POS前台销售员", "POS前台销售"}, {"会员资料编辑(含充值/兑换/折扣)", "会员折扣设置"}};

// These texts are also the keys of m_buttons; indexes 0 to 7 are used in makeToolbar and
// setEditing.
const QString kToolbar[] = {QStringLiteral("关闭"), QStringLiteral("新增"),  QStringLiteral("修改"),
                            QStringLiteral("保存"), QStringLiteral("放弃"),  QStringLiteral("删除"),
                            QStringLiteral("全选"), QStringLiteral("全不选")};

} // namespace

OperatorRightsForm::OperatorRightsForm(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("Frm_UserAdd"));
    setWindowTitle(QStringLiteral("用户/授权设置"));
    m_list = new QTableWidget(0, 3);
    m_list->setObjectName(QStringLiteral("DBGridEh1"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("级别")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_number = new QLineEdit;
    m_number->setObjectName(QStringLiteral("Edit2"));
    // Only digits can be typed into the number; an empty box is allowed.
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_level = new QComboBox;
    m_level->setObjectName(QStringLiteral("ComboBox1"));
    m_level->addItems(operatorLevels()); // only these: the box takes no typed text
    // The placeholder shows while no level is chosen (index -1); screenOperator then saves
    // placeholderLevel().
    m_level->setPlaceholderText(placeholderLevel());
    m_site = new QComboBox(this);
    m_site->setObjectName(QStringLiteral("ComboBox2"));
    m_site->hide();
    Result<QStringList> sites = operatorSites(m_data);
    // A failed read is shown, and the hidden box falls back to the single noSiteText item.
    if (!sites) showError(sites.error());
    m_site->addItems(sites.valueOr({noSiteText()}));

    auto *boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("姓名："), m_name);
    boxes->addRow(QStringLiteral("工号："), m_number);
    boxes->addRow(QStringLiteral("级别："), m_level);
    auto *right = new QVBoxLayout;
    right->addLayout(boxes);
    auto *scroll = new QScrollArea;
    scroll->setWidget(makeRightsPanel());
    scroll->setWidgetResizable(true);
    right->addWidget(scroll, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_list);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeToolbar());
    layout->addLayout(body, 1);
    resize(1060, 700);

    // While editing, row changes do not overwrite the boxes being edited.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_editing) showCurrentRow();
    });
    // Order matters: setEditing(false) enables 修改 and 删除 only if the reload found operators.
    reload();
    setEditing(false);
}

QWidget *OperatorRightsForm::makeRightsPanel()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    // offset is the index of the group's first name in OperatorRights(); cell is the next row of
    // the outer grid.
    int offset = 0, cell = 0;
    for (const auto &group : kGroups) {
        const QString title = QString::fromUtf8(group.title);
        auto *box = new QGroupBox(title);
        auto *inner = new QGridLayout(box);
        inner->setVerticalSpacing(2);
        auto *labels = new QHBoxLayout;
        int shown = 0; // a hidden right takes no cell, so the next one closes up
        for (int i = 0; i < group.count; ++i) {
            const QString column = OperatorRights()[offset + i];
            auto *check = new QCheckBox(column, box);
            check->setObjectName(column);
            m_rights.insert(column, check);
            // 库存调整 still gets a check box in m_rights, so it is loaded and saved, only not shown.
            if (column == QStringLiteral("库存调整")) {
                check->hide();
                continue;
            }
            // Five boxes per row: the eighth shown box (shown 7) lands in row 1, column 2.
            inner->addWidget(check, shown / 5, shown % 5);
            ++shown;
        }
        for (const auto &toggle : kToggleLabels) {
            QCheckBox *target = m_rights.value(QString::fromUtf8(toggle.right));
            // The parent test keeps a caption in the same group box as the right it toggles.
            if (!target || target->parent() != box) continue;
            auto *label = new QPushButton(QString::fromUtf8(toggle.caption));
            label->setObjectName(QStringLiteral("Label_") + QString::fromUtf8(toggle.caption));
            label->setFlat(true);
            label->setStyleSheet(QStringLiteral("color: #1f4e79; text-decoration: underline;"));
            connect(label, &QPushButton::clicked, target, &QCheckBox::toggle);
            m_toggleLabels << label;
            labels->addWidget(label);
        }
        labels->addStretch();
        // The captions go in a new row below the check boxes, spanning all five columns.
        inner->addLayout(labels, inner->rowCount(), 0, 1, 5);
        offset += group.count;
        if (title.isEmpty()) {
            // The untitled group is parented to the panel so it is owned and its check boxes
            // exist, though it is never laid out.
            box->setParent(panel);
            box->hide(); // loaded and saved like the others
            continue;
        }
        grid->addWidget(box, cell++, 0);
    }
    return panel;
}

QWidget *OperatorRightsForm::makeToolbar()
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    // Aligned with kToolbar. The nullptr entries (关闭, 全选, 全不选) are connected separately below.
    void (OperatorRightsForm::*handlers[])() = {nullptr,
                                                &OperatorRightsForm::addClicked,
                                                &OperatorRightsForm::changeClicked,
                                                &OperatorRightsForm::saveClicked,
                                                &OperatorRightsForm::cancelClicked,
                                                &OperatorRightsForm::deleteClicked,
                                                nullptr,
                                                nullptr};
    for (int i = 0; i < 8; ++i) {
        auto *button = new QPushButton(kToolbar[i]);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        button->setAutoDefault(false);
        m_buttons.insert(kToolbar[i], button);
        layout->addWidget(button);
        if (handlers[i]) connect(button, &QPushButton::clicked, this, handlers[i]);
    }
    layout->addStretch();
    // 关闭 goes through close(), so closeEvent's editing check applies to it too.
    connect(m_buttons[kToolbar[0]], &QPushButton::clicked, this, &OperatorRightsForm::close);
    connect(m_buttons[kToolbar[6]], &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(m_buttons[kToolbar[7]], &QPushButton::clicked, this, [this] { tickAll(false); });
    return bar;
}

void OperatorRightsForm::reload(const QString &keepNumber)
{
    Result<QList<TOperator>> listed = listOperators(m_data, loginState().UserOrd);
    // A failed listing is shown and leaves the list empty.
    if (!listed) showError(listed.error());
    m_operators = listed.valueOr({});
    // Blocks currentCellChanged while rows are replaced; showCurrentRow runs once at the end
    // instead.
    QSignalBlocker block(m_list);
    m_list->setRowCount(int(m_operators.size()));
    for (int row = 0; row < m_operators.size(); ++row) {
        const TOperator &op = m_operators[row];
        m_list->setItem(row, 0, new QTableWidgetItem(op.number));
        m_list->setItem(row, 1, new QTableWidgetItem(op.name));
        m_list->setItem(row, 2, new QTableWidgetItem(op.level));
    }
    // the list is as wide as its three columns: a level such as "POS前台销售员" shows whole
    m_list->resizeColumnsToContents();
    // Two frame widths, the scroll bar and 12 spare pixels, plus every column: frame 1, bar 17 and
    // columns 60, 80 and 140 give 311, and never less than 260.
    int width = 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width() + 12;
    for (int c = 0; c < m_list->columnCount(); ++c)
        width += m_list->columnWidth(c);
    m_list->setFixedWidth(std::max(width, 260));
    // The first row is chosen first, so a kept number that is no longer listed leaves the first
    // row current.
    if (!m_operators.isEmpty()) m_list->setCurrentCell(0, 0);
    if (!keepNumber.isEmpty()) selectNumber(keepNumber);
    showCurrentRow();
}

void OperatorRightsForm::selectNumber(const QString &number)
{
    // Each match sets the current cell, so with duplicate numbers the last one stays current.
    for (int row = 0; row < m_operators.size(); ++row)
        if (m_operators[row].number == number) m_list->setCurrentCell(row, 0);
}

const TOperator *OperatorRightsForm::currentOperator() const
{
    const int row = m_list->currentRow();
    // Null when no row is current or the row is past the loaded operators.
    return row >= 0 && row < m_operators.size() ? &m_operators[row] : nullptr;
}

void OperatorRightsForm::showCurrentRow()
{
    if (const TOperator *op = currentOperator()) showRow(*op);
}

void OperatorRightsForm::showRow(const TOperator &op)
{
    m_name->setText(op.name);
    m_number->setText(op.number);
    // An unknown level gives index -1 and the placeholder shows.
    m_level->setCurrentIndex(m_level->findText(op.level)); // none: the placeholder shows
    // An unknown site leaves the hidden box with no current item, so screenOperator reads an empty
    // site.
    m_site->setCurrentIndex(m_site->findText(op.site));
    // Every box is set, so no tick from the previously shown operator stays.
    for (auto it = m_rights.begin(); it != m_rights.end(); ++it)
        it.value()->setChecked(op.rights.contains(it.key()));
}

void OperatorRightsForm::setEditing(bool on)
{
    m_editing = on;
    m_buttons[kToolbar[1]]->setEnabled(!on);
    // 修改 and 删除 need at least one listed operator.
    m_buttons[kToolbar[2]]->setEnabled(!on && !m_operators.isEmpty());
    m_buttons[kToolbar[5]]->setEnabled(!on && !m_operators.isEmpty());
    // Indexes 3, 4, 6 and 7 are 保存, 放弃, 全选 and 全不选.
    for (int i : {3, 4, 6, 7})
        m_buttons[kToolbar[i]]->setEnabled(on);
    m_name->setEnabled(on);
    m_number->setEnabled(on);
    m_level->setEnabled(on);
    // The list is disabled while editing, so the selection cannot move away from the row being
    // edited.
    m_list->setEnabled(!on);
    for (QCheckBox *check : std::as_const(m_rights))
        check->setEnabled(on);
    for (QPushButton *label : std::as_const(m_toggleLabels))
        label->setEnabled(on);
}

TOperator OperatorRightsForm::screenOperator() const
{
    const QString level = m_level->currentIndex() < 0 ? placeholderLevel() : m_level->currentText();
    // Rights start empty and collect every checked box, including the hidden ones.
    TOperator op{m_number->text(), m_name->text(), level, m_site->currentText(), {}};
    for (auto it = m_rights.begin(); it != m_rights.end(); ++it)
        if (it.value()->isChecked()) op.rights.insert(it.key());
    return op;
}

void OperatorRightsForm::addClicked()
{
    // Cleared so that, unlike after 修改, the save passes no old number.
    m_oldNumber.clear();
    prompts().information(promptTitle(), QStringLiteral("新的工号已经生成了,请及时更改密码和工号!"));
    const TOperator draft = newOperatorDraft();
    // the list shows the new operator alone until it is saved or dropped
    {
        // Blocked because m_editing is still false here, and the row-change handler would show
        // m_operators[0] over the draft.
        QSignalBlocker block(m_list);
        m_list->setRowCount(1);
        m_list->setItem(0, 0, new QTableWidgetItem(draft.number));
        m_list->setItem(0, 1, new QTableWidgetItem(draft.name));
        m_list->setItem(0, 2, new QTableWidgetItem(draft.level));
        m_list->setCurrentCell(0, 0);
    }
    showRow(draft);
    setEditing(true);
    m_name->setFocus();
}

void OperatorRightsForm::changeClicked()
{
    const TOperator *op = currentOperator();
    if (!op) return;
    // Kept for the save, which passes it along, and for 放弃, which reselects it.
    m_oldNumber = op->number;
    showRow(*op);
    setEditing(true);
    m_name->setFocus();
}

void OperatorRightsForm::saveClicked()
{
    const TOperator op = screenOperator();
    // What would refuse the save is said before the question.
    if (Result<void> ok = checkOperatorSave(m_data, op, m_oldNumber, loginState().UserOrd); !ok)
        return showError(ok.error(), operatorTitle());
    if (!prompts().question(QStringLiteral("资料修改"), QStringLiteral("确定修改资料吗？"))) return;
    Result<void> saved = saveOperator(m_data, op, m_oldNumber, signedInOperator());
    if (!saved) return showError(saved.error(), operatorTitle());
    // The second setEditing(false) recomputes 修改 and 删除 from the reloaded list.
    setEditing(false);
    // The reload selects the trimmed number; if it is not found, the first row stays current.
    reload(op.number.trimmed());
    setEditing(false);
    prompts().information(promptTitle(), QStringLiteral("修改成功！"));
}

void OperatorRightsForm::cancelClicked()
{
    // A failed log entry is shown but does not stop the edit from being dropped.
    if (Result<void> logged = logOperatorEditDropped(m_data, signedInOperator()); !logged)
        showError(logged.error(), operatorTitle());
    // Copied before the reload. After 新增 it is empty, so the first row becomes current.
    const QString kept = m_oldNumber;
    setEditing(false);
    reload(kept);
    setEditing(false);
}

void OperatorRightsForm::deleteClicked()
{
    const TOperator *op = currentOperator();
    // Nothing happens without a current operator; the question's default answer is no.
    if (!op || !prompts().questionDefaultNo(QStringLiteral("用户删除"), QStringLiteral("确定删除当前选择用户吗？")))
        return;
    Result<void> removed = deleteOperator(m_data, op->number, op->name, signedInOperator());
    if (!removed) return showError(removed.error(), operatorTitle());
    prompts().information(promptTitle(), QStringLiteral("删除成功！"));
    reload();
    setEditing(false);
}

void OperatorRightsForm::tickAll(bool on)
{
    // In browse mode the buttons only warn and change no box.
    if (!m_editing) return prompts().warning(promptTitle(), QStringLiteral("对不起，请你选按修改按钮!"));
    for (QCheckBox *check : std::as_const(m_rights))
        check->setChecked(on);
}

void OperatorRightsForm::reject()
{
    // Escape and 关闭 both end here, so the dialog stays open until the edit is saved or dropped.
    if (m_editing) return prompts().warning(operatorTitle(), QStringLiteral("你还有操作没有完成，不能关闭窗口"));
    QDialog::reject();
}

void OperatorRightsForm::closeEvent(QCloseEvent *event)
{
    // A window close while editing is ignored, and reject shows the warning.
    if (m_editing) {
        event->ignore();
        return reject();
    }
    QDialog::closeEvent(event);
}

} // namespace foundation
