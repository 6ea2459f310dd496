#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class StatementCache;

class Tdata;

// The only code that writes a location's stock table or 库存 (the postings call it). Every function expects
// the caller's open transaction; quantities are in the product's smallest unit.

// A product's row in one location's stock table.
struct LocationStockRow {
    bool exists = false; // false: the table holds no row for the product (it reads as 0)
    double quantity = 0;
    Money amount;
    QString combined; // 组合库存
};

// The location's stock table checked in the catalogue and quoted. A location without one is refused and
// named: "警告：下面的存放仓库--[name]已经被删除!" (NotFound).
Result<QString> LocationStockTable(const Tdata &data, const QString &location);
Result<LocationStockRow> ReadLocationStock(const Tdata &data, const QString &location, const QString &code);
// Replaces the row's 数量 and 金额 (the row is added when missing); 组合库存 of the new quantity.
Result<void> SetLocationStock(Tdata &data, const QString &location, const QString &code, double quantity, Money amount);
// The product's 库存 row as the sum over every location's table (a missing row counts 0); the row is added
// when missing; 组合库存 of the new quantity. A location of 货位 without a stock table is refused and named.
Result<void> RebuildStockTotal(Tdata &data, const QString &code);
// The same for several products at once (one read per location table, whatever the number of locations).
Result<void> RebuildStockTotals(Tdata &data, const QStringList &codes);
// The 组合库存 text of a quantity of the product: FormatCombinedStock of the quantity in largest units ("" for
// a product that is not there or whose units give no combination).
Result<QString> CombinedStockText(const Tdata &data, const QString &code, double quantity);

// What a product's 组合库存 text is made from: 小包装, 柜组 and 换算数.
struct StockPack {
    double packSize = 0;
    QString ratios, units;
};

// The services above for the many lines of one posting: each location's table checked in the catalogue once,
// each product's pack data read once, every statement prepared once; the same rules and results. Keep a
// session no longer than one posting, inside its transaction.
class StockTableSession {
  public:
    explicit StockTableSession(Tdata &data);
    // A session that only reads: its statements that write fail.
    explicit StockTableSession(const Tdata &data);
    ~StockTableSession();

    Result<QString> locationTable(const QString &location, QStringView noun = u"存放仓库");
    // The product's pack data; nullopt when 商品 has no such product.
    Result<std::optional<StockPack>> packOf(const QString &code);
    // The pack data of many products in one pass (in slices), for the packOf calls that follow.
    Result<void> loadPacks(const QStringList &codes);
    // Pack data the caller already read from 商品 in this transaction (nullopt: no such product).
    void rememberPack(const QString &code, const std::optional<StockPack> &pack) { m_packs.insert(code, pack); }
    // The product's 库存 quantity the caller already read in this transaction (nullopt: no row), for the moves
    // that follow; the same rule as loadQuantities.
    void rememberTotal(const QString &code, std::optional<double> quantity) { m_totals.insert(code, quantity); }
    Result<LocationStockRow> readLocationStock(const QString &location, const QString &code);
    // SetLocationStock; returns the row as it was before (exists false when it was added).
    Result<LocationStockRow> setLocationStock(const QString &location, const QString &code, double quantity,
                                              Money amount);
    // Adds a signed quantity and amount to the row (the row is added with them when the update finds none);
    // 组合库存 of the new quantity. Returns the new quantity.
    Result<double> addLocationStock(const QString &location, const QString &code, double quantity, Money amount);
    // Adds a signed quantity and amount to the product's 库存 row; a product without one gets it rebuilt from
    // the location tables (which already hold the move) instead.
    Result<void> addStockTotal(const QString &code, double quantity, Money amount);
    // Reads the quantities of many products in the location's table and in 库存 in one pass (in slices), for the
    // moves that follow: a move then writes without reading its rows first. Every later write of those rows in
    // this transaction must go through the session. Quantities the session already holds are not read again.
    Result<void> loadQuantities(const QString &location, const QStringList &codes);
    Result<void> rebuildStockTotals(const QStringList &codes);
    // Any other statement of the posting, prepared once.
    Result<QSqlQuery *> run(const QString &sql, const QVariantList &values);
    // A statement of the posting that changes rows, prepared once: how many it changed.
    Result<int> write(const QString &sql, const QVariantList &values);

  private:
    Result<QString> combinedFor(const QString &code, double quantity);
    Result<void> addRow(const QString &table, const QString &location, const QString &code, double quantity,
                        Money amount, const QString &combined);
    // The quantity held in a row as this session last read or wrote it; nullopt: a row not there.
    Result<std::optional<double>> quantityIn(const QString &location, const QString &code);
    Result<std::optional<double>> totalOf(const QString &code);

    const Tdata &m_data;
    std::unique_ptr<StatementCache> m_statements;
    QHash<QString, Result<QString>> m_tables;
    QHash<QString, std::optional<StockPack>> m_packs;
    // keyed by location and code (locationKey), and by code for 库存
    QHash<QString, std::optional<double>> m_quantities, m_totals;
};
