#pragma once

#include "till/logic/TillProducts.h"

#include <QFrame>
#include <QStringList>

class QLineEdit;
class QTableWidget;
class Tdata;

// The till screen's product panel "[编码][速记码][品名][条形码]": search box panelSearch, product grid panelGrid
// (several rows selectable), buttons "查看商品" (viewButton) and "<<导入商品" (importButton). Clicking rows
// builds the pick list; Enter or a double click chooses one product.
class TillProductPanel : public QFrame {
    Q_OBJECT
  public:
    TillProductPanel(Tdata &data, QWidget *parent = nullptr);

    // Shows the panel with the search text's products (every active product for an empty text), empties the
    // pick list and focuses the search box.
    void open(const QString &search, const QString &location);
    const QStringList &pickList() const { return m_picks; }
    void setPickList(QStringList picks) { m_picks = std::move(picks); }

  signals:
    void chosen(const till::TillProduct &product);
    void importRequested();
    void viewRequested();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void search();
    void rowClicked(int row);
    void choose();

    Tdata &m_data;
    QString m_location;
    QLineEdit *m_search;
    QTableWidget *m_grid;
    QList<till::TillProduct> m_products;
    QStringList m_picks;
};
