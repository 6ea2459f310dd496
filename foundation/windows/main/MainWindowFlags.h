#pragma once

#include <QHash>
#include <QString>

// Flags the main window keeps for single-instance windows; other windows read and write them.
struct MainWindowFlags {
    QString PurchaseOrderFormOpen = QStringLiteral("0");
    QString CustomerOrderFormOpen = QStringLiteral("0");
    QString ProductImportOpen;
    QHash<QString, QString> FormOpenFlags; // one per kind of child window, by window class
    QString LoginDate;
    QString LoginTime;
};
MainWindowFlags &mainWindowFlags();
