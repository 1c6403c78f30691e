#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace corvidel {
class MessageBox;
}

// Handing addresses to the desktop's browser and mail program. Everything goes to the
// desktop as one URL, never through a shell.
namespace corvidel::modGeneral {

// The URL an address or file path opens as: a path (absolute, or an existing file relative
// to the current folder) as a file URL, text with a scheme as it is, a bare host name as
// http.
QUrl browserUrl(const QString &address);

// The program that opens web addresses when no URL handler of the process takes them: the
// user's $DEFAULT_BROWSER or $BROWSER, else xdg-open; empty when there is none.
QString findBrowser();

// Opens the address in the default browser. When that fails: "Could not find Browser" when
// no browser can be found, else "Could not find " and the address; both with the
// exclamation icon and the caption "Corvidel". `owner` is the asking window.
void LaunchBrowser(MessageBox &box, QWidget *owner, const QString &address);

// The manual Help opens: the site's own page in the data folder ("Corvidel.htm") when there
// is one, else the manual installed with the program (share/doc/corvidel/corvidel.html beside
// the program's share/corvidel folder, or doc/corvidel.html in a build's program folder).
// Of the installed manual, the translation beside it (corvidel.de.html) of the first of the
// session's languages that has one, as the windows' catalogue is chosen; English ends the
// search. Empty when none is there.
QString manualPage(const QString &dataPath, const QString &appPath,
                   const QStringList &languages = QLocale::system().uiLanguages());

// The URL a link of a received message opens: http, https or ftp with a host, or mailto with
// an address; a bare host name ("www.example.org") as http, as LaunchBrowser takes it. Any
// other address (a path, a file: URL, any other scheme) is never opened: the URL is empty.
QUrl messageLinkUrl(const QString &text);

// Opens a link double-clicked in a received message, as LaunchBrowser does, when
// messageLinkUrl takes it; anything else is refused with a box (exclamation, caption
// "Corvidel") and never reaches the desktop.
void LaunchMessageLink(MessageBox &box, QWidget *owner, const QString &text);

// The mail link: "mailto:" put in front unless the address starts with it in any letter
// case, then "?Subject=" and the subject when there is one, then "?" (no subject) or "&"
// and "Body=" and the body when there is one. Subject and body are percent-encoded as UTF-8.
QString mailtoText(const QString &address, const QString &subject, const QString &body);

// Opens a new mail in the default mail program; a failure is only logged. Always true.
bool OpenEmail(const QString &address, const QString &subject, const QString &body);

} // namespace corvidel::modGeneral
