// The entry window's party entry: the list of matching suppliers or customers under the party box (Panel2)
// while typing, Enter in the box, the picker, and the focus moving on to the first line once a party is taken.
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using G = DocumentLineGrid;

namespace {
// Down in the party box goes into the shown list; Enter or Escape in the list take or drop its row.
class PartyKeys : public QObject {
  public:
    PartyKeys(QObject *parent, std::function<bool(int key)> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        return m_action(static_cast<QKeyEvent *>(event)->key());
    }

  private:
    std::function<bool(int)> m_action;
};
} // namespace

void TDocumentEntryForm::buildPartyList()
{
    m_partyPanel = new QFrame(this);
    m_partyPanel->setObjectName(QStringLiteral("Panel2"));
    m_partyPanel->setFrameShape(QFrame::Panel);
    m_partyPanel->setFrameShadow(QFrame::Raised);
    m_partyPanel->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(m_partyPanel);
    column->setContentsMargins(1, 1, 1, 1);
    m_partyList = new QTableWidget(0, int(m_services.partyListTitles.size()), m_partyPanel);
    m_partyList->setObjectName(QStringLiteral("DBGrid1"));
    m_partyList->setHorizontalHeaderLabels(m_services.partyListTitles);
    m_partyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_partyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_partyList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_partyList->verticalHeader()->setDefaultSectionSize(20);
    m_partyList->verticalHeader()->hide();
    m_partyList->horizontalHeader()->setStretchLastSection(true);
    m_partyList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_partyList);
    m_partyPanel->hide();

    // a name or code edited by hand no longer goes with the other box: the party is found again (Enter, the
    // list, the picker or the save) before anything is stored
    connect(m_partyName, &QLineEdit::textEdited, this, [this] {
        if (isEditing()) m_partyCode->clear();
    });
    connect(m_partyCode, &QLineEdit::textEdited, this, [this] {
        if (isEditing()) m_partyName->clear();
    });
    connect(m_partyName, &QLineEdit::textEdited, this, &TDocumentEntryForm::listParties);
    m_partyName->installEventFilter(new PartyKeys(m_partyName, [this](int key) {
        if (key != Qt::Key_Down || !m_partyPanel->isVisible() || m_partyList->rowCount() == 0) return false;
        m_partyList->setFocus();
        m_partyList->selectRow(0);
        return true;
    }));
    m_partyList->installEventFilter(new PartyKeys(m_partyList, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            takeListedParty();
            return true;
        }
        if (key != Qt::Key_Escape) return false;
        m_partyPanel->hide();
        m_partyName->setFocus();
        return true;
    }));
    connect(m_partyList, &QTableWidget::cellDoubleClicked, this, &TDocumentEntryForm::takeListedParty);
    // the list hides when the focus goes anywhere but the party box or the list
    connect(qApp, &QApplication::focusChanged, m_partyPanel, [this](QWidget *, QWidget *now) {
        if (now && m_partyPanel->isVisible() && now != m_partyName && !m_partyPanel->isAncestorOf(now))
            m_partyPanel->hide();
    });
}

void TDocumentEntryForm::listParties(const QString &text)
{
    if (!m_behaviour.partyListWhileTyping || !isEditing() || !m_services.searchParties) return;
    if (text.trimmed().isEmpty()) return m_partyPanel->hide();
    const Result<QList<PartyListRow>> rows = m_services.searchParties(text.trimmed());
    if (!rows) return showError(rows.error());
    showPartyList(*rows);
}

void TDocumentEntryForm::showPartyList(const QList<PartyListRow> &rows)
{
    m_partyRows.clear();
    m_partyList->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        m_partyRows << rows.at(r).party;
        for (int c = 0; c < m_partyList->columnCount(); ++c)
            m_partyList->setItem(r, c, new QTableWidgetItem(rows.at(r).shown.value(c)));
    }
    m_partyList->resizeColumnsToContents();
    // as wide as its columns (at least the box), as tall as its rows up to ten
    int width = 2 * m_partyList->frameWidth() + m_partyList->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_partyList->columnCount(); ++c)
        width += m_partyList->columnWidth(c);
    const int rowHeight =
        rows.isEmpty() ? m_partyList->verticalHeader()->defaultSectionSize() : m_partyList->rowHeight(0);
    const int height = 2 * m_partyList->frameWidth() + m_partyList->horizontalHeader()->sizeHint().height() +
                       std::clamp(int(rows.size()), 1, 10) * rowHeight;
    m_partyList->setFixedSize(std::max(width, m_partyName->width()), height);
    m_partyPanel->adjustSize();
    m_partyPanel->move(m_partyName->mapTo(this, QPoint(0, m_partyName->height())));
    m_partyPanel->show();
    m_partyPanel->raise();
}

void TDocumentEntryForm::onPartyEntered()
{
    if (!isEditing() || !m_services.searchParties) return;
    const Result<QList<PartyListRow>> rows = m_services.searchParties(m_partyName->text().trimmed());
    if (!rows) return showError(rows.error());
    if (rows->size() == 1) return takeParty(rows->first().party);
    if (rows->isEmpty() && !m_services.partyNotFound.isEmpty()) {
        m_partyPanel->hide();
        prompts().information(promptTitle(), m_services.partyNotFound);
        m_partyCode->clear();
        m_partyName->clear();
        m_partyName->setFocus();
        return;
    }
    showPartyList(*rows);
    m_partyList->setFocus();
    if (m_partyList->rowCount() > 0) m_partyList->selectRow(0);
}

std::optional<GridParty> TDocumentEntryForm::partyNamed(const QString &name)
{
    if (!m_services.searchParties) return std::nullopt;
    const Result<QList<PartyListRow>> rows = m_services.searchParties(name);
    if (!rows) {
        showError(rows.error());
        return std::nullopt;
    }
    QList<GridParty> found;
    for (const PartyListRow &row : *rows)
        found << row.party;
    return onePartyNamed(found, name);
}

std::optional<GridParty> TDocumentEntryForm::onePartyNamed(const QList<GridParty> &found, const QString &name)
{
    // as Enter takes it: the one party found, or among several the one of exactly this name
    if (found.size() == 1) return found.first();
    std::optional<GridParty> named;
    for (const GridParty &party : found) {
        if (party.name.trimmed() != name) continue;
        if (named) return std::nullopt;
        named = party;
    }
    return named;
}

void TDocumentEntryForm::findTypedParty()
{
    const QString name = m_partyName->text().trimmed();
    if (name.isEmpty() || !m_partyCode->text().trimmed().isEmpty()) return;
    if (const std::optional<GridParty> found = partyNamed(name)) {
        m_partyCode->setText(found->code);
        m_partyName->setText(found->name);
    }
}

void TDocumentEntryForm::takeListedParty()
{
    const int row = m_partyList->currentRow();
    if (row < 0 || row >= m_partyRows.size()) return;
    takeParty(m_partyRows.at(row));
}

void TDocumentEntryForm::pickParty()
{
    if (!isEditing() || !m_services.pickParty) return;
    m_partyPanel->hide();
    // the picker searches what was typed, so nothing typed is lost
    if (const std::optional<GridParty> chosen = m_services.pickParty(this, m_partyName->text().trimmed()))
        takeParty(*chosen);
}

void TDocumentEntryForm::takeParty(const GridParty &party)
{
    m_partyPanel->hide();
    m_partyCode->setText(party.code);
    m_partyName->setText(party.name);
    // the next scan or typed code belongs to the lines, not to the party's name
    m_grid->setFocus();
    m_grid->setCurrentCell(0, G::Code);
}
