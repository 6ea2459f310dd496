#pragma once

#include "foundation/logic/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// A product as a document line takes it: code, name, base unit and price per smallest unit.
struct GridProduct {
    QString code;
    QString name;
    QString baseUnit;       // the smallest unit, the first character of 单位
    QStringList unitNames;  // the units the digits 1 to 3 choose, from 换算数
    double basePrice = 0;   // per smallest unit
    QString productionDate; // "yyyy-mm-dd", "" for none

    // The kind's price rule names no price: a filled line keeps the price it holds.
    bool keepsLinePrice = false;
};

// A supplier or customer chosen for a document head.
struct GridParty {
    QString code;
    QString name;
};
// A row of the party list under the party box: the party and what its columns show.
struct PartyListRow {
    GridParty party;
    QStringList shown;
};

// What an entry window needs from the floors above the foundation: product and party look-ups and pickers,
// and the unit rule. The window of a kind fills these in.
struct DocumentLineServices {
    // The active product with exactly this code or bar code; nullopt when none or several match.
    std::function<Result<std::optional<GridProduct>>(const QString &text)> findProduct;
    // The bar-code box's look-up: the active product whose bar code (备注) is exactly `text`, never by its code;
    // nullopt when none or several hold it.
    std::function<Result<std::optional<GridProduct>>(const QString &text)> findBarcode;
    // The product picker: the codes chosen for lines of `location`, empty when none.
    std::function<QStringList(QWidget *parent, const QString &location)> pickProducts;
    // The price per unit `unit` of a product whose price per smallest unit is `basePrice`; refused (with the
    // words to show) when the product does not define the unit or its factor is 0.
    std::function<Result<double>(const QString &productCode, const QString &unit, double basePrice)> unitPrice;
    // The parties whose code or name contains `text`: the list under the party box while typing and on Enter.
    std::function<Result<QList<PartyListRow>>(const QString &text)> searchParties;
    QStringList partyListTitles; // the list's column titles
    QString partyNotFound;       // said when Enter finds no party ("" shows the empty list instead)
    // The party picker, opened on `search` (the typed text); nullopt when closed without a choice.
    std::function<std::optional<GridParty>(QWidget *parent, const QString &search)> pickParty;
};
