// The entry window's product search panel (Panel4): a search box, the list of matching active products (several
// rows picked with Ctrl), "<<导入商品" for the picked products and "编辑商品" for the product list as a picker.
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using G = DocumentLineGrid;

namespace {
// Runs `action` for Enter or "@" in a box or list, and drops the key.
class EnterKeys : public QObject {
  public:
    EnterKeys(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    // Only key presses count: Return, keypad Enter or a key whose text is "@" runs the action and
    // is eaten, so the box never receives the "@" and the list never handles the key itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->text() != QStringLiteral("@"))
            return false;
        m_action();
        return true;
    }

  private:
    std::function<void()> m_action;
};
} // namespace

// The panel floats as a child of the window, outside every layout, hidden until showSearchPanel
// moves it into place. Typing searches as it goes; Enter, "@" or 开始查找 search and hand the focus to
// the list; Enter, "@" or a double click in the list put its current row into the line.
void TDocumentEntryForm::buildSearchPanel()
{
    m_searchPanel = new QFrame(this);
    m_searchPanel->setObjectName(QStringLiteral("Panel4"));
    m_searchPanel->setFrameShape(QFrame::Panel);
    m_searchPanel->setFrameShadow(QFrame::Raised);
    m_searchPanel->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(m_searchPanel);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("[编码][速记码][品名][条形码]"), m_searchPanel));
    m_searchBox = new QLineEdit(m_searchPanel);
    m_searchBox->setObjectName(QStringLiteral("Edit12"));
    top->addWidget(m_searchBox, 1);
    auto *find = new QPushButton(QStringLiteral("开始查找"), m_searchPanel);
    find->setObjectName(QStringLiteral("BitBtn3"));
    find->setToolTip(QStringLiteral("开始查找"));
    top->addWidget(find);
    column->addLayout(top);

    // listSearched fills the five columns from code, barcode, name, retail and wholesale price;
    // TakeSearchedProduct reads only column 0.
    m_searchList = new QTableWidget(0, 5, m_searchPanel);
    m_searchList->setObjectName(QStringLiteral("DBGrid2"));
    m_searchList->setToolTip(QStringLiteral("按住ctrl键 可以多选,双击选中商品"));
    m_searchList->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("速记码"), QStringLiteral("品名"),
                                             QStringLiteral("售价"), QStringLiteral("批价")});
    m_searchList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_searchList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ctrl and Shift picks exist only when the kind allows several products; the import button and
    // the pick tracking below follow the same flag.
    m_searchList->setSelectionMode(m_texts.productMultiPick ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
    m_searchList->verticalHeader()->setDefaultSectionSize(18);
    m_searchList->verticalHeader()->hide();
    m_searchList->setColumnWidth(2, 160);
    m_searchList->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(m_searchList, 1);

    auto *bottom = new QHBoxLayout;
    auto *import = new QPushButton(QStringLiteral("<<导入商品"), m_searchPanel);
    import->setObjectName(QStringLiteral("LbSpeedButton2"));
    import->setVisible(m_texts.productMultiPick);
    auto *edit = new QPushButton(QStringLiteral("编辑商品"), m_searchPanel);
    edit->setObjectName(QStringLiteral("LbSpeedButton3"));
    edit->setVisible(m_texts.productEditButton);
    bottom->addWidget(import);
    bottom->addWidget(edit);
    bottom->addStretch(1);
    column->addLayout(bottom);
    // No panel button becomes the dialog's default, so Enter in the box or the list is left to the
    // EnterKeys filters.
    for (QPushButton *b : m_searchPanel->findChildren<QPushButton *>())
        b->setAutoDefault(false);
    m_searchPanel->resize(620, 320);
    m_searchPanel->hide();

    // An empty box lists every active product again through showSearchPanel, which puts the focus
    // back in the box; otherwise the focus moves to the list, so the next Enter takes a row.
    const auto searchAndList = [this] {
        const QString text = m_searchBox->text().trimmed();
        if (text.isEmpty()) return showSearchPanel(QString());
        searchProducts(text);
        m_searchList->setFocus();
    };
    connect(m_searchBox, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.trimmed().isEmpty()) return showSearchPanel(QString());
        searchProducts(text.trimmed());
    });
    m_searchBox->installEventFilter(new EnterKeys(m_searchBox, searchAndList));
    connect(find, &QPushButton::clicked, this, searchAndList);
    m_searchList->installEventFilter(new EnterKeys(m_searchList, [this] { TakeSearchedProduct(); }));
    connect(m_searchList, &QTableWidget::cellDoubleClicked, this, [this] { TakeSearchedProduct(); });
    // the picks follow the selection; a selection of one row starts the picks again
    connect(m_searchList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                // m_pickList holds one code per picked row, in picking order: only column-0
                // indexes count, and a code already held is not added again. For example, a click
                // on row 3 and a Ctrl-click on row 5 give the codes of rows 3 and 5; a plain click
                // on row 2 then leaves one row selected, so the picks restart with row 2's code
                // alone. listSearched mutes this handler, so picks from an earlier search survive
                // a new one.
                if (!m_texts.productMultiPick) return;
                if (m_searchList->selectionModel()->selectedRows().size() == 1) m_pickList.clear();
                for (const QModelIndex &i : deselected.indexes())
                    if (i.column() == 0) m_pickList.removeAll(m_searchList->item(i.row(), 0)->text());
                for (const QModelIndex &i : selected.indexes())
                    if (i.column() == 0 && !m_pickList.contains(m_searchList->item(i.row(), 0)->text()))
                        m_pickList.append(m_searchList->item(i.row(), 0)->text());
            });
    connect(import, &QPushButton::clicked, this, &TDocumentEntryForm::importPickedProducts);
    connect(edit, &QPushButton::clicked, this, &TDocumentEntryForm::pickProducts);
    // the panel hides when the focus leaves it
    connect(qApp, &QApplication::focusChanged, m_searchPanel, [this](QWidget *, QWidget *now) {
        // A null focus widget, as when the whole application loses focus, leaves the panel shown.
        if (now && m_searchPanel->isVisible() && !m_searchPanel->isAncestorOf(now)) m_searchPanel->hide();
    });
}

void TDocumentEntryForm::showSearchPanel(const QString &text)
{
    if (!isEditing()) return;
    // 18 pixels below Panel11 (a kind's tip strip or second location list) when it shows, else below the head
    const QWidget *above = findChild<QGroupBox *>(QStringLiteral("Panel1"));
    if (const auto *strip = findChild<QWidget *>(QStringLiteral("Panel11")); strip && strip->isVisibleTo(this))
        above = strip;
    // The x comes from the grid, the y from the chosen widget's bottom edge mapped into this
    // window.
    m_searchPanel->move(m_grid->x(), above->mapTo(this, QPoint(0, above->height())).y() + 18);
    m_searchPanel->show();
    m_searchPanel->raise();
    m_pickList.clear();
    // setText does not emit textEdited, so the live search does not run a second time here.
    m_searchBox->setText(text);
    if (text.isEmpty()) {
        const Result<QList<SearchedProduct>> rows = ActiveProducts(m_data);
        if (!rows) return showError(rows.error());
        listSearched(*rows);
    } else {
        searchProducts(text);
    }
    m_searchBox->setFocus();
}

void TDocumentEntryForm::searchProducts(const QString &text)
{
    const Result<QList<SearchedProduct>> rows = FindProductsByCode(m_data, text);
    if (!rows) return showError(rows.error());
    listSearched(*rows);
}

void TDocumentEntryForm::listSearched(const QList<SearchedProduct> &rows)
{
    // The selection model stays muted while rows are replaced, so clearing and refilling never
    // reach the pick handler.
    const QSignalBlocker quiet(m_searchList->selectionModel());
    m_searchList->clearContents();
    m_searchList->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const SearchedProduct &p = rows.at(r);
        const QStringList cells{p.code, p.barcode, p.name, p.retail, p.wholesale};
        for (int c = 0; c < cells.size(); ++c)
            m_searchList->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // Row 0 becomes current without being selected: Enter in the list then takes the first
    // product, yet nothing is added to the picks.
    if (!rows.isEmpty()) m_searchList->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
}

void TDocumentEntryForm::TakeSearchedProduct()
{
    const int chosen = m_searchList->currentRow();
    m_searchPanel->hide();
    const int row = m_grid->currentLine();
    if (chosen < 0 || !m_searchList->item(chosen, 0)) return m_grid->setCurrentCell(row, G::Code);
    // The product is looked up again by its code in column 0, so the line gets the full
    // GridProduct with units and base price, not the list's text; findProduct gives nullopt when
    // none or several match.
    const Result<std::optional<GridProduct>> found = m_services.findProduct(m_searchList->item(chosen, 0)->text());
    if (!found) showError(found.error()); // the line stays as it was
    // An error or the lack of a single match sends the cursor back to the code cell of the same,
    // unchanged line.
    if (!found || !*found) return m_grid->setCurrentCell(row, G::Code);
    fillLine(row, **found);
    // After a fill the cursor goes to the unit cell, ready for the next key.
    m_grid->setCurrentCell(row, G::Unit);
    m_grid->setFocus();
}

void TDocumentEntryForm::importPickedProducts()
{
    // The panel hides even when no document is edited, and nothing is imported then.
    m_searchPanel->hide();
    if (!isEditing()) return;
    const QStringList picks = m_pickList;
    addPickedLines(picks);
    // the keys go on in the line after the imported ones, not to whatever box followed the hidden panel
    m_grid->setFocus();
}
