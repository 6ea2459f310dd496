#pragma once

#include "printing/logic/ReportDataSet.h"
#include "printing/logic/ReportDocument.h"
#include "printing/logic/ReportEvaluator.h"

#include <QHash>
#include <QList>

#include <optional>

// A report as a printing window sets it up: a template, named data sets, the functions the window offers and
// a few variables. Copyable, so a preview can keep its own and lay it out again after a page set-up.
class Report {
  public:
    Report() { setTitle(QString()); }

    // Reads a template file; fails with "报表模板文件不存在: …" or "报表模板错误 … 第N行: …".
    Result<void> loadFromFile(const QString &file);
    Result<void> loadFromText(const QString &text, const QString &sourceName);
    // Uses a template already in memory (the designer's unsaved one).
    void setTemplate(const ReportTemplate &reportTemplate);
    bool hasTemplate() const { return m_loaded; }
    const ReportTemplate &reportTemplate() const { return m_template; }

    // Adds a data set, replacing one of the same name.
    void addDataSet(const ReportDataSet &set);
    // The set a MasterData band without its own "dataset" repeats; by default the first set added.
    void setMasterDataSet(const QString &name) { m_masterName = name; }
    const QList<ReportDataSet> &dataSets() const { return m_dataSets; }
    // The set named by setMasterDataSet, else the first set added.
    QString masterDataSetName() const;
    // Registers a report function; names are matched without regard to case.
    void addFunction(const QString &name, const ReportFunction &function);
    void setVariable(const QString &name, const QVariant &value);
    // The registered functions and variables under the names they were given.
    QHash<QString, ReportFunction> functions() const;
    QHash<QString, QVariant> variables() const;
    // The report's title: the preview's caption and the variable ReportTitle of the templates.
    void setTitle(const QString &title);
    QString title() const { return m_title; }

    // The page the user chose in the page set-up; replaces the template's own page settings.
    void setPageSettings(const ReportPageSettings &page) { m_pageOverride = page; }
    ReportPageSettings pageSettings() const { return m_pageOverride.value_or(m_template.page); }

    // Lays the report out on pages with every value filled in. Fails when no template is loaded, a data set
    // is missing, or an expression names an unknown field or function.
    Result<ReportDocument> prepare() const;

  private:
    ReportTemplate m_template;
    bool m_loaded = false;
    QList<ReportDataSet> m_dataSets;
    QString m_masterName;
    QHash<QString, ReportFunction> m_functions;
    QHash<QString, QVariant> m_variables;
    QHash<QString, QString> m_givenNames; // lower-case name -> the name as registered
    QString m_title;
    std::optional<ReportPageSettings> m_pageOverride;
};
