/*
 * Checks that under a German locale the program's visible text comes out in German: the main
 * window's buttons, tooltips and group titles, its own message boxes, the error report texts, the
 * Yes/No questions, and the message and help of both programs when run as separate processes. The
 * suite's setup checks once that the system locale is German and installs the translations from
 * the build's binary folder. It keeps the path of the file that was loaded in a static string,
 * which the first test checks. Every test in the suite relies on that setup having run first.
 */
#include "StationWindow.h"
#include "TestSupport.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QGroupBox>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace corvidel;

namespace {

// The binary folder is fixed at build time. Both the translations and the two programs started
// below are found under it.
const QString kBin = QStringLiteral(CORVIDEL_BIN_DIR);

// The test runs with LANG=de_DE.UTF-8 in its environment, as a German session would.
class GermanSession : public ::testing::Test
{
protected:
    // If the locale is not German, the ASSERT returns before the install and leaves loaded empty,
    // so the path check in the first test fails as well.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(QLocale::system().name().startsWith(QLatin1String("de")))
            << QLocale::system().name().toStdString();
        // The trailing slash is added here, so installTranslations gets a folder prefix and not a
        // bare folder name.
        loaded = installTranslations(*QCoreApplication::instance(), kBin + QLatin1Char('/'));
    }
    // This is static so that the one value set in SetUpTestSuite is seen by every test of the
    // suite. It is defined just below the class.
    static QString loaded;
};
QString GermanSession::loaded;

TEST_F(GermanSession, TheMainWindowAndItsBoxesSpeakGerman)
{
    // Checks the path, not just that something loaded, so the German catalog under the
    // translations subfolder must be the one picked.
    EXPECT_TRUE(loaded.endsWith(QLatin1String("/translations/corvidel_de.qm"))) << loaded.toStdString();
    test::StationFolder folder;
    folder.addProfile(QStringLiteral("anna"), QStringLiteral("a"));
    // Starts a station for the profile just added. Its widgets are only inspected once its exit
    // code shows a clean start.
    test::StartedStation station(folder, QStringLiteral("anna"));
    ASSERT_EQ(station.exitCode, 0);

    // The buttons are found by object name, so renaming cmdSend or cmdNew in the window breaks
    // this lookup before any text is compared.
    const auto *send = station.window.findChild<QToolButton *>(QStringLiteral("cmdSend"));
    const auto *create = station.window.findChild<QToolButton *>(QStringLiteral("cmdNew"));
    ASSERT_TRUE(send && create);
    EXPECT_EQ(send->text(), QStringLiteral("Senden"));
    // The leading and trailing blanks are part of the translated tooltip and must be kept in the
    // catalog.
    EXPECT_EQ(create->toolTip(), QStringLiteral(" Neue Nachricht erstellen "));
    EXPECT_EQ(station.window.fraOutMsg->title(), QStringLiteral("Ausgehende Nachricht"));

    // A box of the program's own, with its button, and a text built with an argument.
    station.window.cmdSend_Click();
    // With no outgoing text, the send click shows exactly one of the program's own boxes. Its
    // button caption stays "&OK" in German.
    ASSERT_EQ(station.box.shown().size(), 1u);
    EXPECT_EQ(station.box.shown()[0].text, QStringLiteral("Es gibt keinen Nachrichtentext zum Senden..."));
    EXPECT_EQ(station.box.shown()[0].buttons[0], QStringLiteral("&OK"));
    // Both the word before the number and the description are translated. The number keeps the
    // same padded form it has in English.
    EXPECT_EQ(
        errorReportText(QStringLiteral("frmCorvidel PurgeMsgFiles"), 53, QStringLiteral("File not found")),
        QStringLiteral("frmCorvidel PurgeMsgFiles Fehler #  53\rDatei nicht gefunden"));
    // A description with a detail: the words translated, the detail (a path) as it was.
    EXPECT_EQ(errorReportText(QStringLiteral("x"), 70, QStringLiteral("Permission denied: /srv/a (b)")),
              QStringLiteral("x Fehler #  70\rZugriff verweigert: /srv/a (b)"));
    // The descriptive words are translated even when a detail follows them in parentheses, and the
    // path inside is left as given.
    EXPECT_EQ(errorReportText(QStringLiteral("x"), 57, QStringLiteral("Device I/O error (/srv/a)")),
              QStringLiteral("x Fehler #  57\rEin-/Ausgabefehler des Geräts (/srv/a)"));
}

// Each row pairs a translation context with its English source text. The context must match the
// class the text is translated in, or the lookup misses.
TEST_F(GermanSession, EveryQuestionOfTheProgramsBoxesAsksWithAQuestionMark)
{
    // The Yes/No questions of the program's own boxes, in English and in German.
    const char *const questions[][2] = {
        {"corvidel::EditorCommands", "Print outgoing message?"},
        {"corvidel::EditorCommands", "Print incoming message?"},
        {"corvidel::console", "Perform the function?"},
        {"corvidel::console", "Add this user profile?"},
        {"corvidel::console", "Update this user profile?"},
        {"corvidel::console", "Delete this user profile?"},
        {"corvidel::console", "Update global groups?"},
        {"corvidel::console", "Update global system configuration?"},
        {"corvidel::frmCorvidelOpenFile", "Delete this file?"},
        {"corvidel::frmCorvidelSaveFile", "Replace this file?"},
        {"corvidel::frmCorvidelSchedule", "Add this scheduled message?"},
        {"corvidel::frmCorvidelSchedule", "Update this scheduled message?"},
        {"corvidel::frmCorvidelSchedule", "Delete this scheduled message?"},
        {"corvidel::frmCorvidelSchedule", "Delete these scheduled messages?"},
    };
    for (const auto &q : questions) {
        SCOPED_TRACE(q[1]);
        // When no entry exists for this context, QCoreApplication::translate hands back the source
        // text unchanged. The EXPECT_NE below catches exactly that case.
        const QString german = QCoreApplication::translate(q[0], q[1]);
        EXPECT_NE(german, QString::fromLatin1(q[1])) << "not translated in this context";
        // A translated question must still end with a question mark, so none of these boxes turns
        // into a statement.
        EXPECT_TRUE(german.endsWith(u'?')) << german.toStdString();
    }
}

TEST_F(GermanSession, TheProgramSpeaksGermanOnItsOwn)
{
    // No Corvidel.ini anywhere: the program ends with its message, shown on standard error
    // where no display could show a box.
    QTemporaryDir dir;
    // Runs the real program with no arguments. Per the comment above, no Corvidel.ini is found, so
    // it must end with exit code 2.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The runtime folder is pointed at a fresh, empty folder of this test.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    p.setProcessEnvironment(env);
    p.start(kBin + QStringLiteral("/corvidel"), {});
    // Waits up to 30 seconds. A timeout returns false and stops the test here.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    // The message is read from standard error and decoded as UTF-8, so the German umlauts compare
    // correctly.
    const QString shown = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(
        shown.contains(QStringLiteral("Die lokale Datei Corvidel.ini fehlt.  Das Programm wird beendet.")))
        << shown.toStdString();

    // The help: the program's own options and Qt's frame around them.
    for (const QString &program : {QStringLiteral("corvidel"), QStringLiteral("corvidel-scheduler")}) {
        // The same QProcess is reused for each program. Each --help run starts only after the
        // previous one has finished.
        p.start(kBin + QLatin1Char('/') + program, {QStringLiteral("--help")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(help.contains(QStringLiteral("Diese lokale Corvidel.ini verwenden")))
            << help.toStdString();
        // "Optionen:" belongs to the help's frame, not to the program's own options, so it checks
        // the frame's translation separately.
        EXPECT_TRUE(help.contains(QStringLiteral("Optionen:"))) << help.toStdString();
    }
}

} // namespace
