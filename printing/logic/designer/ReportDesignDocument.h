#pragma once

#include "printing/logic/ReportTemplate.h"

#include <QByteArray>
#include <QObject>
#include <QUndoStack>

#include <functional>
#include <memory>

// A template open in the designer: the template, its file, and every change as an undoable step.
class ReportDesignDocument : public QObject {
    Q_OBJECT
  public:
    // Reads and parses the file; fails with "报表模板文件不存在: …" or "报表模板错误 <file> 第N行: …", and then no
    // document exists, so a broken template is never shown half-loaded nor written over.
    static Result<std::unique_ptr<ReportDesignDocument>> open(const QString &file);

    const ReportTemplate &reportTemplate() const { return m_template; }
    QString fileName() const { return m_file; }
    QUndoStack &undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // Runs `edit` on a copy of the template and pushes the result as one undoable step named `text`; an edit
    // that changes nothing pushes nothing. Consecutive steps with the same `mergeKey` (> 0) undo as one.
    void change(const QString &text, const std::function<void(ReportTemplate &)> &edit, int mergeKey = 0);
    // Memo texts and group conditions that do not parse (see reportdesign::expressionProblems).
    QStringList problems() const;
    // The page's printable width (mm, between the side margins) and the objects that run past it or start left
    // of it, each named in words with its right edge; the printer would cut them.
    double printableWidth() const;
    QStringList objectsOffPage() const;

    // The file's text: the bytes read when nothing changed, else the writer's text of the template.
    QByteArray fileBytes() const;
    // Writes the template over its file atomically. Refused with the list of faulty expressions while there
    // are any; a write failure names the file and keeps every change in the designer.
    Result<void> save();
    Result<void> saveAs(const QString &file);

  signals:
    void changed(); // after every change, undo and redo

  private:
    friend class ReportTemplateChange;
    ReportDesignDocument() = default;
    void replaceTemplate(const ReportTemplate &t);

    ReportTemplate m_template;
    ReportTemplate m_saved; // as the file holds it
    QByteArray m_savedBytes;
    QString m_file;
    QUndoStack m_undo;
};
