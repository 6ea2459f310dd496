/*
 * Routes every box the user answers through one replaceable Prompts object. prompts() returns the
 * object installed by setPrompts when there is one, otherwise a lazily built MessageBoxPrompts.
 * That default builds a QMessageBox over the active window, runs it modally and reads a Yes/No
 * reply as true only for Yes. errorText turns an AppError into the words shown and logs the
 * engine's reason beside them; showError shows that text through the current seam as a warning.
 */
#include "foundation/windows/dialogs/Prompts.h"

#include "foundation/logic/Result.h"
#include "foundation/windows/dialogs/MessageBoxes.h"

#include <QApplication>
#include <QDebug>

#include <memory>

namespace {

int showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // The box is owned here, so it is deleted as soon as exec() returns.
    std::unique_ptr<QMessageBox> box(makeMessageBox(QApplication::activeWindow(), icon, title, text));
    return box->exec();
}

bool ask(const QString &title, const QString &text, bool defaultNo, QMessageBox::Icon icon = QMessageBox::Question)
{
    std::unique_ptr<QMessageBox> box(makeQuestionBox(QApplication::activeWindow(), title, text, defaultNo, icon));
    // Any result other than QMessageBox::Yes counts as No.
    return box->exec() == QMessageBox::Yes;
}

class MessageBoxPrompts : public Prompts {
  public:
    void information(const QString &title, const QString &text) override
    {
        showBox(QMessageBox::Information, title, text);
    }
    void warning(const QString &title, const QString &text) override { showBox(QMessageBox::Warning, title, text); }
    void error(const QString &title, const QString &text) override { showBox(QMessageBox::Critical, title, text); }
    bool question(const QString &title, const QString &text) override { return ask(title, text, false); }
    bool questionDefaultNo(const QString &title, const QString &text) override { return ask(title, text, true); }
    bool warningQuestion(const QString &title, const QString &text, bool defaultNo) override
    {
        return ask(title, text, defaultNo, QMessageBox::Warning);
    }
};

Prompts *&current()
{
    // Null means no replacement is installed. The pointer is not owned here, so the installed
    // object must outlive its use.
    static Prompts *p = nullptr;
    return p;
}

} // namespace

Prompts &prompts()
{
    // Built on the first call and kept for the program's life; used whenever current() is null.
    static MessageBoxPrompts boxes;
    return current() ? *current() : boxes;
}

void setPrompts(Prompts *replacement)
{
    // The previous replacement is neither deleted nor returned.
    current() = replacement;
}

QString errorText(const AppError &error)
{
    // Another program's lock and a failed statement keep the engine's own reason, English, as their detail: that and
    // any error's `logged` text go to the program's log, the words alone before the person.
    const QString reason = engineReason(error);
    // Only logged when the engine gave a reason; the message is repeated so the log line stands on
    // its own.
    if (!reason.isEmpty()) qWarning().noquote() << error.message << reason;
    QString text = error.message;
    // The detail is added after a blank line only if it is not the engine's reason, is not empty
    // and is not already inside the message. For example, message "Save failed: disk full" with
    // detail "disk full" shows once.
    if (!detailIsEngines(error) && !error.detail.isEmpty() && !error.message.contains(error.detail))
        text += QStringLiteral("\n\n") + error.detail;
    return text;
}

void showError(const AppError &error, const QString &title)
{
    prompts().warning(title, errorText(error));
}
