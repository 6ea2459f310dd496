#pragma once

#include "foundation/logic/Result.h"

#include <QStringList>

class Tdata;

// The small lists that selection boxes offer.

// The lists FillComboByKind fills a box with, in name order: handlers, bank and cash accounts, other-income
// items, other-expense items, account subjects.
enum class MoneyList { Handlers, BankAccounts, IncomeItems, ExpenseItems, AccountSubjects };
// The lists AddComboItemsByKind adds to a box: locations and salesmen in name order, account subjects in
// stored order.
enum class AddedList { Locations, Salesmen, AccountSubjects };

// Blank values are skipped, as a box cannot show them.
Result<QStringList> fillComboItems(const Tdata &data, MoneyList list);
Result<QStringList> addComboItems(const Tdata &data, AddedList list);
// The sales sites followed by "所有站点".
Result<QStringList> siteComboItems(const Tdata &data);
