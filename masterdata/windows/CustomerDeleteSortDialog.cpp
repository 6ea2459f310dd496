/*
 * One dialog class shows one of two panels, chosen at construction. The delete panel shows the
 * customer's name and code read-only, with two checkboxes for what to remove. The sort panel
 * offers a column and a direction. Each panel's confirm button does its work itself, through
 * deleteCustomer or customerSortStatement, and accepts the dialog only on success. The widgets of
 * the panel that was not built stay null; only the matching button's slot can run, because only
 * that panel's buttons exist. After a sort acceptance, the caller reads the statement through
 * chosenStatement.
 */
#include "masterdata/windows/CustomerDeleteSortDialog.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "masterdata/logic/CustomerRecords.h"

#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {
// With autoDefault off, a focused button does not become the dialog's default button.
QPushButton *addButton(QHBoxLayout *row, const char *objectName, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}
} // namespace

// m_code and m_name keep the values exactly as passed in. Only the boxes show trimmed text, and
// the deletion uses the untrimmed pair.
CustomerDeleteSortDialog::CustomerDeleteSortDialog(Tdata &data, Panel panel, const QString &code, const QString &name,
                                                   QWidget *parent)
    : QDialog(parent), m_data(data), m_code(code), m_name(name)
{
    auto *layout = new QVBoxLayout(this);
    if (panel == Panel::Delete) {
        setWindowTitle(QStringLiteral("删除客户资料条件选择"));
        layout->addWidget(buildDeletePanel(code, name));
    } else {
        setWindowTitle(QStringLiteral("客户资料排序条件选择"));
        layout->addWidget(buildSortPanel());
    }
}

QWidget *CustomerDeleteSortDialog::buildDeletePanel(const QString &code, const QString &name)
{
    auto *panel = new QWidget;
    auto *form = new QFormLayout(panel);
    // Trimming here affects only what is shown.
    auto *nameBox = new QLineEdit(name.trimmed());
    nameBox->setObjectName(QStringLiteral("Edit1"));
    showAsReadOnly(nameBox);
    fitBoxToText(nameBox, 16);
    auto *codeBox = new QLineEdit(code.trimmed());
    codeBox->setObjectName(QStringLiteral("Edit2"));
    showAsReadOnly(codeBox);
    fitBoxToText(codeBox, 16);
    form->addRow(QStringLiteral("客户名称："), nameBox);
    form->addRow(QStringLiteral("客户编码："), codeBox);
    m_deleteRecord = new QCheckBox(QStringLiteral("删除客户资料"));
    m_deleteRecord->setObjectName(QStringLiteral("CheckBox1"));
    m_deleteRecord->setToolTip(QStringLiteral("只删除客户资料"));
    m_deletePrices = new QCheckBox(QStringLiteral("删除客户最近售价"));
    m_deletePrices->setObjectName(QStringLiteral("CheckBox2"));
    m_deletePrices->setToolTip(QStringLiteral("重新建立客户售价"));
    form->addRow(m_deleteRecord);
    form->addRow(m_deletePrices);
    auto *buttons = new QHBoxLayout;
    connect(addButton(buttons, "BitBtn1", QStringLiteral("删  除")), &QPushButton::clicked, this,
            &CustomerDeleteSortDialog::deleteChosen);
    connect(addButton(buttons, "BitBtn2", QStringLiteral("放  弃")), &QPushButton::clicked, this, &QDialog::reject);
    form->addRow(buttons);
    return panel;
}

QWidget *CustomerDeleteSortDialog::buildSortPanel()
{
    auto *panel = new QWidget;
    auto *form = new QFormLayout(panel);
    m_sortColumn = new QComboBox;
    m_sortColumn->setObjectName(QStringLiteral("ComboBox1"));
    m_sortColumn->addItems(customerSortColumns());
    // Both combos start with no selection. Confirming without a choice passes empty texts to
    // customerSortStatement, and any error it returns is shown.
    m_sortColumn->setCurrentIndex(-1);
    m_sortDirection = new QComboBox;
    m_sortDirection->setObjectName(QStringLiteral("ComboBox2"));
    m_sortDirection->addItems({QStringLiteral("升序"), QStringLiteral("降序")});
    m_sortDirection->setCurrentIndex(-1);
    fitBoxToText(m_sortColumn, 10);
    fitBoxToText(m_sortDirection, 10);
    form->addRow(QStringLiteral("条件选择："), m_sortColumn);
    form->addRow(QStringLiteral("排序品名："), m_sortDirection);
    auto *buttons = new QHBoxLayout;
    connect(addButton(buttons, "BitBtn3", QStringLiteral("确  定")), &QPushButton::clicked, this,
            &CustomerDeleteSortDialog::sortChosen);
    connect(addButton(buttons, "BitBtn4", QStringLiteral("取  消")), &QPushButton::clicked, this, &QDialog::reject);
    form->addRow(buttons);
    return panel;
}

void CustomerDeleteSortDialog::deleteChosen()
{
    // At least one of the two parts must be ticked.
    if (!m_deleteRecord->isChecked() && !m_deletePrices->isChecked()) {
        prompts().warning(promptTitle(), QStringLiteral("请选择要删除的项目!"));
        return;
    }
    // The confirmation defaults to No. Answering no leaves the dialog open.
    if (!prompts().questionDefaultNo(systemTitle(), QStringLiteral("确定删除此客户？"))) return;
    // Both flags may be true; the row and the last prices are then removed in one call.
    Result<void> done = deleteCustomer(m_data, signedInOperator(), m_code, m_name, m_deleteRecord->isChecked(),
                                       m_deletePrices->isChecked());
    // On failure the dialog stays open, so the user can retry or abandon.
    if (!done) {
        showError(done.error());
        return;
    }
    prompts().information(promptTitle(), QStringLiteral("删除成功！"));
    accept();
}

void CustomerDeleteSortDialog::sortChosen()
{
    Result<SqlStatement> chosen =
        customerSortStatement(m_sortColumn->currentText(), m_sortDirection->currentText() == QStringLiteral("降序"));
    // On error the dialog stays open and m_chosen keeps its previous value.
    if (!chosen) return showError(chosen.error());
    m_chosen = *chosen;
    accept();
}

} // namespace masterdata
