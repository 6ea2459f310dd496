#pragma once

#include <QString>

class QWidget;

// The message seam: every box the user answers goes through here, so offscreen tests can answer it.
class Prompts {
  public:
    virtual ~Prompts() = default;
    virtual void information(const QString &title, const QString &text) = 0;
    virtual void warning(const QString &title, const QString &text) = 0;
    virtual void error(const QString &title, const QString &text) = 0;
    // Yes/No with Yes as the default button (Enter answers Yes); true for Yes.
    virtual bool question(const QString &title, const QString &text) = 0;
    // Yes/No with No as the default button, for actions that destroy data (delete, initialise, restore).
    virtual bool questionDefaultNo(const QString &title, const QString &text) { return question(title, text); }
    // The same Yes/No (No the default when `defaultNo`) shown with the warning icon, for a question that warns.
    virtual bool warningQuestion(const QString &title, const QString &text, bool defaultNo)
    {
        return defaultNo ? questionDefaultNo(title, text) : question(title, text);
    }
};

// The current seam: QMessageBox boxes unless a test installed its own.
Prompts &prompts();
void setPrompts(Prompts *replacement); // nullptr restores the message boxes

// Titles the system uses most.
inline QString promptTitle()
{
    return QStringLiteral("操作提示");
}
inline QString systemTitle()
{
    return QStringLiteral("系统提示");
}
inline QString warningTitle()
{
    return QStringLiteral("警告");
}

struct AppError;
// Shows an AppError as errorText() gives it.
void showError(const AppError &error, const QString &title = promptTitle());
// What a person is shown of an error: its words, and its detail unless that is the engine's own reason (a failed
// statement, another program's lock), which goes to the log with the error's `logged` text.
QString errorText(const AppError &error);
