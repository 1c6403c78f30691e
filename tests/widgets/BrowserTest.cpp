/*
 * Tests modGeneral's mail, browser and message-link launching and its manual page lookup without a
 * real desktop. UrlCatcher registers itself with QDesktopServices as the handler of chosen
 * schemes, so any URL the code opens lands in its opened list instead of a program. EnvGuard
 * changes PATH and browser variables for one test and restores them. Each launch test checks both
 * what the catcher got and what ScriptedMessageBox recorded as shown. The manual page tests build
 * data and install folder trees in temporary directories and check which page manualPage returns.
 */
#include "widgets/Browser.h"

#include "platform/ScriptedMessageBox.h"

#include "TestSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace corvidel;

namespace {

// Takes what the desktop would open for the given schemes, through Qt's own URL handler
// mechanism, for as long as it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler's method by name, so open must be a slot; that is why the class has
    // Q_OBJECT and the file includes BrowserTest.moc.
    explicit UrlCatcher(const QStringList &schemes) : m_schemes(schemes)
    {
        for (const QString &s : m_schemes)
            QDesktopServices::setUrlHandler(s, this, "open");
    }
    // Unsets each scheme outright rather than restoring an earlier handler, so two catchers of one
    // scheme must not overlap in time.
    ~UrlCatcher() override
    {
        for (const QString &s : m_schemes)
            QDesktopServices::unsetUrlHandler(s);
    }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }

private:
    QStringList m_schemes;
};

// Sets environment variables (empty = unset) and puts them back afterwards.
class EnvGuard
{
public:
    void set(const char *name, const QByteArray &value)
    {
        // Keeps whether the variable was set at all as well as its value, so an unset variable is
        // unset again rather than left as an empty one.
        m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvGuard()
    {
        // Restores in reverse order. If one name was set twice, the value saved first, the real
        // original, is put back last and wins.
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved
    {
        // Stores the pointer only, so the name must outlive the guard; the tests pass string
        // literals.
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

struct MailRow
{
    const char *address;
    const char *subject;
    const char *body;
    const char *link;
};

class OpenEmailTest : public testing::TestWithParam<MailRow>
{
};

// For each row, the text mailtoText builds is compared with the expected link, and OpenEmail must
// hand exactly one mailto URL to the desktop.
TEST_P(OpenEmailTest, OpensOneEncodedMailLink)
{
    const MailRow row = GetParam();
    const QString subject = QString::fromUtf8(row.subject);
    const QString body = QString::fromUtf8(row.body);
    UrlCatcher mail({QStringLiteral("mailto")});

    EXPECT_EQ(modGeneral::mailtoText(QString::fromUtf8(row.address), subject, body),
              QString::fromUtf8(row.link));
    EXPECT_TRUE(modGeneral::OpenEmail(QString::fromUtf8(row.address), subject, body));

    ASSERT_EQ(mail.opened.size(), 1);
    const QUrl url = mail.opened.first();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    // What a mail program reads back is exactly what was given, whatever it holds.
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded), subject);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded), body);
    // Empty fields add no query item. The row with only "Body text" gives 1 item, and the first
    // row gives none.
    EXPECT_EQ(query.queryItems().size(), int(!subject.isEmpty()) + int(!body.isEmpty()));
}

// The expected links percent-encode every delimiter of the subject and body, such as & as %26 and
// = as %3D. In the last row, "&Body=x" inside the body stays part of the Body value.
INSTANTIATE_TEST_SUITE_P(
    Links, OpenEmailTest,
    testing::Values(MailRow{"support@corvidel.example.org", "", "", "mailto:support@corvidel.example.org"},
                    // The prefix in any letter case is not doubled; anything else gets one.
                    MailRow{"MailTo:a@example.org", "Hi", "", "MailTo:a@example.org?Subject=Hi"},
                    MailRow{"MAILTO:a@example.org", "", "Body text", "MAILTO:a@example.org?Body=Body%20text"},
                    MailRow{"mailtoa@example.org", "", "", "mailto:mailtoa@example.org"},
                    MailRow{"a@example.org", "Corvidel Support, Version: 2.4.21", "",
                            "mailto:a@example.org?Subject=Corvidel%20Support%2C%20Version%3A%202.4.21"},
                    // Delimiters, line breaks and non-ASCII text stay inside their own field.
                    MailRow{"mailto:a@example.org", "Q&A? 100% = 1+1", "line 1\r\nline 2 \xc3\xbc&Body=x",
                            "mailto:a@example.org?Subject=Q%26A%3F%20100%25%20%3D%201%2B1"
                            "&Body=line%201%0D%0Aline%202%20%C3%BC%26Body%3Dx"}));

// No catcher is registered here, so the URL goes to whatever the desktop has; OpenEmail is still
// expected to report true.
TEST(OpenEmail, IsTrueWhenNoMailProgramOpensIt)
{
    EXPECT_TRUE(modGeneral::OpenEmail(QStringLiteral("nobody@example.org"), QStringLiteral("s"), QString()));
}

class LaunchBrowserTest : public testing::Test
{
protected:
    ScriptedMessageBox box;
    // Catches web and file URLs, so LaunchBrowser's result can be read back without starting a
    // browser.
    UrlCatcher web{{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")}};
};

TEST_F(LaunchBrowserTest, OpensAddressesAsOneUrl)
{
    const struct
    {
        const char *address;
        const char *url;
    } rows[] = {
        {"https://corvidel.example.org/help page.htm?a=1&b=2",
         "https://corvidel.example.org/help%20page.htm?a=1&b=2"},
        {"www.corvidel.example.org", "http://www.corvidel.example.org"},
        {"http://example.org/a;rm -rf $HOME", "http://example.org/a;rm%20-rf%20$HOME"},
    };
    for (const auto &row : rows) {
        web.opened.clear();
        modGeneral::LaunchBrowser(box, nullptr, QString::fromUtf8(row.address));
        ASSERT_EQ(web.opened.size(), 1) << row.address;
        // Compared in the fully encoded form, so %20 and a raw space count as different.
        EXPECT_EQ(web.opened.first().toString(QUrl::FullyEncoded), QString::fromUtf8(row.url)) << row.address;
    }
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(LaunchBrowserTest, OpensPathsAsFileUrls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("Corvidel help.htm"));
    test::writeAll(page, "<html></html>");

    // An absolute path and a bare name resolved against the current folder must both open as the
    // same file URL.
    modGeneral::LaunchBrowser(box, nullptr, page);
    // A file of the current folder by its bare name.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    modGeneral::LaunchBrowser(box, nullptr, QStringLiteral("Corvidel help.htm"));
    QDir::setCurrent(before);

    ASSERT_EQ(web.opened.size(), 2);
    EXPECT_EQ(web.opened.at(0), QUrl::fromLocalFile(page));
    EXPECT_EQ(web.opened.at(1), QUrl::fromLocalFile(page));
    EXPECT_TRUE(box.shown().isEmpty());
    // Nothing is left behind in the folders the program writes to.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Corvidel help.htm")});
}

// With PATH pointed at an empty folder, both browser variables unset and the fixture's https
// handler removed, nothing can open the address. The one message box shown is the only result.
TEST_F(LaunchBrowserTest, NoBrowserAnywhere)
{
    QTemporaryDir emptyPath;
    ASSERT_TRUE(emptyPath.isValid());
    EnvGuard env;
    env.set("PATH", QFile::encodeName(emptyPath.path()));
    env.set("BROWSER", {});
    env.set("DEFAULT_BROWSER", {});
    // Nothing in the process takes it either.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    modGeneral::LaunchBrowser(box, nullptr, QStringLiteral("https://corvidel.example.org"));

    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown().first().text, QStringLiteral("Could not find Browser"));
    EXPECT_EQ(box.shown().first().caption, QStringLiteral("Corvidel"));
    EXPECT_EQ(box.shown().first().icon, MessageBox::Icon::Exclamation);
}

// BROWSER names a program, but the address uses a scheme nobody handles. The message then names
// the address and not the browser.
TEST_F(LaunchBrowserTest, BrowserThatCannotOpenTheAddress)
{
    EnvGuard env;
    env.set("BROWSER", "sensible-browser");
    // A scheme that no handler of the process and no desktop service takes.
    const QString address = QStringLiteral("corvidel-none:nothing here");

    modGeneral::LaunchBrowser(box, nullptr, address);

    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown().first().text, QStringLiteral("Could not find ") + address);
    EXPECT_EQ(box.shown().first().caption, QStringLiteral("Corvidel"));
    EXPECT_EQ(box.shown().first().icon, MessageBox::Icon::Exclamation);
    EXPECT_TRUE(web.opened.isEmpty());
}

TEST(LaunchMessageLink, OnlyWebAndMailLinksOfAMessageAreOpened)
{
    // Every scheme a link could name has a catcher, so anything handed to the desktop shows.
    UrlCatcher desktop({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                        QStringLiteral("mailto"), QStringLiteral("file"), QStringLiteral("smb"),
                        QStringLiteral("javascript"), QStringLiteral("data"), QStringLiteral("sftp"),
                        QStringLiteral("c")});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::writeAll(dir.filePath(QStringLiteral("page.htm")), "<html></html>");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    const struct
    {
        const char *text;
        const char *opened; // null: refused
    } rows[] = {
        {"https://intra.example/x?a=1", "https://intra.example/x?a=1"},
        {"HTTP://Intra.Example/A", "http://intra.example/A"},
        {" www.example.org ", "http://www.example.org"},
        {"ftp.example.org/pub", "ftp://ftp.example.org/pub"},
        {"ftp://files.example.org/a.txt", "ftp://files.example.org/a.txt"},
        {"mailto:help@example.org", "mailto:help@example.org"},
        {"MailTo:help@example.org", "mailto:help@example.org"},
        {"file:///etc/passwd", nullptr},
        {"FILE:/etc/passwd", nullptr},
        {"/etc/passwd", nullptr},
        {"~/.bashrc", nullptr},
        {"./page.htm", nullptr},
        {"page.htm", "http://page.htm"}, // never the file of the current folder
        {"\\\\server\\share", nullptr},
        {"C:\\Windows\\notepad.exe", nullptr},
        {"smb://server/share", nullptr},
        {"sftp://server/etc", nullptr},
        {"javascript:alert(1)", nullptr},
        {"data:text/html,hi", nullptr},
        {"http:/etc/passwd", nullptr},
        {"mailto:", nullptr},
        {"https://a.example/\u2029file:///etc", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        desktop.opened.clear();
        ScriptedMessageBox box;
        const QString text = QString::fromUtf8(row.text);
        modGeneral::LaunchMessageLink(box, nullptr, text);
        if (row.opened) {
            ASSERT_EQ(desktop.opened.size(), 1);
            EXPECT_EQ(desktop.opened.first().toString(), QString::fromUtf8(row.opened));
            EXPECT_TRUE(box.shown().isEmpty());
        } else {
            // gtest builds the streamed message only when the check fails, so first() runs only
            // when the list is not empty.
            EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.first().toString().toStdString();
            ASSERT_EQ(box.shown().size(), 1);
            EXPECT_EQ(box.shown().first().text,
                      QStringLiteral("Only web and mail links of a message can be opened:\r") + text);
            EXPECT_EQ(box.shown().first().caption, QStringLiteral("Corvidel"));
            EXPECT_EQ(box.shown().first().icon, MessageBox::Icon::Exclamation);
        }
    }
    QDir::setCurrent(before);
}

} // namespace

#include "BrowserTest.moc"

namespace {

// Help opens the site's page when the data folder has one, else the installed manual; never a
// page that is not there.
TEST(ManualPage, TheSitesPageThenTheInstalledManualThenNothing)
{
    // Two layouts of the manual are shown. From usr/share/corvidel/ the page is at
    // ../doc/corvidel/corvidel.html, and from build/bin/ it is at doc/corvidel.html. Before either
    // exists the result is empty.
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("share-data"));
    const QString installedApp = root.filePath(QStringLiteral("usr/share/corvidel/"));
    const QString installedManual = root.filePath(QStringLiteral("usr/share/doc/corvidel/corvidel.html"));
    const QString buildApp = root.filePath(QStringLiteral("build/bin/"));
    const QString buildManual = root.filePath(QStringLiteral("build/bin/doc/corvidel.html"));
    for (const QString &folder :
         {data, installedApp, QFileInfo(installedManual).path(), QFileInfo(buildManual).path()})
        QDir().mkpath(folder);
    EXPECT_EQ(modGeneral::manualPage(data, installedApp), QString());
    test::writeAll(installedManual, "<html></html>");
    test::writeAll(buildManual, "<html></html>");
    EXPECT_EQ(modGeneral::manualPage(data, installedApp), installedManual);
    EXPECT_EQ(modGeneral::manualPage(data, buildApp), buildManual);
    // A folder of that name is no page.
    QDir().mkpath(data + QStringLiteral("/Corvidel.htm"));
    EXPECT_EQ(modGeneral::manualPage(data, installedApp), installedManual);
    QDir(data).rmdir(QStringLiteral("Corvidel.htm"));
    test::writeAll(data + QStringLiteral("/Corvidel.htm"), "<html>site</html>");
    EXPECT_EQ(modGeneral::manualPage(data, installedApp), data + QStringLiteral("/Corvidel.htm"));
}

// The manual of the first of the session's languages that has one, English when none has; the
// site's page before either.
TEST(ManualPage, TheSessionsLanguageWhenItHasAManualAndTheSitesPageFirst)
{
    // The first language with a manual wins, as in en-GB before de-DE giving English. de_AT
    // matches German like de-DE, a name such as ../../x is passed over, and with no German file
    // German sessions fall back to English.
    const struct
    {
        const char *name;
        QStringList languages;
        bool german;
        bool site;
        const char *opened; // "en", "de" or "site"
    } rows[] = {
        {"German session", {QStringLiteral("de-DE"), QStringLiteral("de")}, true, false, "de"},
        {"Austrian, underscore form", {QStringLiteral("de_AT")}, true, false, "de"},
        {"English session", {QStringLiteral("en-US"), QStringLiteral("en")}, true, false, "en"},
        {"English preferred over German",
         {QStringLiteral("en-GB"), QStringLiteral("de-DE")},
         true,
         false,
         "en"},
        {"French, then German",
         {QStringLiteral("fr-FR"), QStringLiteral("fr"), QStringLiteral("de")},
         true,
         false,
         "de"},
        {"French only", {QStringLiteral("fr-FR")}, true, false, "en"},
        {"no languages", {}, true, false, "en"},
        {"a name that is no language", {QStringLiteral("../../x"), QStringLiteral("de")}, true, false, "de"},
        {"German session, no German manual", {QStringLiteral("de-DE")}, false, false, "en"},
        {"German session, the site's page", {QStringLiteral("de-DE")}, true, true, "site"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("share-data"));
        const QString app = root.filePath(QStringLiteral("usr/share/corvidel/"));
        const QString doc = root.filePath(QStringLiteral("usr/share/doc/corvidel"));
        for (const QString &folder : {data, app, doc})
            QDir().mkpath(folder);
        test::writeAll(doc + QStringLiteral("/corvidel.html"), "<html></html>");
        if (r.german)
            test::writeAll(doc + QStringLiteral("/corvidel.de.html"), "<html lang=de></html>");
        if (r.site)
            test::writeAll(data + QStringLiteral("/Corvidel.htm"), "<html>site</html>");
        // Turns the row's opened word into the path manualPage must return under this row's
        // temporary root.
        const QString expected =
            QLatin1String(r.opened) == QLatin1String("site") ? data + QStringLiteral("/Corvidel.htm")
            : QLatin1String(r.opened) == QLatin1String("de") ? doc + QStringLiteral("/corvidel.de.html")
                                                             : doc + QStringLiteral("/corvidel.html");
        EXPECT_EQ(modGeneral::manualPage(data, app, r.languages), expected);
    }
}

} // namespace
