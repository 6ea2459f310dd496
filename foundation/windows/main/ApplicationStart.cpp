/*
 * Makes Chinese (China) the default locale and installs Qt's own qtbase translation for it, and
 * sets the application name used as the program title.
 */
#include "foundation/windows/main/ApplicationStart.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator *installChineseQtTexts()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // The default locale is set even when the translation below cannot be loaded.
    QLocale::setDefault(chinese);
    // Parented to the application so it lives as long as the program; on any failure it is deleted
    // here.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void setProgramTitle(const QString &title)
{
    QCoreApplication::setApplicationName(title);
}
