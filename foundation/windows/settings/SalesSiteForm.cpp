/*
 * Lists the sales sites in a grid and edits one site at a time in the boxes beside it. The Add and
 * Change buttons each act twice, and their caption is the mode. For Add, 增加 starts a new site and
 * 保存 stores it; for Change, 修改 fills and locks the boxes and 保存 writes the change. setBrowsing and
 * the two handlers switch the other buttons and the grid on and off to match, and every successful
 * write reloads the grid from salesSiteStatement.
 */
#include "foundation/windows/settings/SalesSiteForm.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/operators/SalesSites.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace foundation {

namespace {
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

SalesSiteForm::SalesSiteForm(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_model(new SqlListModel(this)), m_grid(named(new DataGrid, "DBGrid1")),
      m_name(named(new QLineEdit, "Edit1")), m_kind(named(new QLineEdit, "Edit2")),
      m_location(named(new QComboBox, "ComboBox1")), m_remark(named(new QPlainTextEdit, "Memo1")),
      m_add(named(new QPushButton(QStringLiteral("增加")), "Button1")),
      m_change(named(new QPushButton(QStringLiteral("修改")), "Button3")),
      m_delete(named(new QPushButton(QStringLiteral("删除")), "Button4"))
{
    setObjectName(QStringLiteral("frm_sell_node"));
    setWindowTitle(QStringLiteral("销售站点设置"));
    // A list that fails to load leaves the location box empty without a message; index -1 shows no
    // location.
    m_location->addItems(salesSiteLocations(data).valueOr({}));
    m_location->setCurrentIndex(-1);
    setReadOnlyOnLight(m_name, true);
    // textEdited fires only for user edits, so the setText here does not call the handler again.
    // Text past kSiteNameBytes GBK bytes is cut, and a Chinese character counts as two of those
    // bytes.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (gbk::byteLength(text) > kSiteNameBytes) m_name->setText(gbk::leftBytes(text, kSiteNameBytes));
    });
    m_grid->setModel(m_model);
    m_grid->setToolTip(QStringLiteral("双击可以选择要修改的站点"));
    m_add->setDefault(true);
    auto *cancel = named(new QPushButton(QStringLiteral("取消")), "Button2");

    auto *box = new QGroupBox(QStringLiteral("说明：[站点名称] 最多可设置4个站点汉字"));
    auto *form = new QFormLayout(box);
    form->addRow(QStringLiteral("站点名称："), m_name);
    form->addRow(QStringLiteral("站点性质："), m_kind);
    form->addRow(QStringLiteral("所属仓库："), m_location);
    form->addRow(QStringLiteral("备注："), m_remark);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_change, m_delete, cancel})
        buttons->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addWidget(box);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(right, 1);

    connect(m_add, &QPushButton::clicked, this, &SalesSiteForm::addOrSaveClicked);
    connect(m_change, &QPushButton::clicked, this, &SalesSiteForm::changeOrSaveClicked);
    connect(m_delete, &QPushButton::clicked, this, &SalesSiteForm::deleteClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click copies the row into the boxes and, only when not already changing, enters
    // change mode as the 修改 button would.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] {
        takeCurrentRow();
        if (m_change->text() == QStringLiteral("修改")) changeOrSaveClicked();
    });
    reload();
}

void SalesSiteForm::reload()
{
    if (Result<void> loaded = m_model->load(m_data, salesSiteStatement()); !loaded) return showError(loaded.error());
    m_model->fetchAll();
    // the list shows the site name only
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_grid->view()->setColumnHidden(c, m_model->headerData(c, Qt::Horizontal).toString() !=
                                               QStringLiteral("站点名称"));
    // The first row is selected so Change and Delete have a row to act on.
    if (m_grid->rowCount() > 0) m_grid->selectRow(0);
}

void SalesSiteForm::setBrowsing(bool browsing)
{
    setReadOnlyOnLight(m_name, browsing);
    m_grid->setEnabled(browsing);
    m_change->setEnabled(browsing);
    m_delete->setEnabled(browsing);
    // The caption switched here is what addOrSaveClicked tests to tell adding from saving.
    m_add->setText(browsing ? QStringLiteral("增加") : QStringLiteral("保存"));
}

void SalesSiteForm::addOrSaveClicked()
{
    // First press: clear all four boxes, unlock the name, and lock the grid, Change and Delete
    // until the new site is saved.
    if (m_add->text() == QStringLiteral("增加")) {
        setBrowsing(false);
        m_name->clear();
        m_kind->clear();
        m_location->setCurrentIndex(-1);
        m_remark->clear();
        m_name->setFocus();
        return;
    }
    const TSalesSite site{m_name->text(), m_kind->text(), m_location->currentText(), m_remark->toPlainText()};
    // A refused save leaves every box as typed, so the user can correct it and press 保存 again.
    if (Result<void> done = addSalesSite(m_data, signedInOperator(), site); !done) {
        prompts().warning(promptTitle(), done.error().message);
        m_name->setFocus();
        return; // stays in adding
    }
    setBrowsing(true);
    prompts().information(promptTitle(), QStringLiteral("站点增加成功!若要生效，请退出重新登入进销存软件系统!"));
    m_name->clear();
    reload();
}

void SalesSiteForm::changeOrSaveClicked()
{
    if (m_change->text() == QStringLiteral("修改")) {
        if (m_grid->rowCount() == 0)
            return prompts().information(promptTitle(), QStringLiteral("当前没有记录可以修改!"));
        // A name already in the box, for example from a double-click, is kept; only an empty box
        // is filled from the current row.
        if (m_name->text().trimmed().isEmpty()) takeCurrentRow();
        // The name is locked while changing, so the site being changed keeps the name it was
        // loaded with.
        setReadOnlyOnLight(m_name, true);
        m_change->setText(QStringLiteral("保存"));
        m_add->setEnabled(false);
        m_delete->setEnabled(false);
        return;
    }
    const TSalesSite site{m_name->text(), m_kind->text(), m_location->currentText(), m_remark->toPlainText()};
    const Result<void> done = changeSalesSite(m_data, signedInOperator(), site);
    setReadOnlyOnLight(m_name, false); // back to browsing with the name open for the next 修改 or 增加
    m_add->setEnabled(true);
    m_delete->setEnabled(true);
    m_change->setText(QStringLiteral("修改"));
    // The buttons are restored before the result is checked, so a failed change also ends change
    // mode, and the grid is not reloaded.
    if (!done) return showError(done.error());
    prompts().information(promptTitle(), QStringLiteral("修改成功!"));
    reload();
}

void SalesSiteForm::deleteClicked()
{
    if (m_grid->rowCount() == 0) return prompts().information(promptTitle(), QStringLiteral("当前没有站点可以供删除!"));
    // With no current row the first row is used, and the site is chosen by the grid's 站点名称 value,
    // not by the name box.
    const int row = m_grid->currentRow() < 0 ? 0 : m_grid->currentRow();
    if (Result<void> done =
            deleteSalesSite(m_data, signedInOperator(), m_grid->value(row, QStringLiteral("站点名称")).toString());
        !done)
        return showError(done.error());
    prompts().information(promptTitle(), QStringLiteral("删除成功!"));
    reload();
}

void SalesSiteForm::takeCurrentRow()
{
    // Row 0 stands in when nothing is current; an empty grid leaves the boxes untouched.
    const int row = m_grid->currentRow() < 0 ? 0 : m_grid->currentRow();
    if (m_grid->rowCount() == 0) return;
    m_name->setText(m_grid->value(row, QStringLiteral("站点名称")).toString().trimmed());
    m_kind->setText(m_grid->value(row, QStringLiteral("站点性质")).toString().trimmed());
    // The location box is matched against the 管理人员 column; a value not in the list gives index -1
    // and a blank box.
    m_location->setCurrentIndex(
        m_location->findText(m_grid->value(row, QStringLiteral("管理人员")).toString().trimmed()));
    m_remark->setPlainText(m_grid->value(row, QStringLiteral("备注")).toString().trimmed());
}

} // namespace foundation
