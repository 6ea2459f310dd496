#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QMainWindow;
class QMenu;
class QStackedWidget;
class QToolButton;

// The visible launcher of the main window, built from the entry table: the header band, the column of seven
// section tabs with the bottom buttons, and the notebook with one page of shortcuts per section.
class MainNavigation : public QWidget {
    Q_OBJECT
  public:
    explicit MainNavigation(QWidget *parent = nullptr);

    // Shows a section page: every tab visible but the chosen one, whose selected picture shows instead.
    void ShowSectionPage(const QString &page);
    QString currentPage() const;
    QMenu *popupMenu() const { return m_popup; }
    // The count labels of the 资料 page, in the order of masterDataCountTables().
    QList<QLabel *> countLabels() const { return m_counts; }

  signals:
    void entryTriggered(const QString &control);
    void sectionShown(const QString &page);

  private:
    QWidget *makeHeader();
    QWidget *makeSectionColumn();
    QWidget *makePage(const QString &page);
    QToolButton *makeEntryButton(const QString &control);

    QStackedWidget *m_notebook;
    QMenu *m_popup;
    QList<QLabel *> m_counts;
};

// The hidden menu bar MainMenu1 with the entries found only there; every top-level menu is hidden.
void buildHiddenMenu(QMainWindow *window, const std::function<void(const QString &)> &trigger);
// The hidden side bar Panel1 (with SpeedButton1, SpeedButton4, Image2 and Image5); nothing shows it.
QWidget *buildHiddenSideBar(QWidget *parent);
