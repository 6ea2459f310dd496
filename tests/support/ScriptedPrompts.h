#pragma once

#include "foundation/windows/dialogs/Prompts.h"

#include <QList>
#include <QStringList>

// Answers the message seam from a script and records every text shown. Installs itself while it lives.
class ScriptedPrompts : public Prompts {
  public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    void information(const QString &title, const QString &text) override;
    void warning(const QString &title, const QString &text) override;
    void error(const QString &title, const QString &text) override;
    bool question(const QString &title, const QString &text) override;
    bool questionDefaultNo(const QString &title, const QString &text) override;
    bool warningQuestion(const QString &title, const QString &text, bool defaultNo) override;

    // Answers for the next questions, in order; when they run out, `defaultAnswer` is used.
    QList<bool> answers;
    bool defaultAnswer = true;
    QStringList shown;              // every text, in order
    QStringList titles;             // the title of each, in the same order
    QStringList questions;          // the questions asked
    QStringList questionsDefaultNo; // those of them asked with No as the default button
    QStringList warningQuestions;   // those of them asked with the warning icon

    bool saw(const QString &text) const { return shown.contains(text); }
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
};
