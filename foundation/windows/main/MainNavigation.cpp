/*
 * Builds the visible launcher from the entry table: a header band, a left column of section tabs
 * with bottom buttons, and a stacked notebook holding one grid of entry buttons per section page,
 * plus the hidden menu bar and side bar for the main window. Every button and popup action only
 * emits entryTriggered with its control name; the owning window decides what the click does. Tabs
 * and their selected labels are paired by the object names sbN and imN, which ShowSectionPage
 * looks up to switch the visible one and the notebook page together. The 资料 page also carries
 * count labels whose values the owner fills in.
 */
#include "foundation/windows/main/MainNavigation.h"

#include "foundation/logic/operators/MainSession.h"
#include "foundation/windows/main/MainEntries.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Set on each page widget, so it cascades to all entry buttons of that page.
const QString kEntryStyle = QStringLiteral(
    "QToolButton { border: 1px solid #b7cde6; border-radius: 6px; background: #f4f8fd; padding: 8px; min-width: 150px;"
    " min-height: 48px; font-size: 11pt; } QToolButton:hover { background: #ffe9a8; border-color: #e0a800; }");
const QString kTabStyle = QStringLiteral(
    "QToolButton { border: none; color: white; background: #2f6ea6; font-size: 13pt; min-width: 110px; min-height: "
    "44px; } QToolButton:hover { background: #3f86c6; }");
const QString kSelectedTabStyle = QStringLiteral(
    "QLabel { color: #1f4e79; background: #eaf2fb; font-size: 13pt; font-weight: bold; min-width: 110px; min-height: "
    "44px; }");

// Builds the paired object names, e.g. indexName("sb", 3) gives "sb3"; makeSectionColumn and
// ShowSectionPage must use the same prefixes and the same i + 1 numbering.
QString indexName(const char *prefix, int index)
{
    return QString::fromLatin1(prefix) + QString::number(index);
}

} // namespace

MainNavigation::MainNavigation(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainNavigation"));
    // The popup must exist before the page loop, because makePage adds the PagePopup rows to it.
    m_notebook = new QStackedWidget;
    m_notebook->setObjectName(QStringLiteral("Notebook1"));
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    // Notebook page i is sectionPages()[i], which ShowSectionPage relies on when it maps a page
    // name to an index.
    for (const QString &page : sectionPages())
        m_notebook->addWidget(makePage(page));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(makeSectionColumn());
    body->addWidget(m_notebook, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addLayout(body, 1);
    // Called last: findChild only finds the sbN and imN widgets once the layouts have reparented
    // the column under this widget. The sectionShown emitted here fires before any owner can have
    // connected, so nobody receives this first one.
    ShowSectionPage(sectionPages().first());
}

// The lambda copies the control name, so each button emits its own row's name and the receiver
// looks the row up again by it. Using the control as objectName lets the main window find the
// button, as it does with Label42.
QToolButton *MainNavigation::makeEntryButton(const QString &control)
{
    const MainEntry *entry = findMainEntry(control);
    auto *button = new QToolButton;
    button->setObjectName(control);
    button->setText(entry->caption.toString());
    button->setToolTip(entry->hint.toString());
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [this, control] { emit entryTriggered(control); });
    return button;
}

QWidget *MainNavigation::makeHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("HeaderBand"));
    header->setStyleSheet(QStringLiteral("#HeaderBand { background: #1f4e79; } QLabel, QToolButton { color: white; }"));
    auto *product = new QLabel(QStringLiteral("Qorvel 进销存管理系统"));
    product->setObjectName(QStringLiteral("Label77"));
    product->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    auto *version = new QLabel(QStringLiteral("版本 1.0  商贸企业进货、销售、库存管理"));
    version->setObjectName(QStringLiteral("Label78"));
    auto *layout = new QHBoxLayout(header);
    layout->addWidget(product);
    layout->addSpacing(16);
    layout->addWidget(version);
    layout->addStretch();
    // Added after the stretch, so header entries sit at the right end of the band, in table order.
    for (const MainEntry &entry : mainEntries())
        if (entry.place == EntryPlace::Header) layout->addWidget(makeEntryButton(entry.control.toString()));
    return header;
}

QWidget *MainNavigation::makeSectionColumn()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("SectionColumn"));
    column->setStyleSheet(QStringLiteral("#SectionColumn { background: #2f6ea6; }"));
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(2);
    // Each section gets a tab button sbN and a label imN with the same text, placed one after the
    // other; ShowSectionPage keeps exactly one of each pair visible. For i = 0 these are sb1 and
    // im1 for 采购.
    for (int i = 0; i < sectionPages().size(); ++i) {
        const QString page = sectionPages()[i];
        auto *tab = new QToolButton;
        tab->setObjectName(indexName("sb", i + 1));
        tab->setText(page);
        tab->setStyleSheet(kTabStyle);
        connect(tab, &QToolButton::clicked, this, [this, page] { ShowSectionPage(page); });
        auto *selected = new QLabel(page);
        selected->setObjectName(indexName("im", i + 1));
        selected->setAlignment(Qt::AlignCenter);
        selected->setStyleSheet(kSelectedTabStyle);
        layout->addWidget(tab);
        layout->addWidget(selected);
    }
    layout->addStretch();
    // Placed after the stretch, so the left-column entries sit at the bottom of the column.
    for (const MainEntry &entry : mainEntries()) {
        if (entry.place != EntryPlace::LeftColumn) continue;
        QToolButton *button = makeEntryButton(entry.control.toString());
        button->setStyleSheet(QStringLiteral("color: white;"));
        layout->addWidget(button);
    }
    return column;
}

QWidget *MainNavigation::makePage(const QString &page)
{
    auto *widget = new QWidget;
    widget->setObjectName(page);
    widget->setStyleSheet(kEntryStyle);
    auto *grid = new QGridLayout(widget);
    grid->setSpacing(14);
    // Counts only grid-placed buttons: button number cell goes to row cell / 4, column cell % 4,
    // so cell 5 lands in row 1, column 1.
    int cell = 0;
    for (const MainEntry &entry : mainEntries()) {
        if (entry.group != page) continue;
        // PagePopup rows go into the shared popup and take no cell; on 库存 the rows N67 and N74
        // become its two actions.
        if (entry.place == EntryPlace::PagePopup) {
            QAction *action = m_popup->addAction(entry.caption.toString());
            action->setObjectName(entry.control.toString());
            const QString control = entry.control.toString();
            connect(action, &QAction::triggered, this, [this, control] { emit entryTriggered(control); });
            continue;
        }
        // Only Page rows become buttons; HiddenMenu rows carry captions such as 采购管理 that match no
        // page.
        if (entry.place != EntryPlace::Page) continue;
        QToolButton *button = makeEntryButton(entry.control.toString());
        // A right-click opens the popup at the cursor; a left click still emits entryTriggered
        // like any other button.
        if (entry.action == EntryAction::ShowPopup) {
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(button, &QToolButton::customContextMenuRequested, this,
                    [this, button](const QPoint &at) { m_popup->popup(button->mapToGlobal(at)); });
        }
        grid->addWidget(button, cell / 4, cell % 4);
        ++cell;
    }
    // Each count takes two grid columns, caption then value: i = 5 goes to row 1, columns 2 and 3.
    // With the 15 buttons of 资料, cell ends at 15 and the counts go to row 15 / 4 + 1 = 4, under
    // the last button row 3.
    if (page == QStringLiteral("资料")) {
        auto *counts = new QGridLayout;
        const QStringList tables = masterDataCountTables();
        for (int i = 0; i < tables.size(); ++i) {
            auto *value = new QLabel(QStringLiteral("0"));
            value->setObjectName(indexName("CountLabel", i + 1));
            m_counts << value;
            counts->addWidget(new QLabel(tables[i] + QStringLiteral("：")), i / 4, (i % 4) * 2);
            counts->addWidget(value, i / 4, (i % 4) * 2 + 1);
        }
        grid->addLayout(counts, cell / 4 + 1, 0, 1, 4);
    }
    // The empty stretch row below the content and the stretch column 4 keep the grid packed into
    // the top-left corner.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(4, 1);
    return widget;
}

void MainNavigation::ShowSectionPage(const QString &page)
{
    // An unknown name gives index -1: nothing changes and no signal is sent.
    const int index = int(sectionPages().indexOf(page));
    if (index < 0) return;
    for (int i = 0; i < sectionPages().size(); ++i) {
        findChild<QToolButton *>(indexName("sb", i + 1))->setVisible(i != index);
        findChild<QLabel *>(indexName("im", i + 1))->setVisible(i == index);
    }
    m_notebook->setCurrentIndex(index);
    emit sectionShown(page);
}

QString MainNavigation::currentPage() const
{
    // The objectName of a page is its section name, set in makePage.
    return m_notebook->currentWidget()->objectName();
}

void buildHiddenMenu(QMainWindow *window, const std::function<void(const QString &)> &trigger)
{
    QMenuBar *bar = window->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu *> menus;
    for (const MainEntry &entry : mainEntries()) {
        if (entry.place != EntryPlace::HiddenMenu) continue;
        const QString title = entry.group.toString();
        // One menu per distinct group, created at its first row so menus follow table order; only
        // its menu action is hidden, so the actions inside still exist, keep their objectNames and
        // can be triggered.
        if (!menus.contains(title)) {
            menus[title] = bar->addMenu(title);
            menus[title]->menuAction()->setVisible(false);
        }
        QAction *action = menus[title]->addAction(entry.caption.toString());
        const QString control = entry.control.toString();
        action->setObjectName(control);
        // The window is the context object, so the connection ends with the window; trigger is
        // copied into the lambda.
        QObject::connect(action, &QAction::triggered, window, [trigger, control] { trigger(control); });
    }
    bar->hide();
}

QWidget *buildHiddenSideBar(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    const struct {
        const char *name;
        QString text;
    } parts[] = {{"SpeedButton1", QStringLiteral("将菜单项隐藏")},
                 {"SpeedButton4", QStringLiteral("显示菜单项")},
                 {"Image2", QString()},
                 {"Image5", QString()}};
    auto *layout = new QVBoxLayout(panel);
    for (const auto &part : parts) {
        // A part with empty text becomes a QLabel (Image2, Image5), the others a QToolButton with
        // the text as tooltip.
        QWidget *w = part.text.isEmpty() ? static_cast<QWidget *>(new QLabel) : new QToolButton;
        w->setObjectName(QString::fromLatin1(part.name));
        w->setToolTip(part.text);
        layout->addWidget(w);
    }
    panel->hide();
    return panel;
}
