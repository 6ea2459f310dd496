#pragma once

#include "printing/logic/Report.h"
#include "printing/logic/designer/ReportDesignEdits.h"

#include <QHash>
#include <QList>

// What a printing window offers its templates besides rows: its report functions and variables (ReportTitle …),
// names as the templates write them.
struct ReportFunctions {
    QHash<QString, ReportFunction> functions;
    QHash<QString, QVariant> variables;
};

// One entry of the designer's list of functions and variables: what it inserts and what it does.
struct ReportFunctionEntry {
    QString name;
    QString insertText; // memo text, [ ] included
    QString description;
};

// The rows a template is designed on: the calling window's data sets (the master set first, as the report's
// own default) and its functions.
struct ReportDesignBinding {
    QList<ReportDataSet> dataSets;
    ReportFunctions functions;

    // The report with the template and these rows, ready to prepare (for the designer's preview).
    Report report(const ReportTemplate &t, const QString &title) const;
    // The set a fields block or master band names (empty: the master set, the first); null when unbound.
    const ReportDataSet *dataSet(const QString &name) const;
    // The set's columns, numeric where the bound rows hold numbers.
    QList<reportdesign::FieldColumn> fieldColumns(const ReportDataSet &set) const;
    // The built-in functions and variables of the engine, then the window's own.
    QList<ReportFunctionEntry> functionEntries() const;
};

// The data sets and functions a window already put into its report, for the designer on the same template.
ReportDesignBinding bindingOf(const Report &report);
