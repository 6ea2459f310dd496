/*
 * A frame that stays hidden until open() shows it over the till screen: it lists the products
 * matching the search text, lets clicked rows build a pick list of makePickListEntry strings, and
 * emits chosen for the current row on Enter or a double click. Keys reach it through eventFilter
 * on the search box and the grid. The panel hides itself on a choice, on Escape, and when focus
 * moves to another control of the same window.
 */
#include "till/windows/TillProductPanel.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "masterdata/logic/ProductPick.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TillProductPanel::TillProductPanel(Tdata &data, QWidget *parent) : QFrame(parent), m_data(data)
{
    setObjectName(QStringLiteral("productPanel"));
    setFrameShape(QFrame::Box);
    // The id selector matches only the widget named productPanel, so the dark background does not
    // cascade to its children.
    setStyleSheet(QStringLiteral("#productPanel { background: #202020; }"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("panelSearch"));
    m_grid = new QTableWidget(0, 5);
    m_grid->setObjectName(QStringLiteral("panelGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("速记码"), QStringLiteral("品名"),
                                       QStringLiteral("售价"), QStringLiteral("批价")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // MultiSelection toggles a row on each plain click, which rowClicked reads to add or remove
    // that row's pick.
    m_grid->setSelectionMode(QAbstractItemView::MultiSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto *view = new QPushButton(QStringLiteral("查看商品"));
    view->setObjectName(QStringLiteral("viewButton"));
    auto *import = new QPushButton(QStringLiteral("<<导入商品"));
    import->setObjectName(QStringLiteral("importButton"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("[编码][速记码][品名][条形码]")));
    top->addWidget(m_search, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(view);
    buttons->addWidget(import);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    m_search->installEventFilter(this);
    m_grid->installEventFilter(this);
    // The column of the click is dropped; only the row matters.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row) { rowClicked(row); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    connect(import, &QPushButton::clicked, this, &TillProductPanel::importRequested);
    connect(view, &QPushButton::clicked, this, &TillProductPanel::viewRequested);
    // leaving the panel for another control of the screen hides it (a window it opens leaves it shown)
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus leaving the application (now null), moving to another top-level window, or staying
        // on the panel or its children keeps the panel shown.
        if (isVisible() && now && now->window() == window() && now != this && !isAncestorOf(now)) hide();
    });
    hide();
}

void TillProductPanel::open(const QString &text, const QString &location)
{
    m_location = location;
    m_search->setText(text);
    m_picks.clear();
    show();
    raise();
    search();
    m_search->setFocus();
}

void TillProductPanel::search()
{
    const QString text = m_search->text().trimmed();
    Result<QList<till::TillProduct>> found =
        text.isEmpty() ? till::activeProducts(m_data) : till::FindProductByCode(m_data, text, 0);
    // On a failed read the grid and m_products both keep their previous rows, so row numbers still
    // index m_products.
    if (!found) return showError(found.error());
    m_products = *found;
    m_grid->clearContents();
    m_grid->setRowCount(int(m_products.size()));
    for (int r = 0; r < m_products.size(); ++r) {
        const till::TillProduct &p = m_products[r];
        const QStringList cells{p.code, p.shortCode, p.name, QString::number(p.retailPrice, 'f', 2),
                                QString::number(p.wholesalePrice, 'f', 2)};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The first row becomes current without being selected, so Enter in the grid can choose it
    // without adding it to the picks.
    if (!m_products.isEmpty()) m_grid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
}

void TillProductPanel::rowClicked(int row)
{
    if (row < 0 || row >= m_products.size()) return;
    const till::TillProduct &p = m_products[row];
    const QString entry = makePickListEntry(p.code, p.unitText, m_location, p.retailPrice, p.name);
    // Read after Qt has toggled the row, so this says whether the click ticked or unticked it.
    const bool selected = m_grid->selectionModel()->isRowSelected(row, {});
    // When the row just ticked is the only selected one, the list restarts from it: for example,
    // entries left from setPickList with nothing selected are dropped on the first tick.
    if (selected && m_grid->selectionModel()->selectedRows().size() == 1) m_picks.clear();
    if (selected)
        m_picks.append(entry);
    else
        m_picks.removeAll(entry);
}

void TillProductPanel::choose()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_products.size()) return;
    // The panel is hidden before the signal, so receivers already see it closed.
    hide();
    emit chosen(m_products[row]);
}

bool TillProductPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Anything other than a key press passes through untouched.
    if (event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // '@' in the search box searches like Enter and, being consumed, is never typed into the box.
    if (watched == m_search && (enter || key->text() == QLatin1String("@"))) {
        search();
        m_grid->setFocus();
        return true;
    }
    if (watched == m_grid && enter) {
        choose();
        return true;
    }
    // Escape in either watched widget hides the panel and is consumed.
    if (key->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return false;
}
