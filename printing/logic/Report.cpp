/*
 * Holds a report's template, data sets, functions and variables and turns them into laid-out
 * pages. A template can come from a file, from text or from memory, and each of these marks the
 * report loaded. Data sets are matched by name without regard to case. Functions and variables are
 * stored under lower-case keys, and m_givenNames keeps the caller's spelling for the getters.
 * prepare picks the master set for the template's first MasterData band and hands everything to
 * layoutReport.
 */
#include "printing/logic/Report.h"

#include "printing/logic/ReportLayout.h"
#include "printing/logic/ReportTemplateParser.h"

Result<void> Report::loadFromFile(const QString &file)
{
    Result<ReportTemplate> loaded = loadReportTemplate(file);
    if (!loaded) return loaded.error();
    // Only a successful load replaces the template; a failure leaves the previous template and the
    // loaded flag as they were.
    m_template = std::move(loaded).value();
    m_loaded = true;
    return {};
}

Result<void> Report::loadFromText(const QString &text, const QString &sourceName)
{
    Result<ReportTemplate> parsed = parseReportTemplate(text, sourceName);
    if (!parsed) return parsed.error();
    m_template = std::move(parsed).value();
    m_loaded = true;
    return {};
}

void Report::setTemplate(const ReportTemplate &reportTemplate)
{
    m_template = reportTemplate;
    m_loaded = true;
}

QString Report::masterDataSetName() const
{
    // An explicit name wins even if no set has it; with no name and no sets the result is empty.
    if (!m_masterName.isEmpty() || m_dataSets.isEmpty()) return m_masterName;
    return m_dataSets.first().name();
}

QHash<QString, ReportFunction> Report::functions() const
{
    QHash<QString, ReportFunction> out;
    // Each lower-case key is returned under its registered spelling, e.g. reporttitle comes back
    // as ReportTitle.
    for (auto it = m_functions.cbegin(); it != m_functions.cend(); ++it)
        out.insert(m_givenNames.value(it.key(), it.key()), it.value());
    return out;
}

QHash<QString, QVariant> Report::variables() const
{
    QHash<QString, QVariant> out;
    for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it)
        out.insert(m_givenNames.value(it.key(), it.key()), it.value());
    return out;
}

void Report::addDataSet(const ReportDataSet &set)
{
    for (ReportDataSet &existing : m_dataSets) {
        // Adding "List" after "list" replaces the earlier set in place and keeps its position in
        // the list.
        if (existing.name().compare(set.name(), Qt::CaseInsensitive) == 0) {
            existing = set;
            return;
        }
    }
    m_dataSets.append(set);
}

void Report::addFunction(const QString &name, const ReportFunction &function)
{
    // Registering the same name in a different case overwrites both the function and the spelling
    // returned by functions().
    m_functions.insert(name.toLower(), function);
    m_givenNames.insert(name.toLower(), name);
}

void Report::setVariable(const QString &name, const QVariant &value)
{
    m_variables.insert(name.toLower(), value);
    m_givenNames.insert(name.toLower(), name);
}

void Report::setTitle(const QString &title)
{
    m_title = title;
    setVariable(QStringLiteral("ReportTitle"), title);
}

Result<ReportDocument> Report::prepare() const
{
    if (!m_loaded) return makeError(QStringLiteral("没有载入报表模板"));
    QList<const ReportDataSet *> sets;
    for (const ReportDataSet &set : m_dataSets)
        sets << &set;
    ReportEvaluator evaluator(sets, m_functions, m_variables);

    const ReportDataSet *master = nullptr;
    // Without a MasterData band, master stays null and the layout gets no master set.
    if (const ReportBand *band = m_template.firstBand(ReportBandKind::MasterData)) {
        // The band's own dataset comes first, then the name from setMasterDataSet, then the first
        // set; with no sets the empty name fails the lookup and is reported as "(无)".
        const QString name = !band->dataset.isEmpty()  ? band->dataset
                             : !m_masterName.isEmpty() ? m_masterName
                             : m_dataSets.isEmpty()    ? QString()
                                                       : m_dataSets.first().name();
        master = evaluator.dataSet(name);
        if (!master)
            return makeError(QStringLiteral("未知的数据集: %1（报表模板 %2 第%3行）")
                                 .arg(name.isEmpty() ? QStringLiteral("(无)") : name, m_template.sourceName)
                                 .arg(band->line));
    }
    return layoutReport(m_template, pageSettings(), master, evaluator);
}
