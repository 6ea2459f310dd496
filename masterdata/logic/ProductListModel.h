#pragma once

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/products/ProductSearch.h"

// The rows of the product list, titled as the list shows them; rows are fetched as the grid scrolls.
class ProductListModel : public SqlListModel {
    Q_OBJECT
  public:
    explicit ProductListModel(QObject *parent = nullptr);

    Result<void> load(Tdata &data, const SqlStatement &statement);
    // The statement the rows came from (the print reads the same rows).
    const SqlStatement &statement() const { return m_statement; }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    SqlStatement m_statement;
};
