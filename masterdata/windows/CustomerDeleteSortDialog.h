#pragma once

#include "foundation/logic/products/ProductSearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class Tdata;

namespace masterdata {

// The customer window's companion dialog: deleting a customer (its row, its last prices or both), or choosing
// the order of the customer list.
// Form: TFrm_delete_cous
class CustomerDeleteSortDialog : public QDialog {
    Q_OBJECT
  public:
    enum class Panel { Delete, Sort };
    CustomerDeleteSortDialog(Tdata &data, Panel panel, const QString &code, const QString &name,
                             QWidget *parent = nullptr);

    // The list statement the sort panel chose (valid after accept()).
    const SqlStatement &chosenStatement() const { return m_chosen; }

  private:
    QWidget *buildDeletePanel(const QString &code, const QString &name);
    QWidget *buildSortPanel();
    void deleteChosen();
    void sortChosen();

    Tdata &m_data;
    QString m_code;
    QString m_name;
    QCheckBox *m_deleteRecord = nullptr;
    QCheckBox *m_deletePrices = nullptr;
    QComboBox *m_sortColumn = nullptr;
    QComboBox *m_sortDirection = nullptr;
    SqlStatement m_chosen;
};

} // namespace masterdata
