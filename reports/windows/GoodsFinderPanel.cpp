/*
 * A floating goods search attached to a window's product line edit. The constructor builds the
 * search box, the button and the grid, wires Enter, double click, a 300 ms pause timer and the
 * application's focus changes, and leaves the panel hidden. open() shows the panel and fills the
 * list, search() reloads the same list, and pickCurrent() copies the row's 品名 into the product box
 * and hides. m_opened records that the list already holds a result, so later openings without
 * openingList keep it. After every load, showFinderColumns hides all but four columns.
 */
#include "reports/windows/GoodsFinderPanel.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace reports {

GoodsFinderPanel::GoodsFinderPanel(Tdata &data, QLineEdit *productBox, Options options, QWidget *parent)
    : QFrame(parent), m_data(data), m_productBox(productBox), m_search(new QLineEdit(this)), m_grid(new DataGrid(this)),
      m_list(new SqlListModel(this)), m_pause(new QTimer(this)), m_options(options)
{
    setObjectName(QStringLiteral("Panel4"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    m_search->setObjectName(QStringLiteral("Edit12"));
    m_search->setAttribute(Qt::WA_InputMethodEnabled, true); // for typing Chinese names
    auto *go = new QPushButton(QStringLiteral("查找"), this);
    go->setObjectName(QStringLiteral("BitBtn2"));
    go->setToolTip(QStringLiteral("开始查找"));
    m_grid->setObjectName(options.listName);
    m_grid->setModel(m_list);
    auto *hint = new QLabel(QStringLiteral("可输入[编码],[条码],[品名]任意一种查询"), this);
    auto *top = new QHBoxLayout;
    top->addWidget(hint, 1);
    if (options.hideButton) {
        auto *down = new QPushButton(QStringLiteral("↓"), this);
        down->setObjectName(QStringLiteral("BitBtn4"));
        down->setToolTip(QStringLiteral("隐藏窗口"));
        down->setFixedWidth(28);
        connect(down, &QPushButton::clicked, this, &QWidget::hide);
        top->addWidget(down);
    }
    auto *row = new QHBoxLayout;
    row->addWidget(m_search, 1);
    row->addWidget(go);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    layout->addWidget(m_grid, 1);
    connect(go, &QPushButton::clicked, this, [this] { search(); });
    // Both the search box and the grid's view report their keys to eventFilter, which handles
    // Enter differently for each.
    m_search->installEventFilter(this);
    m_grid->view()->installEventFilter(this);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { pickCurrent(); });
    // Each textEdited restarts this single-shot timer, so only a pause in typing searches: three
    // keys 100 ms apart give one search, 300 ms after the third.
    m_pause->setSingleShot(true);
    m_pause->setInterval(300);
    connect(m_pause, &QTimer::timeout, this, [this] { search(); });
    if (options.searchOnChange) connect(m_search, &QLineEdit::textEdited, m_pause, qOverload<>(&QTimer::start));
    // Every focus change in the application arrives at focusMoved, which hides the panel once the
    // focus lands outside it.
    connect(qApp, &QApplication::focusChanged, this, &GoodsFinderPanel::focusMoved);
    resize(420, 320);
    hide();
}

void GoodsFinderPanel::open()
{
    show();
    raise();
    // A window's own list is reloaded at every opening and replaces any earlier search result; the
    // active goods load only while nothing has loaded yet.
    if (m_options.openingList) {
        const SqlStatement first = m_options.openingList();
        // A load that converts to false leaves m_opened false, so the next opening tries again.
        m_opened = bool(m_list->load(m_data, first.sql, first.values));
    } else if (!m_opened) {
        const SqlStatement all = allActiveGoodsStatement();
        m_opened = bool(m_list->load(m_data, all.sql, all.values));
    }
    // Runs after each load, because any statement may bring more fields than the four shown.
    showFinderColumns();
    m_search->setFocus();
}

void GoodsFinderPanel::showFinderColumns()
{
    // the list shows 编码, 品名, 批价 and 售价, whatever else its statement reads
    static const QStringList shown = {QStringLiteral("编码"), QStringLiteral("品名"), QStringLiteral("批价"),
                                      QStringLiteral("售价")};
    // Columns are matched by field name, so the order of the statement's fields does not matter.
    const QSqlRecord fields = m_list->record();
    for (int c = 0; c < fields.count(); ++c)
        m_grid->view()->setColumnHidden(c, !shown.contains(fields.fieldName(c)));
}

GoodsFinderOutcome GoodsFinderPanel::search()
{
    // Stops a scheduled search, so a search by Enter or by the button does not run a second time
    // when the timer fires.
    m_pause->stop();
    // A window's own search returns nothing, so the outcome then stays OwnStatement.
    GoodsFinderOutcome outcome = GoodsFinderOutcome::OwnStatement;
    if (m_options.ownSearch)
        m_options.ownSearch(m_data, *m_list, m_search->text());
    else
        outcome = FindGoodsByText(m_data, *m_list, m_search->text());
    // After any search the list counts as opened, so open() without openingList keeps this result.
    m_opened = true;
    showFinderColumns();
    return outcome;
}

bool GoodsFinderPanel::searchPending() const
{
    return m_pause->isActive();
}

void GoodsFinderPanel::runPendingSearch()
{
    if (m_pause->isActive()) search();
}

void GoodsFinderPanel::pickCurrent()
{
    // a row that cannot be read leaves the box alone; the panel hides all the same
    const int row = m_grid->currentRow();
    // No current row gives -1; without a product box the panel only hides.
    if (row >= 0 && m_productBox) {
        const QVariant name = m_grid->value(row, QStringLiteral("品名"));
        if (name.isValid()) m_productBox->setText(name.toString());
    }
    hide();
}

bool GoodsFinderPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == m_search) {
            search();
            // Returning true keeps the Enter from travelling on to the search box or the widgets
            // above it.
            if (m_options.enterKeepsFocus) return true;
            m_grid->view()->setFocus();
            // Selects the first row only when there are rows and none is current yet.
            if (m_grid->rowCount() > 0 && m_grid->currentRow() < 0) m_grid->selectRow(m_grid->rowAtPosition(0));
            return true;
        }
        if (enter && watched == m_grid->view()) {
            pickCurrent();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void GoodsFinderPanel::focusMoved(QWidget *, QWidget *now)
{
    // A null widget, as when the focus leaves the application, keeps the panel shown.
    if (isVisible() && now && now != this && !isAncestorOf(now)) hide();
}

} // namespace reports
