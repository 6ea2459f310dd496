/*
 * Routes every user prompt through one Prompts object. By default that is message boxes on the
 * active window; a replacement installed with setPrompts is used instead until it is set back to
 * nullptr. showError turns an AppError into a warning.
 */
#include "foundation/windows/Prompts.h"

#include "foundation/logic/Result.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class MessageBoxPrompts : public Prompts {
  public:
    void information(const QString &title, const QString &text) override
    {
        QMessageBox::information(QApplication::activeWindow(), title, text);
    }
    void warning(const QString &title, const QString &text) override
    {
        QMessageBox::warning(QApplication::activeWindow(), title, text);
    }
    void error(const QString &title, const QString &text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), title, text);
    }
    bool question(const QString &title, const QString &text) override
    {
        // No is the default button, so pressing Enter answers false.
        return QMessageBox::question(QApplication::activeWindow(), title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
};

Prompts *&current()
{
    static Prompts *p = nullptr;
    return p;
}

} // namespace

Prompts &prompts()
{
    static MessageBoxPrompts boxes;
    return current() ? *current() : boxes;
}

void setPrompts(Prompts *replacement)
{
    current() = replacement;
}

void showError(const AppError &error, const QString &title)
{
    QString text = error.message;
    // The detail follows a blank line unless the message already contains it: message "数据库出错!"
    // with detail "x" reads "数据库出错!\n\nx".
    if (!error.detail.isEmpty() && !error.message.contains(error.detail)) text += QStringLiteral("\n\n") + error.detail;
    prompts().warning(title, text);
}
