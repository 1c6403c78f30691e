#include "send/SendCommand.h"

#include "platform/Translations.h"
#include "platform/modGeneral.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // The text document needs Qt Gui, never a display: a notification hook runs without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvidel-send"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(CORVIDEL_VERSION_MAJOR)
                                                .arg(CORVIDEL_VERSION_MINOR)
                                                .arg(CORVIDEL_VERSION_PATCH));
    const QString appDir = QCoreApplication::applicationDirPath();
    corvidel::installTranslations(app, corvidel::modGeneral::GetAppPath(appDir));

    QTextStream out(stdout);
    QTextStream err(stderr);
    corvidel::send::Request request;
    QString error;
    QString shown;
    if (!corvidel::send::parseArguments(QCoreApplication::arguments(), request, error, shown)) {
        err << "corvidel-send: " << error << Qt::endl;
        return corvidel::send::BadArguments;
    }
    if (!shown.isEmpty()) {
        out << shown;
        return corvidel::send::Sent;
    }
    QFile input;
    if (request.source == corvidel::send::Source::StandardInput ||
        (request.source == corvidel::send::Source::Markdown && request.file == QLatin1String("-")))
        input.open(stdin, QIODevice::ReadOnly);
    return corvidel::send::run(request, appDir, input, out, err);
}
