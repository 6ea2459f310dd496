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
    // Prices as "￥#,##0.00", the stock limits as "#,##0.0" and 小包装 as "#,##0.00".
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

  private:
    struct Shown {
        QString prefix;
        int decimals = -1; // -1: the column is shown as it comes
    };
    void readFormats();

    SqlStatement m_statement;
    QList<Shown> m_formats; // by column
};
