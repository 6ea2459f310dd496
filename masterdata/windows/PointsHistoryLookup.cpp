/*
 * Shows the points history in a list editor whose model is a PointsHistoryModel handed to the base
 * class. The constructor adds two date pickers, a member filter box and a search button to the
 * toolbar. It then loads every row once. The refresh button reloads all rows through refreshList.
 * The search button loads only the rows within the date range that match the filter text. Either
 * load reports a failure with showError and leaves the window open.
 */
#include "masterdata/windows/PointsHistoryLookup.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "masterdata/logic/PointsHistoryModel.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

namespace {
// Builds the list spec: the form and grid object names, the caption, and only two toolbar actions,
// Close and Refresh. The autoid column stays hidden, and the footer counts rows under its own
// caption.
ListEditorSpec historySpec()
{
    using A = ListAction;
    ListEditorSpec spec{
        QStringLiteral("frm_jf_mx_loc"),
        QStringLiteral("积分明细"),
        QStringLiteral("DBGridEh1"),
        {listButton(A::Close, QStringLiteral("ToolButton1")), listButton(A::Refresh, QStringLiteral("ToolButton2"))},
        {}};
    spec.hiddenColumns = {QStringLiteral("autoid")};
    spec.countFooter = QStringLiteral("兑换的商品");
    return spec;
}
} // namespace

// The model is created here and owned through the base class; history() later recovers it by
// casting m_list, so the model passed in must stay a PointsHistoryModel.
PointsHistoryLookup::PointsHistoryLookup(Tdata &data, QWidget *parent)
    : ListEditor(data, historySpec(), new PointsHistoryModel, parent), m_from(new QDateEdit(this)),
      m_to(new QDateEdit(this)), m_filter(new QLineEdit(this))
{
    auto *search = new QPushButton(QStringLiteral("查 询"), this);
    search->setObjectName(QStringLiteral("BitBtn1"));
    // Not auto-default, so the search button is not pressed by Enter just because it has the
    // focus.
    search->setAutoDefault(false);
    m_from->setObjectName(QStringLiteral("DateTimePicker1"));
    m_to->setObjectName(QStringLiteral("DateTimePicker2"));
    // from the first day the history can hold to today, so a first search finds every row of the member
    for (QDateEdit *picker : {m_from, m_to}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
    }
    m_from->setDate(QDate(2014, 8, 29));
    m_to->setDate(today());
    m_filter->setObjectName(QStringLiteral("Edit1"));
    m_filter->setPlaceholderText(QStringLiteral("会员名或卡号"));
    for (QWidget *w : std::initializer_list<QWidget *>{
             new QLabel(QStringLiteral("日期："), this), m_from, new QLabel(QStringLiteral("至"), this), m_to,
             new QLabel(QStringLiteral("会员名或卡号"), this), m_filter, search})
        addToToolbar(w);
    connect(search, &QPushButton::clicked, this, &PointsHistoryLookup::searchClicked);
    resize(900, 500);
    // The first load is loadAll, not the date search, so the initial picker range does not filter
    // the opening list.
    refreshList();
}

PointsHistoryModel *PointsHistoryLookup::history() const
{
    // Unchecked cast; it relies on the constructor having passed a PointsHistoryModel.
    return static_cast<PointsHistoryModel *>(m_list);
}

void PointsHistoryLookup::refreshList()
{
    if (const Result<void> loaded = history()->loadAll(m_data); !loaded) showError(loaded.error());
}

void PointsHistoryLookup::searchClicked()
{
    // The pickers' dates and the raw filter text go to the model as they are; an empty filter is
    // passed through unchanged.
    const Result<void> loaded = history()->search(m_data, m_from->date(), m_to->date(), m_filter->text());
    if (!loaded) showError(loaded.error());
}

} // namespace masterdata
