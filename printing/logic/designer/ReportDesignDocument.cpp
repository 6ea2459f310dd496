/*
 * Keeps one template file open in the designer: the current template, the last saved template with
 * its exact file bytes, and an undo stack of whole-template snapshots. Each edit goes through
 * change(), which pushes a ReportTemplateChange; its undo and redo call replaceTemplate, the one
 * place m_template is set after opening and saving, which also emits changed. Saving first refuses
 * a template with problems, then writes atomically. An unedited template is written as its
 * original bytes, so its encoding and layout stay as they were.
 */
#include "printing/logic/designer/ReportDesignDocument.h"

#include "foundation/logic/text/AtomicFile.h"
#include "printing/logic/ReportTemplateParser.h"
#include "printing/logic/designer/ReportDesignEdits.h"
#include "printing/logic/designer/ReportTemplateCompare.h"

#include <QFile>
#include <QFileInfo>
#include <QUndoCommand>

#include <algorithm>
#include <numeric>

// One step of the designer: the template before and after it.
class ReportTemplateChange : public QUndoCommand {
  public:
    ReportTemplateChange(ReportDesignDocument &document, const QString &text, ReportTemplate before,
                         ReportTemplate after, int mergeKey)
        : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after)),
          m_key(mergeKey)
    {}
    void undo() override { m_document.replaceTemplate(m_before); }
    void redo() override { m_document.replaceTemplate(m_after); }
    // A positive key lets QUndoStack merge consecutive steps with the same id into one undo step;
    // -1 turns merging off.
    int id() const override { return m_key > 0 ? m_key : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        // This command keeps its own before and takes the later after, so undoing the merged step
        // returns to the state before the first edit.
        m_after = static_cast<const ReportTemplateChange *>(other)->m_after;
        return true;
    }

  private:
    ReportDesignDocument &m_document;
    ReportTemplate m_before, m_after;
    int m_key;
};

Result<std::unique_ptr<ReportDesignDocument>> ReportDesignDocument::open(const QString &file)
{
    // The file is parsed before it is read as raw bytes, so a parse error is returned as it is.
    // The bytes are kept apart from the parse.
    Result<ReportTemplate> loaded = loadReportTemplate(file);
    if (!loaded) return loaded.error();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return makeLoggedError(QStringLiteral("报表模板文件无法读取: %1").arg(file), {}, f.errorString());
    std::unique_ptr<ReportDesignDocument> document(new ReportDesignDocument);
    document->m_savedBytes = f.readAll();
    // Current and saved start equal, so fileBytes returns the original bytes until something
    // changes.
    document->m_template = document->m_saved = std::move(loaded).value();
    document->m_file = file;
    return document;
}

void ReportDesignDocument::change(const QString &text, const std::function<void(ReportTemplate &)> &edit, int mergeKey)
{
    ReportTemplate after = m_template;
    edit(after);
    // Bands are fitted before the comparison, so an edit that changes nothing after fitting pushes
    // no empty undo step.
    reportdesign::fitBandsToObjects(after);
    if (sameReportTemplate(after, m_template)) return;
    // QUndoStack::push runs redo at once, which installs the new template and emits changed.
    m_undo.push(new ReportTemplateChange(*this, text, m_template, std::move(after), mergeKey));
}

void ReportDesignDocument::replaceTemplate(const ReportTemplate &t)
{
    m_template = t;
    emit changed();
}

QStringList ReportDesignDocument::problems() const
{
    // When any expression fails, only those faults are reported and the reread is skipped.
    QStringList faults = reportdesign::expressionProblems(m_template);
    if (!faults.isEmpty()) return faults;
    // Whatever else the engine would refuse, found the way it reads the file back.
    const Result<ReportTemplate> reread = parseReportTemplate(writeReportTemplate(m_template), m_template.sourceName);
    if (!reread) faults << reread.error().message;
    return faults;
}

double ReportDesignDocument::printableWidth() const
{
    const ReportPageSettings &page = m_template.page;
    // For example, a 210 mm wide portrait A4 page with margins 15, 10, 15, 10 gives 210 − 15 − 15
    // = 180 mm.
    return page.orientedSize().width() - page.margins.left() - page.margins.right();
}

QStringList ReportDesignDocument::objectsOffPage() const
{
    constexpr double kSlack = 0.05; // mm: rounding of the stored numbers
    const double width = printableWidth();
    QStringList found;
    for (const ReportBand &band : m_template.bands) {
        for (const ReportObject &o : band.objects) {
            double right = o.rect.right();
            if (o.kind == ReportObject::Kind::Fields && !o.widths.isEmpty())
                right = std::max(right, o.rect.left() + std::accumulate(o.widths.begin(), o.widths.end(), 0.0));
            if (right <= width + kSlack && o.rect.left() >= -kSlack) continue;
            const QString what = o.kind == ReportObject::Kind::Memo     ? QStringLiteral("文本\"%1\"").arg(o.text)
                                 : o.kind == ReportObject::Kind::Fields ? QStringLiteral("字段块")
                                 : o.kind == ReportObject::Kind::Line   ? QStringLiteral("线条")
                                                                        : QStringLiteral("方框");
            found << QStringLiteral("%1超出页面可打印宽度: 右边到 %2 mm, 页面只有 %3 mm")
                         .arg(what, QString::number(right, 'f', 1), QString::number(width, 'f', 1));
        }
    }
    return found;
}

QByteArray ReportDesignDocument::fileBytes() const
{
    // Equal to the saved template means the bytes read or last written are reused unchanged.
    if (sameReportTemplate(m_template, m_saved)) return m_savedBytes;
    return writeReportTemplate(m_template).toUtf8();
}

Result<void> ReportDesignDocument::save()
{
    return saveAs(m_file);
}

Result<void> ReportDesignDocument::saveAs(const QString &file)
{
    // Problems stop the save before the file is touched. A failed write also returns before any
    // state changes, so the document still counts as unsaved.
    const QStringList faults = problems();
    if (!faults.isEmpty())
        return makeError(QStringLiteral("报表中有无法识别的表达式或格式错误, 请先改正后再保存:\n") +
                         faults.join(QLatin1Char('\n')));
    const QByteArray bytes = fileBytes();
    Result<void> written = writeFileAtomically(file, bytes);
    if (!written) return written;
    m_file = file;
    // Only the file name, without its folder, becomes the source name that parse errors quote.
    m_template.sourceName = QFileInfo(file).fileName();
    m_saved = m_template;
    m_savedBytes = bytes;
    m_undo.setClean();
    return {};
}
