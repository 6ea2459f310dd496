/*
 * Builds a modal picker from a PartyPicker description: a button bar, one search box per box
 * column, optional radio options and the result grid. Box edits search with option -1 and radio
 * clicks search with their own index, both through load. load remembers the last statement that
 * loaded so addNew can run it again. choose turns the current row, or the first row when none is
 * current, into a PartyChoice from the 编码 and 公司名 columns. pickAction decides whether choose
 * accepts, stays or reports no rows, and choice reports a value only after accept.
 */
#include "masterdata/windows/PartyPickerForm.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {
QPushButton *toolButton(QHBoxLayout *bar, const char *objectName, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(objectName));
    // Not auto-default, so Enter typed in a search box does not press one of these buttons.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
}
} // namespace

PartyPickerForm::PartyPickerForm(Tdata &data, const PartyPicker &picker, PartyWants wants, QWidget *parent)
    : QDialog(parent), m_data(data), m_picker(picker), m_wants(wants), m_model(new SqlListModel(this)),
      m_grid(new DataGrid)
{
    setWindowTitle(picker.caption);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    connect(toolButton(bar, "btnClose", QStringLiteral("关闭")), &QPushButton::clicked, this, &QDialog::reject);
    connect(toolButton(bar, "btnNew", QStringLiteral("新增")), &QPushButton::clicked, this, &PartyPickerForm::addNew);
    connect(toolButton(bar, "btnChoose", QStringLiteral("选中")), &QPushButton::clicked, this,
            &PartyPickerForm::choose);
    bar->addStretch();
    layout->addLayout(bar);

    auto *boxes = new QHBoxLayout;
    for (int i = 0; i < picker.boxColumns.size(); ++i) {
        auto *box = new QLineEdit;
        // Boxes are named Edit1, Edit2, … in column order; startSearch treats the first as the
        // code box and the second as the name box.
        box->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        box->setToolTip(QStringLiteral("支持模糊查找"));
        // Box edits pass -1 as the option, unlike radio clicks, which pass their own index.
        connect(box, &QLineEdit::textChanged, this, [this] { search(-1); });
        boxes->addWidget(new QLabel(picker.boxLabels.at(i)));
        boxes->addWidget(box);
        m_boxes << box;
    }
    layout->addLayout(boxes);
    if (!picker.options.isEmpty()) {
        auto *group = new QGroupBox(QStringLiteral("选择客户类型"));
        group->setObjectName(QStringLiteral("RadioGroup1"));
        auto *row = new QHBoxLayout(group);
        // Tooltips go by position; options past the third get an empty tooltip through value().
        const QStringList hints{QStringLiteral("列出售价客户"), QStringLiteral("列出批价客户"),
                                QStringLiteral("列出所有客户")};
        for (int i = 0; i < picker.options.size(); ++i) {
            auto *option = new QRadioButton(picker.options.at(i));
            option->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
            option->setToolTip(hints.value(i));
            // The last option starts checked, but no search runs for it here; the first list comes
            // from pickerListStatement.
            option->setChecked(i == picker.options.size() - 1);
            connect(option, &QRadioButton::clicked, this, [this, i] { search(i); });
            row->addWidget(option);
            m_options << option;
        }
        layout->addWidget(group);
    }
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setToolTip(picker.keyOnCodeBox ? QStringLiteral("双击选择客户") : QStringLiteral("双击选择供应商"));
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { choose(); });
    load(pickerListStatement(picker));
}

void PartyPickerForm::choose()
{
    int row = m_grid->currentRow();
    // With no current row, row 0 stands in, so 选中 on a fresh list takes the first row. An empty
    // grid keeps -1, and pickAction is told the list is empty.
    if (row < 0 && m_grid->rowCount() > 0) row = 0;
    const QString code = m_model->valueAt(row, QStringLiteral("编码")).toString();
    // pickAction gets the wants, whether the list is empty and the code, and chooses between
    // staying open, saying there are no rows, and accepting.
    switch (pickAction(m_wants, m_grid->rowCount() == 0, code)) {
    case PickAction::Stay:
        return;
    case PickAction::SayNoRows:
        prompts().information(promptTitle(), QStringLiteral("对不起当前无客户资料!"));
        return;
    case PickAction::Choose:
        m_choice = PartyChoice{code, m_model->valueAt(row, QStringLiteral("公司名")).toString()};
        accept();
        return;
    }
}

void PartyPickerForm::startSearch(const QString &text)
{
    // Needs both a code box and a name box. The trimmed text goes into the code box first, and
    // that edit searches at once. Only if the grid comes back empty is the code box cleared and
    // the text moved to the name box, which searches again.
    if (text.trimmed().isEmpty() || m_boxes.size() < 2) return;
    m_boxes.at(0)->setText(text.trimmed());
    if (m_grid->rowCount() > 0) return;
    m_boxes.at(0)->clear();
    m_boxes.at(1)->setText(text.trimmed());
}

std::optional<PartyChoice> PartyPickerForm::choice() const
{
    // Reading result() means a rejected dialog, or one never run, reports nothing.
    return result() == Accepted ? m_choice : std::nullopt;
}

void PartyPickerForm::search(int option)
{
    load(pickerSearchStatement(m_picker, boxTexts(), option));
}

void PartyPickerForm::addNew()
{
    // Stops when checkRight refuses the table's new right.
    if (!checkRight(m_data, m_picker.newRight)) return;
    openNewWindow();
    // The last statement that loaded runs again after openNewWindow returns, so a newly added
    // party can show under the current search.
    load(m_statement);
}

void PartyPickerForm::load(const SqlStatement &statement)
{
    Result<void> loaded = m_model->load(m_data, statement.sql, statement.values);
    // A failed load keeps m_statement, so addNew reruns the last statement that worked.
    if (!loaded) return showError(loaded.error());
    m_statement = statement;
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, m_picker.listTitles.value(c));
    m_model->fetchAll();
}

QStringList PartyPickerForm::boxTexts() const
{
    QStringList texts;
    for (QLineEdit *box : m_boxes)
        texts << box->text();
    return texts;
}

} // namespace masterdata
