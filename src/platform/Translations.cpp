#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace corvidel {

QString installTranslations(QCoreApplication &app, const QString &appPath)
{
    const QLocale locale = QLocale::system();
    QString loaded;
    auto *own = new QTranslator(&app);
    if (own->load(locale, QStringLiteral("corvidel"), QStringLiteral("_"),
                  appPath + QStringLiteral("translations"))) {
        QCoreApplication::installTranslator(own);
        loaded = own->filePath();
    } else {
        delete own;
    }
    // Qt's own texts: the standard buttons, the command-line help's frame, the file dialogs.
    auto *qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return loaded;
}

} // namespace corvidel
