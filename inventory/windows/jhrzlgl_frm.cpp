/*
 * Dialog for listing, adding, changing and deleting borrower records. The list on the left is
 * loaded from 借货人表, ordered by contact name in GBK order and then by code; selecting a row copies
 * its four fields into the boxes on the right. The boxes start disabled. BitBtn1 clears and
 * enables them, BitBtn2 disables them, BitBtn4 saves through SaveBorrower and starts a fresh
 * entry, and BitBtn3 deletes the current row after a question. The list is reloaded after each
 * successful save or delete.
 */
#include "inventory/windows/jhrzlgl_frm.h"

#include "inventory/logic/Borrowers.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/DataGrid.h"
#include "foundation/windows/OperatorSession.h"
#include "foundation/windows/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_jhrzlgl::Tfrm_jhrzlgl(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setWindowTitle(QStringLiteral("借货人资料管理"));
    resize(720, 480);
    auto *layout = new QHBoxLayout(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new SqlListModel(this);
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);
    auto *side = new QVBoxLayout;
    auto *form = new QFormLayout;
    // Each box gets an object name so it can be found by name.
    const auto box = [this](const char *name) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_code = box("Edit1");
    m_name = box("Edit2");
    m_address = box("Edit3");
    m_phone = box("Edit4");
    form->addRow(QStringLiteral("编  码:"), m_code);
    form->addRow(QStringLiteral("借货人:"), m_name);
    form->addRow(QStringLiteral("电  话:"), m_phone);
    form->addRow(QStringLiteral("住  址:"), m_address);
    side->addLayout(form);
    // Each button's name, caption and slot; a null slot makes the button close the dialog.
    const struct {
        const char *name, *caption;
        void (Tfrm_jhrzlgl::*slot)();
    } buttons[] = {{"BitBtn1", "开  始", &Tfrm_jhrzlgl::BitBtn1Click},
                   {"BitBtn2", "完  成", &Tfrm_jhrzlgl::BitBtn2Click},
                   {"BitBtn3", "删  除", &Tfrm_jhrzlgl::BitBtn3Click},
                   {"BitBtn4", "保  存", &Tfrm_jhrzlgl::BitBtn4Click},
                   {"BitBtn5", "关  闭", nullptr}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // With autoDefault off, Enter in a box presses no button; the returnPressed connections
        // below move focus instead.
        button->setAutoDefault(false);
        side->addWidget(button);
        if (b.slot)
            connect(button, &QPushButton::clicked, this, b.slot);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::close);
        // m_save must be set before the constructor's call to BitBtn2Click, since setBoxesEnabled
        // uses it.
        if (QString::fromLatin1(b.name) == QStringLiteral("BitBtn4")) m_save = button;
    }
    side->addStretch(1);
    layout->addLayout(side);
    // Enter moves on to the next box
    for (QLineEdit *b : {m_code, m_name, m_phone, m_address})
        connect(b, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(m_grid, &DataGrid::currentRowChanged, this, &Tfrm_jhrzlgl::showRow);
    // The boxes start disabled, and the list is filled once.
    BitBtn2Click();
    reload();
}

void Tfrm_jhrzlgl::reload()
{
    // 联系人 is aliased to 借货人, and showRow and BitBtn3Click read the grid by that alias.
    const QString sql = QStringLiteral("select 编码,联系人 as 借货人,电话,住址 from 借货人表 order by %1,编码")
                            .arg(gbkOrderTerm(QStringLiteral("联系人")));
    if (Result<void> loaded = m_model->load(m_data, sql); !loaded) showError(loaded.error());
}

void Tfrm_jhrzlgl::setBoxesEnabled(bool enabled)
{
    // The save button follows the boxes, and disabled boxes are greyed.
    m_save->setEnabled(enabled);
    for (QLineEdit *b : {m_code, m_name, m_phone, m_address}) {
        b->setEnabled(enabled);
        b->setStyleSheet(enabled ? QStringLiteral("background: white") : QStringLiteral("background: #DDDDDD"));
    }
}

void Tfrm_jhrzlgl::showRow(int row)
{
    // Row -1 means no current row; the boxes keep their text.
    if (row < 0) return;
    m_code->setText(m_grid->value(row, QStringLiteral("编码")).toString());
    m_name->setText(m_grid->value(row, QStringLiteral("借货人")).toString());
    m_address->setText(m_grid->value(row, QStringLiteral("住址")).toString());
    m_phone->setText(m_grid->value(row, QStringLiteral("电话")).toString());
}

void Tfrm_jhrzlgl::BitBtn1Click()
{
    setBoxesEnabled(true);
    for (QLineEdit *b : {m_code, m_name, m_phone, m_address})
        b->clear();
    m_code->setFocus();
}

void Tfrm_jhrzlgl::BitBtn2Click()
{
    setBoxesEnabled(false);
}

void Tfrm_jhrzlgl::BitBtn4Click()
{
    // The four box texts go to SaveBorrower untrimmed, with the signed-in operator.
    const Result<bool> saved = inventory::SaveBorrower(
        m_data, signedInOperator(), {m_code->text(), m_name->text(), m_phone->text(), m_address->text()});
    if (!saved) {
        // An Invalid error is shown as a plain message carrying its text; any other error goes
        // through showError.
        if (saved.error().kind == ErrorKind::Invalid)
            return prompts().information(promptTitle(), saved.error().message);
        return showError(saved.error());
    }
    // A true result shows 保存成功, and a false one shows 修改成功.
    prompts().information(promptTitle(), *saved ? QStringLiteral("保存成功！") : QStringLiteral("修改成功！"));
    reload();
    // After the reload the boxes are cleared and re-enabled for the next entry.
    BitBtn1Click();
}

void Tfrm_jhrzlgl::BitBtn3Click()
{
    const int row = m_grid->currentRow();
    // Both an empty list and a list without a current row are refused.
    if (m_grid->rowCount() == 0 || row < 0) {
        prompts().information(promptTitle(), QStringLiteral("对不起当前无记录可删除!"));
        return;
    }
    if (!prompts().question(QStringLiteral("删除提示"), QStringLiteral("是否删除当前借货人？"))) return;
    // The row is deleted by its code and borrower name as the grid shows them.
    const Result<void> gone =
        inventory::DeleteBorrower(m_data, signedInOperator(), m_grid->value(row, QStringLiteral("编码")).toString(),
                                  m_grid->value(row, QStringLiteral("借货人")).toString());
    if (!gone) {
        // Any failure shows only 操作失败, without the error text, and the list is not reloaded.
        prompts().information(promptTitle(), QStringLiteral("操作失败!"));
        return;
    }
    prompts().information(promptTitle(), QStringLiteral("删除成功!"));
    reload();
}
