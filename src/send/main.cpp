#include "send/SendCommand.h"

#include "platform/Translations.h"
#include "platform/modGeneral.h"

#ifdef CORVIDEL_SEND_DOCUMENT
#include "send/rich/MessageDocument.h"
#endif

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QtMessageHandler qtHandler = nullptr;

// The Markdown importer sizes headings through the font database, which a program without a
// display does not load; the RTF gets its sizes of its own, so that complaint is not news.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QFont::")))
        return;
    qtHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    // No window system at all: a notification hook runs with no display and starts quickly.
    qtHandler = qInstallMessageHandler(messageHandler);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvidel-send"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(CORVIDEL_VERSION_MAJOR)
                                                .arg(CORVIDEL_VERSION_MINOR)
                                                .arg(CORVIDEL_VERSION_PATCH));
    const QString appDir = corvidel::send::programDir(QCoreApplication::applicationDirPath());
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
#ifdef CORVIDEL_SEND_DOCUMENT
    std::unique_ptr<corvidel::send::MessageBody> body = corvidel::send::needsDocument(request.source)
                                                            ? corvidel::send::documentBody()
                                                            : corvidel::send::plainBody();
#else
    if (corvidel::send::needsDocument(request.source)) {
        // The helper takes over this process with the same command line and standard input.
        const QString helper = corvidel::send::documentHelper(appDir);
        if (!helper.isEmpty())
            ::execv(QFile::encodeName(helper).constData(), argv);
        err << "corvidel-send: "
            << QCoreApplication::translate(
                   "corvidel::send", "Markdown and RTF files are sent by %1, which cannot be started: %2")
                   .arg(helper.isEmpty() ? QLatin1String(corvidel::send::kDocumentHelper) : helper,
                        QString::fromLocal8Bit(std::strerror(helper.isEmpty() ? ENOENT : errno)))
            << Qt::endl;
        return corvidel::send::Failed;
    }
    std::unique_ptr<corvidel::send::MessageBody> body = corvidel::send::plainBody();
#endif
    QFile input;
    if (request.source == corvidel::send::Source::StandardInput ||
        (request.source == corvidel::send::Source::Markdown && request.file == QLatin1String("-")))
        input.open(stdin, QIODevice::ReadOnly);
    return corvidel::send::run(request, *body, appDir, input, out, err);
}
