#pragma once

#include <QString>

// The size of a generated account set.
struct LargeSetSize {
    int products = 100000;
    int locations = 20;
    int categories = 200; // sub-categories, under 20 top-level ones
    int customers = 2000;
    int suppliers = 500;
};

// Writes a fresh account database at `file` (replacing it): the fixed tables, categories, suppliers,
// customers, locations with their stock tables, products with their 库存 and location rows, and operator
// "001" holding the product rights. False with `error` set on failure.
bool writeLargeAccountSet(const QString &file, const LargeSetSize &size, QString *error);
