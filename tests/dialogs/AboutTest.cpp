/*
 * Tests the about dialog against a shown parent window and a scripted message box that records
 * what would be shown. SetUp builds the dialog only after the parent is exposed, and each test
 * then drives it with QTest clicks and keys. Link clicks are caught by UrlCatcher, which registers
 * itself with QDesktopServices as the handler for one scheme for its lifetime, so opening a link
 * reaches the test instead of the desktop. One test writes a site settings file and builds a
 * second dialog to see the values it takes from there.
 */
#include "dialogs/frmCorvidelAbout.h"

#include "platform/ScriptedMessageBox.h"
#include "settings/Station.h"
#include "widgets/WindowHelpers.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace corvidel;

namespace {

// Takes what the desktop would open for one scheme, through Qt's own URL handlers.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QString &scheme) : m_scheme(scheme)
    {
        // The handler is called through the slot name "open", so the slot's name and signature
        // must stay as they are.
        QDesktopServices::setUrlHandler(m_scheme, this, "open");
    }
    // Unregistering matters: the test that runs without a handler depends on no catcher being left
    // over from an earlier test.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }

private:
    QString m_scheme;
};

class AboutBox : public testing::Test
{
protected:
    void SetUp() override
    {
        main.setWindowTitle(QStringLiteral("Corvidel"));
        main.setGeometry(300, 200, 640, 420);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        about = std::make_unique<frmCorvidelAbout>(station, &main);
    }

    ScriptedMessageBox box;
    // box is declared before station, so it is already constructed when station is built from it.
    Station station{box, Identity{QStringLiteral("ann"), QStringLiteral("pc01")}};
    QWidget main;
    // Declared after main, so it is destroyed first and leaves main's children before main deletes
    // them.
    std::unique_ptr<frmCorvidelAbout> about;
};

TEST_F(AboutBox, ShowsNameVersionAndLinksAsPlainText)
{
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Corvidel"));
    EXPECT_EQ(about->lblProgram->text(), QStringLiteral("Corvidel"));
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 2.4.21"));
    EXPECT_EQ(about->lblWebSite->text(), QStringLiteral("https://corvidel.example.org"));
    EXPECT_EQ(about->lblEmailSupportCaption->text(), QStringLiteral("eMail support:"));
    EXPECT_EQ(about->lblEmail->text(), QStringLiteral("support@corvidel.example.org"));
    EXPECT_EQ(about->cmdOK->text(), QStringLiteral("&OK"));
    // Each label must be plain text, so values taken from settings appear as written.
    for (const QLabel *label : {about->lblProgram, about->lblVersion, about->lblWebSite,
                                about->lblEmailSupportCaption, about->lblEmail})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

TEST_F(AboutBox, CentredOverTheMainWindowWithOkFocused)
{
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));

    const QPoint mainCentre = modGeneral::outerGeometry(&main).center();
    const QPoint aboutCentre = modGeneral::outerGeometry(about.get()).center();
    // Allows rounding: centres off by 1,1 (distance 2) pass, while centres off by 2,1 fail.
    EXPECT_LE((mainCentre - aboutCentre).manhattanLength(), 2)
        << "main window centre " << mainCentre.x() << "," << mainCentre.y() << ", about box centre "
        << aboutCentre.x() << "," << aboutCentre.y();
    EXPECT_EQ(about->focusWidget(), about->cmdOK);
}

TEST_F(AboutBox, EscActsAsOk)
{
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));

    QTest::keyClick(about.get(), Qt::Key_Escape);

    EXPECT_FALSE(about->isVisible());
    // Escape closes with Accepted rather than Rejected, the same result as the OK button.
    EXPECT_EQ(about->result(), QDialog::Accepted);
}

TEST_F(AboutBox, OkCloses)
{
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));

    QTest::mouseClick(about->cmdOK, Qt::LeftButton);

    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->result(), QDialog::Accepted);
}

TEST_F(AboutBox, SupportLinkOpensAMailNamingTheVersion)
{
    UrlCatcher mail(QStringLiteral("mailto"));
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));

    QTest::mouseClick(about->lblEmail, Qt::LeftButton);

    ASSERT_EQ(mail.opened.size(), 1);
    const QUrl url = mail.opened.first();
    EXPECT_EQ(url.path(), QStringLiteral("support@corvidel.example.org"));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded),
              QStringLiteral("Corvidel Support, Version: 2.4.21"));
    EXPECT_FALSE(QUrlQuery(url).hasQueryItem(QStringLiteral("Body")));
    EXPECT_TRUE(about->isVisible());
}

TEST_F(AboutBox, WebSiteLinkOpensTheBrowser)
{
    UrlCatcher web(QStringLiteral("https"));
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));

    QTest::mouseClick(about->lblWebSite, Qt::LeftButton);

    ASSERT_EQ(web.opened.size(), 1);
    EXPECT_EQ(web.opened.first(), QUrl(QStringLiteral("https://corvidel.example.org")));
    // A link that opens shows no message box.
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(AboutBox, ASiteNamesItsOwnHelpDeskInTheSharedSettings)
{
    QTemporaryDir data;
    station.gsDataPath = data.path();
    QFile ini(data.filePath(QStringLiteral("CorvidelSys.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // CRLF line ends, with blanks around the e-mail value that the label must drop.
    ini.write("[Support]\r\nWeb=https://helpdesk.example.net/corvidel\r\nEMail= it@example.net \r\n");
    ini.close();
    // The file's bytes before any dialog reads it, to compare with after the clicks.
    const QByteArray before = [&] {
        ini.open(QIODevice::ReadOnly);
        return ini.readAll();
    }();
    ini.close();

    // Built after gsDataPath points at the folder, because the fixture's dialog was made with the
    // earlier path.
    frmCorvidelAbout site(station, &main);
    EXPECT_EQ(site.lblWebSite->text(), QStringLiteral("https://helpdesk.example.net/corvidel"));
    EXPECT_EQ(site.lblEmail->text(), QStringLiteral("it@example.net"));

    UrlCatcher web(QStringLiteral("https"));
    UrlCatcher mail(QStringLiteral("mailto"));
    site.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&site));
    QTest::mouseClick(site.lblWebSite, Qt::LeftButton);
    QTest::mouseClick(site.lblEmail, Qt::LeftButton);
    ASSERT_EQ(web.opened.size(), 1);
    EXPECT_EQ(web.opened.first(), QUrl(QStringLiteral("https://helpdesk.example.net/corvidel")));
    ASSERT_EQ(mail.opened.size(), 1);
    EXPECT_EQ(mail.opened.first().path(), QStringLiteral("it@example.net"));

    // Reading them writes nothing back into the shared file.
    ini.open(QIODevice::ReadOnly);
    EXPECT_EQ(ini.readAll(), before);
}

TEST_F(AboutBox, WebSiteThatCannotBeOpenedIsReported)
{
    // No handler: the offscreen desktop opens nothing.
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));

    QTest::mouseClick(about->lblWebSite, Qt::LeftButton);

    // The failed open shows exactly one message, with the program's name as its caption.
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_TRUE(box.shown().first().text.startsWith(QStringLiteral("Could not find ")));
    EXPECT_EQ(box.shown().first().caption, QStringLiteral("Corvidel"));
}

} // namespace

#include "AboutTest.moc"
