/*
 * Shows one kind of base record, chosen by BaseListKind, in a grid, and edits it in a side panel.
 * The constructor builds the grid, an add/change/delete button row and a hidden panel with code,
 * name and opening amount fields, suffixing object names with the kind's number. Add and change
 * fill the panel and set m_mode; save sends the row to addBaseRow or changeBaseRow according to
 * that mode, then closes the panel and reloads. Cancel and delete close the panel through
 * closeEntry, which also resets the mode and enables the buttons again.
 */
#include "foundation/windows/BaseListPage.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/windows/DataGrid.h"
#include "foundation/windows/Prompts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton *makeButton(const QString &text, const QString &name, int page)
{
    auto *b = new QPushButton(text);
    // The kind's number is appended, so widgets of pages of different kinds get distinct names,
    // for example "btnAdd" plus the number.
    b->setObjectName(name + QString::number(page));
    return b;
}
} // namespace

BaseListPage::BaseListPage(Tdata &data, BaseListKind kind, QWidget *parent)
    : QWidget(parent), m_data(data), m_kind(kind), m_model(new SqlListModel(this)), m_grid(new DataGrid)
{
    const int n = int(kind);
    const BaseListInfo &info = baseList(kind);
    m_grid->setObjectName(QStringLiteral("grid%1").arg(n));
    m_grid->setModel(m_model);
    // The money column is always "期初额"; kinds without an amount column get none.
    if (!info.amountColumn.isEmpty()) m_model->setMoneyColumns({QStringLiteral("期初额")});

    auto *add = makeButton(QStringLiteral("增加"), QStringLiteral("btnAdd"), n);
    m_change = makeButton(QStringLiteral("修改"), QStringLiteral("btnChange"), n);
    m_delete = makeButton(QStringLiteral("删除"), QStringLiteral("btnDelete"), n);
    auto *save = makeButton(QStringLiteral("保存"), QStringLiteral("btnSave"), n);
    auto *cancel = makeButton(QStringLiteral("取消"), QStringLiteral("btnCancel"), n);

    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("editCode%1").arg(n));
    m_code->setReadOnly(true); // codes come from the next-code rule
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("editName%1").arg(n));
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("editAmount%1").arg(n));
    if (kind == BaseListKind::Units)
        connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (gbk::byteLength(text) > 2) m_name->setText(gbk::leftBytes(text, 2)); // one double-byte character
        });

    m_panel = new QGroupBox;
    m_panel->setObjectName(QStringLiteral("panel%1").arg(n));
    auto *form = new QFormLayout(m_panel);
    form->addRow(QStringLiteral("编号："), m_code);
    form->addRow(info.nameTitle + QStringLiteral("："), m_name);
    form->addRow(QStringLiteral("期初额："), m_amount);
    form->setRowVisible(m_amount, kind == BaseListKind::BankAccounts); // the subjects keep theirs hidden
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(save);
    panelButtons->addWidget(cancel);
    form->addRow(panelButtons);
    m_panel->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(m_change);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addWidget(m_panel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(body);

    connect(add, &QPushButton::clicked, this, &BaseListPage::addClick);
    connect(m_change, &QPushButton::clicked, this, &BaseListPage::changeClick);
    connect(m_delete, &QPushButton::clicked, this, &BaseListPage::deleteClick);
    connect(save, &QPushButton::clicked, this, &BaseListPage::saveClick);
    connect(cancel, &QPushButton::clicked, this, &BaseListPage::cancelClick);
    // A double-click starts a change exactly as the change button does.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &BaseListPage::changeClick);
    // The grid is filled once at construction; a failed load is shown and leaves the grid as it
    // was.
    reload();
}

void BaseListPage::reload()
{
    if (Result<void> loaded = m_model->load(m_data, baseListStatement(m_kind)); !loaded)
        return showError(loaded.error());
    // All rows are loaded before rowCount is read, so the count and selection cover the whole
    // result.
    m_model->fetchAll();
    if (m_grid->rowCount() > 0) m_grid->selectRow(0);
}

QString BaseListPage::currentValue(const QString &title) const
{
    const int row = m_grid->currentRow();
    // With no current row, row 0 is read; changeClick and deleteClick reach here only when the
    // grid has rows.
    return m_grid->value(row < 0 ? 0 : row, title).toString().trimmed();
}

void BaseListPage::addClick()
{
    // The next code is fetched first; on failure neither the mode nor the panel changes.
    Result<QString> code = nextBaseCode(m_data, m_kind);
    if (!code) return showError(code.error());
    m_mode = Mode::Adding;
    m_code->setText(*code);
    m_name->clear();
    m_amount->setText(QStringLiteral("0"));
    // A bank-account change leaves the amount read-only; a new row must be able to set it.
    m_amount->setReadOnly(false);
    m_panel->show();
    m_name->setFocus();
}

void BaseListPage::changeClick()
{
    // Guards the row-0 fallback in currentValue, which needs at least one row.
    if (m_grid->rowCount() == 0) return prompts().information(promptTitle(), QStringLiteral("当前没有记录可修改!"));
    const BaseListInfo &info = baseList(m_kind);
    m_code->setText(currentValue(info.codeColumn));
    m_name->setText(currentValue(info.nameTitle));
    if (m_kind == BaseListKind::AccountSubjects) {
        // The hidden amount field carries the stored amount, so saving a change writes the same
        // value back. 'g' with 15 digits keeps up to 15 significant digits, for example 1234.5
        // gives "1234.5".
        const QVariant stored =
            m_grid->value(m_grid->currentRow() < 0 ? 0 : m_grid->currentRow(), QStringLiteral("期初额"));
        m_amount->setText(QString::number(stored.toDouble(), 'g', 15)); // kept by a change
    }
    if (m_kind == BaseListKind::BankAccounts) {
        m_amount->setText(currentValue(QStringLiteral("期初额")));
        m_amount->setReadOnly(true); // a change renames the account only
        // Change and delete stay disabled until closeEntry enables them again on save or cancel.
        m_change->setEnabled(false);
        m_delete->setEnabled(false);
    }
    m_mode = Mode::Changing;
    m_panel->show();
    m_name->setFocus();
}

void BaseListPage::saveClick()
{
    // An empty name is ignored silently, leaving the panel open.
    if (m_name->text().trimmed().isEmpty()) return;
    const BaseListRow row{m_code->text(), m_name->text(), m_amount->text()};
    const Result<void> done = m_mode == Mode::Changing ? changeBaseRow(m_data, m_kind, row)
                              : m_mode == Mode::Adding ? addBaseRow(m_data, m_kind, row)
                                                       : Result<void>();
    if (!done) return showError(done.error());
    // On failure the panel stays open with its values, so the entry can be corrected and saved
    // again.
    closeEntry();
    reload();
}

void BaseListPage::cancelClick()
{
    closeEntry();
}

void BaseListPage::closeEntry()
{
    m_mode = Mode::None;
    m_panel->hide();
    m_change->setEnabled(true);
    m_delete->setEnabled(true);
}

void BaseListPage::deleteClick()
{
    // Any open entry is dropped first, so a later save cannot act on a stale panel.
    closeEntry();
    if (m_grid->rowCount() == 0) return prompts().information(promptTitle(), QStringLiteral("当前没有记录可删除!"));
    const BaseListInfo &info = baseList(m_kind);
    if (!prompts().questionDefaultNo(QStringLiteral("删除提示"), info.deleteQuestion)) return;
    const Result<void> done =
        deleteBaseRow(m_data, m_kind, currentValue(info.codeColumn), currentValue(info.nameTitle));
    if (!done) return showError(done.error());
    reload();
}
