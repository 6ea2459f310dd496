/*
 * Starts programs and opens URLs through replaceable functions held in function-local statics.
 * Tests swap them with setStarter and setUrlOpener, and an empty function brings back the Qt call.
 * Also searches PATH for the first of a list of candidate programs, with fixed candidate lists for
 * a calculator and a text editor.
 */
#include "foundation/windows/main/ExternalPrograms.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace external_programs {
namespace {
Starter &starter()
{
    static Starter s;
    return s;
}
UrlOpener &urlOpener()
{
    static UrlOpener o;
    return o;
}
} // namespace

bool startProgram(const QString &program, const QStringList &arguments)
{
    // A set starter takes the call entirely, and Qt is not asked.
    if (starter()) return starter()(program, arguments);
    const QFileInfo file(program);
    // An absolute program path starts in its own folder; for a bare name the folder is empty, so
    // the program inherits the current working directory.
    const QString folder = file.isAbsolute() ? file.absolutePath() : QString();
    return QProcess::startDetached(program, arguments, folder);
}

void setStarter(Starter s)
{
    starter() = std::move(s);
}

bool openUrl(const QUrl &url)
{
    if (urlOpener()) return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

QString findOnPath(const QStringList &candidates)
{
    // Candidates are tried in order, so earlier names win; e.g. with only gedit and kate
    // installed, the text-editor list yields gedit.
    for (const QString &name : candidates) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found;
    }
    return {};
}

const QStringList &calculatorPrograms()
{
    // Listed in order of preference for findOnPath.
    static const QStringList programs = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                         QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
                                         QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
    return programs;
}

const QStringList &textEditorPrograms()
{
    static const QStringList programs = {QStringLiteral("gnome-text-editor"),
                                         QStringLiteral("gedit"),
                                         QStringLiteral("kate"),
                                         QStringLiteral("kwrite"),
                                         QStringLiteral("mousepad"),
                                         QStringLiteral("xed"),
                                         QStringLiteral("pluma"),
                                         QStringLiteral("featherpad"),
                                         QStringLiteral("leafpad"),
                                         QStringLiteral("xedit")};
    return programs;
}

} // namespace external_programs
