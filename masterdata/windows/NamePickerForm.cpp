/*
 * Lists rows from the picker's SQL in a grid and returns the code and name of the row the user
 * chooses. Double-click or 选中 stores that row's values and accepts, and choice() gives them back
 * only after an accepted close.
 */
#include "masterdata/windows/NamePickerForm.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

NamePickerForm::NamePickerForm(Tdata &data, const NamePicker &picker, QWidget *parent)
    : QDialog(parent), m_picker(picker), m_model(new SqlListModel(this)), m_grid(new DataGrid)
{
    setWindowTitle(picker.caption);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("btnClose"));
    auto *chooseButton = new QPushButton(QStringLiteral("选中"));
    chooseButton->setObjectName(QStringLiteral("btnChoose"));
    for (QPushButton *b : {close, chooseButton}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    layout->addLayout(bar);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);
    resize(420, 360);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(chooseButton, &QPushButton::clicked, this, &NamePickerForm::choose);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { choose(); });

    // On a load error the error is shown and construction stops, so the picker opens with an empty
    // grid and no headers set.
    if (Result<void> loaded = m_model->load(data, picker.list.sql, picker.list.values); !loaded) {
        showError(loaded.error());
        return;
    }
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, picker.listTitles.value(c));
    m_model->fetchAll();
}

void NamePickerForm::choose()
{
    const int row = m_grid->currentRow();
    // If no row is selected, nothing is stored and the picker stays open.
    if (row < 0) return; // nothing chosen yet: the picker stays open
    m_choice = NameChoice{m_model->valueAt(row, m_picker.codeColumn).toString(),
                          m_model->valueAt(row, m_picker.nameColumn).toString()};
    accept();
}

std::optional<NameChoice> NamePickerForm::choice() const
{
    // Only an Accepted result yields the choice; a reject or a close returns nullopt.
    return result() == Accepted ? m_choice : std::nullopt;
}

} // namespace masterdata
