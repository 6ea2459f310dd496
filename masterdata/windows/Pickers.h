#pragma once

#include "masterdata/logic/PartyPicker.h"
#include "masterdata/logic/ProductPick.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;
class Tdata;

// The pickers every document window uses. Each opens its window modally and returns the choice, or nothing
// when the user closed it without one; the caller fills its own boxes.
namespace masterdata {

// A customer or supplier, as the list holds it (not trimmed).
struct PartyChoice {
    QString code;
    QString name;
    bool operator==(const PartyChoice &) const = default;
};
// A category (never the root).
struct CategoryChoice {
    QString code;
    QString name;
    QString text() const { return name + QLatin1Char('(') + code + QLatin1Char(')'); } // as the editor shows it
    bool operator==(const CategoryChoice &) const = default;
};
// A location or a salesman.
struct NameChoice {
    QString code;
    QString name;
    bool operator==(const NameChoice &) const = default;
};

// `search`: what the user typed before, searched at once (as a code when some code holds it, else as a name).
std::optional<PartyChoice> pickCustomer(Tdata &data, PartyWants wants, QWidget *parent = nullptr,
                                        const QString &search = {});
std::optional<PartyChoice> pickSupplier(Tdata &data, PartyWants wants, QWidget *parent = nullptr,
                                        const QString &search = {});
// The rows selected when the picker closed, each a line for `location`; empty when none was selected.
QList<ProductChoice> pickProducts(Tdata &data, const QString &location, QWidget *parent = nullptr);
std::optional<CategoryChoice> pickCategory(Tdata &data, QWidget *parent = nullptr);
std::optional<NameChoice> pickLocation(Tdata &data, QWidget *parent = nullptr);
std::optional<NameChoice> pickSalesman(Tdata &data, QWidget *parent = nullptr);

// The document windows' side of a party choice: the code box (when given) gets the code, then the name box the
// name; then `onKey` runs with the key "$" (the windows load the party on it).
void writePartyChoice(const PartyChoice &choice, QLineEdit *nameBox, QLineEdit *codeBox,
                      const std::function<void(QChar)> &onKey = {});

} // namespace masterdata
