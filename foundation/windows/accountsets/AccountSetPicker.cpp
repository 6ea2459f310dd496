/*
 * Lists the registry's account sets in a two-column table and lets the user add, change, delete or
 * open one. m_sets mirrors the table row for row, and currentSet() points into it, so each action
 * reads what it needs from the set before reload() replaces the list. Add and change run
 * AccountSetEditDialog modally with the options given at construction, then reload. Opening hands
 * the set to openAccountSetData and reports the outcome through accountSetOpened or
 * accountSetFailed.
 */
#include "foundation/windows/accountsets/AccountSetPicker.h"

#include "foundation/logic/accountsets/AccountSetOpening.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace foundation {

AccountSetPicker::AccountSetPicker(AccountSetRegistry &registry, Tdata &data,
                                   AccountSetEditDialog::Options editorOptions, QWidget *parent)
    : QWidget(parent), m_registry(registry), m_data(data), m_editorOptions(editorOptions)
{
    setObjectName(QStringLiteral("ztao_frm"));
    setWindowTitle(QStringLiteral("选择账套"));
    m_grid = new QTableWidget(0, 2);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("账套编码"), QStringLiteral("账套名称")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();

    auto *buttons = new QHBoxLayout;
    // Each entry ties an object name and a caption to the slot its button calls; 退出 is added
    // separately because it closes the window instead.
    const struct {
        const char *name;
        QString caption;
        void (AccountSetPicker::*slot)();
    } entries[] = {
        {"RzBitBtn1", QStringLiteral("新增"), &AccountSetPicker::addClicked},
        {"RzBitBtn2", QStringLiteral("修改"), &AccountSetPicker::changeClicked},
        {"RzBitBtn3", QStringLiteral("删除"), &AccountSetPicker::deleteClicked},
        {"RzBitBtn4", QStringLiteral("确定"), &AccountSetPicker::openSetClicked},
    };
    for (const auto &e : entries) {
        auto *b = new QPushButton(e.caption);
        b->setObjectName(QString::fromLatin1(e.name));
        connect(b, &QPushButton::clicked, this, e.slot);
        buttons->addWidget(b);
    }
    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("RzBitBtn5"));
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { openSetClicked(); });
    // Return and Enter anywhere in the window open the current set, the same as 确定 and a
    // double-click.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &AccountSetPicker::openSetClicked);
    resize(420, 320);

    // When the registry cannot be opened, the warning is shown and reload is skipped, so the table
    // stays empty and 新增 refuses as well.
    if (Result<void> opened = m_registry.open(); !opened) {
        prompts().warning(promptTitle(), opened.error().message);
        return;
    }
    reload();
}

void AccountSetPicker::reload()
{
    // The current code is copied before the list is replaced, because currentSet() points into
    // m_sets.
    const QString keep = currentSet() ? currentSet()->ztcode : QString();
    Result<QList<TAccountSet>> listed = m_registry.list();
    // A failed read keeps a list that is already shown; with nothing shown yet, the table is left
    // empty.
    if (!listed && !m_sets.isEmpty()) return; // a list that cannot be read now leaves the one shown
    m_sets = listed ? *listed : QList<TAccountSet>();
    m_grid->setRowCount(int(m_sets.size()));
    for (int row = 0; row < m_sets.size(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem(m_sets[row].ztcode));
        m_grid->setItem(row, 1, new QTableWidgetItem(m_sets[row].ztname));
    }
    // Row 0 becomes current first; the previously current code then takes over if it is still
    // listed.
    if (!m_sets.isEmpty()) m_grid->selectRow(0);
    if (!keep.isEmpty()) selectCode(keep);
}

void AccountSetPicker::selectCode(const QString &code)
{
    // Each matching row is selected in turn, so the last match ends up current; a code that is not
    // listed leaves the selection as it was.
    for (int row = 0; row < m_sets.size(); ++row)
        if (m_sets[row].ztcode == code) m_grid->selectRow(row);
}

const TAccountSet *AccountSetPicker::currentSet() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_sets.size() ? &m_sets[row] : nullptr;
}

void AccountSetPicker::addClicked()
{
    if (!m_registry.isOpen()) return prompts().warning(promptTitle(), QStringLiteral("打开套账数据库失败，请检查!"));
    AccountSetEditDialog editor(m_registry, QStringLiteral("1"), QString(), m_editorOptions, this);
    editor.exec();
    reload();
}

void AccountSetPicker::changeClicked()
{
    const TAccountSet *set = currentSet();
    if (!set) return;
    // The demo set can be changed only when demoProtected is off; deleting it is refused in either
    // case.
    if (m_editorOptions.demoProtected && set->isDemo())
        return prompts().warning(promptTitle(), QStringLiteral("演示账套不能修改！"));
    AccountSetEditDialog editor(m_registry, QStringLiteral("2"), set->ztcode, m_editorOptions, this);
    // The editor's boxes are filled from the chosen set before it runs, and the editor holds the
    // code as its own QString.
    editor.setFields(*set);
    editor.exec();
    reload();
}

void AccountSetPicker::deleteClicked()
{
    const TAccountSet *set = currentSet();
    if (!set) return;
    if (set->isDemo()) return prompts().warning(promptTitle(), QStringLiteral("演示账套不能删除！"));
    if (!prompts().warningQuestion(warningTitle(), QStringLiteral("警告!!!确认删除此账套？"), true)) return;
    // The code is read before reload replaces m_sets; `set` is not used after that.
    Result<void> removed = m_registry.remove(set->ztcode);
    // The list is reloaded even when removal failed, and only then is the error or the success
    // message shown.
    reload();
    if (!removed) return showError(removed.error());
    prompts().information(promptTitle(), QStringLiteral("删除成功"));
}

void AccountSetPicker::openSetClicked()
{
    const TAccountSet *set = currentSet();
    if (!set) return;
    Result<void> opened = openAccountSetData(m_data, m_registry, *set);
    if (!opened) {
        showError(opened.error()); // "数据库出错!" with the reason and the file it concerns
        emit accountSetFailed();
        return;
    }
    // The chooser is hidden before the signal, so receivers find it already out of view.
    hide();
    emit accountSetOpened();
}

} // namespace foundation
