#include "Browser.h"

#include "platform/ErrorReport.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace corvidel::modGeneral {

QUrl browserUrl(const QString &address)
{
    return QUrl::fromUserInput(address, QDir::currentPath());
}

QString findBrowser()
{
    // The order in which Qt's desktop services look for one on X11.
    for (const char *var : {"DEFAULT_BROWSER", "BROWSER"}) {
        const QString set = qEnvironmentVariable(var);
        if (!set.isEmpty())
            return set;
    }
    for (const char *program : {"xdg-open", "x-www-browser", "firefox", "chromium", "google-chrome"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(program));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

namespace {

void openInBrowser(MessageBox &box, const QUrl &url, const QString &address)
{
    if (url.isValid() && QDesktopServices::openUrl(url))
        return;
    // Looked for only now: a URL handler of the process or a portal may open what no
    // browser on the path would.
    const QString text =
        findBrowser().isEmpty()
            ? QCoreApplication::translate("corvidel::modGeneral", "Could not find Browser")
            : QCoreApplication::translate("corvidel::modGeneral", "Could not find %1").arg(address);
    box.standardBox(text, QStringLiteral("Corvidel"), MessageBox::Icon::Exclamation);
}

} // namespace

void LaunchBrowser(MessageBox &box, QWidget *owner, const QString &address)
{
    // The desktop places the browser's window itself.
    Q_UNUSED(owner);
    openInBrowser(box, browserUrl(address), address);
}

QString manualPage(const QString &dataPath, const QString &appPath, const QStringList &languages)
{
    const QString site = QDir(dataPath).filePath(QStringLiteral("Corvidel.htm"));
    if (QFileInfo(site).isFile())
        return QDir::cleanPath(site);
    const QDir app(appPath);
    static const QRegularExpression code(QStringLiteral("^[a-z]{2,3}$"));
    for (const QString &folder : {QStringLiteral("../doc/corvidel"), QStringLiteral("doc")}) {
        const QDir dir(app.absoluteFilePath(folder));
        const QString english = dir.filePath(QStringLiteral("corvidel.html"));
        if (!QFileInfo(english).isFile())
            continue;
        for (const QString &language : languages) {
            // "de-AT", "de_DE" and "de" all read the German manual.
            const QString lang = language.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
            if (lang == QLatin1String("en"))
                break;
            if (!code.match(lang).hasMatch())
                continue;
            const QString page = dir.filePath(QStringLiteral("corvidel.%1.html").arg(lang));
            if (QFileInfo(page).isFile())
                return QDir::cleanPath(page);
        }
        return QDir::cleanPath(english);
    }
    return {};
}

QUrl messageLinkUrl(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    // A span over several lines, or with control characters in it, is no address.
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator)
            return {};
    }
    // Paths are files of this machine, whatever the guess below would make of them.
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('~'), QLatin1Char('.'), QLatin1Char('\\')}) {
        if (address.startsWith(c))
            return {};
    }
    // No working folder: a name is never looked up as a file of the current folder.
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        return {};
    // QUrl keeps schemes in lower case, however they were written.
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? QUrl() : url;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("ftp")) &&
        !url.host().isEmpty())
        return url;
    return {};
}

void LaunchMessageLink(MessageBox &box, QWidget *owner, const QString &text)
{
    Q_UNUSED(owner);
    const QUrl url = messageLinkUrl(text);
    if (url.isEmpty()) {
        qCWarning(lcCorvidel) << "link of a message refused:" << text;
        box.standardBox(QCoreApplication::translate("corvidel::modGeneral",
                                                    "Only web and mail links of a message can be opened:") +
                            QLatin1Char('\r') + text,

                        QStringLiteral("Corvidel"), MessageBox::Icon::Exclamation);
        return;
    }
    openInBrowser(box, url, text);
}

QString mailtoText(const QString &address, const QString &subject, const QString &body)
{
    const auto encoded = [](const QString &text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    QString link = address;
    if (address.left(7).toLower() != QLatin1String("mailto:"))
        link.prepend(QStringLiteral("mailto:"));
    if (!subject.isEmpty())
        link += QStringLiteral("?Subject=") + encoded(subject);
    if (!body.isEmpty())
        link += (subject.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QStringLiteral("Body=") +
                encoded(body);
    return link;
}

bool OpenEmail(const QString &address, const QString &subject, const QString &body)
{
    const QString link = mailtoText(address, subject, body);
    if (!QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode)))
        qCWarning(lcCorvidel) << "no mail program opened" << link;
    return true;
}

} // namespace corvidel::modGeneral
