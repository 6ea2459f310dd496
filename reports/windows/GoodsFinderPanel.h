#pragma once

#include "reports/logic/GoodsFinder.h"

#include <QFrame>

#include <functional>

class DataGrid;
class QLineEdit;
class QPushButton;
class QTimer;
class SqlListModel;
class Tdata;

namespace reports {

// The goods finder ("Panel4"): hidden until opened; a search box ("Edit12", input method on), a search button
// ("BitBtn2"), the active products ("DBGridEh2": 编码, 品名, 批价, 售价). The last result stays between showings.
// Picking writes the product's 品名 into the window's product box and hides the panel; so does the focus
// leaving the panel (without writing).
class GoodsFinderPanel : public QFrame {
    Q_OBJECT
  public:
    struct Options {
        bool searchOnChange = false;  // every change of the search text searches, after a short pause
        bool hideButton = false;      // a "↓" button that hides the panel
        bool enterKeepsFocus = false; // Enter in the search box searches and leaves the focus there
        // A window's own first list, loaded at every opening (else the active products, once).
        std::function<SqlStatement()> openingList;
        // A window's own search into the list (else FindGoodsByText).
        std::function<void(const Tdata &, SqlListModel &, const QString &)> ownSearch;
        QString listName = QStringLiteral("DBGridEh2");
    };
    GoodsFinderPanel(Tdata &data, QLineEdit *productBox, Options options, QWidget *parent);

    // The choose-product button: shows the panel, opens the list once, focuses the search box.
    void open();
    // Enter in the search box and the search button.
    GoodsFinderOutcome search();
    // Double click or Enter on a row.
    void pickCurrent();
    bool searchPending() const;
    // Runs a search that the text change scheduled, at once.
    void runPendingSearch();
    QLineEdit *searchBox() const { return m_search; }
    DataGrid *grid() const { return m_grid; }
    SqlListModel *list() const { return m_list; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void showFinderColumns();
    void focusMoved(QWidget *old, QWidget *now);

    Tdata &m_data;
    QLineEdit *m_productBox;
    QLineEdit *m_search;
    DataGrid *m_grid;
    SqlListModel *m_list;
    QTimer *m_pause;
    bool m_opened = false;
    Options m_options;
};

} // namespace reports
