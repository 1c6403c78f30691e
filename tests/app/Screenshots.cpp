// Pictures of the station for the README: an administrator station with a received message,
// the send dialog over it, and the console's profile page. Run by scripts/screenshots under Xvfb, so that the
// pictures are the windows as they are built today, in the session's language (LANG=de_DE.UTF-8 for the
// German windows).
//   corvidel-screenshots FOLDER
#include "StationWindow.h"
#include "TestSupport.h"

#include "admin/frmCorvidelSystem.h"

#include "directory/GrpFile.h"
#include "directory/UsrFile.h"
#include "platform/Translations.h"
#include "protocol/Endpoint.h"
#include "recipients/frmCorvidelSndMsg.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QTabWidget>
#include <QTextEdit>

#include <cstdio>

using namespace corvidel;
using namespace corvidel::test;

namespace {

// Pending events are processed first so layout and paints are applied before the grab. A write
// failure is reported on stderr and becomes exit code 1 in main.
bool save(QWidget *window, const QString &path)
{
    QApplication::processEvents();
    if (!window->grab().save(path, "PNG")) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("Wrote %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvidel-screenshots FOLDER\n");
        // Exit code 2 marks wrong usage; 1 marks a failed step.
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Missing parent folders are created too. If this fails, it shows up later as a failed save.
    QDir().mkpath(out);
    // Installed before any window is built, so every widget is made in the session's language.
    installTranslations(app, QStringLiteral(CORVIDEL_BIN_DIR "/"));

    StationFolder folder;
    const QString login = QStringLiteral("dana");
    folder.addProfile(login, QStringLiteral("a"), QStringLiteral("n"),
                      QStringLiteral("xxx") + QString(29, 'o'));
    const struct
    {
        const char *login, *desc, *groups;
    } users[] = {{"alice", "Alice Moreau (Sales)", "xx"},
                 {"bruno", "Bruno Salas (Sales)", "xx"},
                 {"chen", "Chen Wei (Support)", "xox"}};
    // Pre-increment places the three users at records 2, 3 and 4. This loop never writes record 1.
    int recNo = 1;
    for (const auto &u : users) {
        UsrRec rec = UsrRec::freeRecord(++recNo);
        rec.Login = QString::fromLatin1(u.login);
        rec.Desc = QString::fromLatin1(u.desc);
        rec.SndList = QStringLiteral("y");
        rec.Mode = QStringLiteral("c");
        rec.setGroups(QString::fromLatin1(u.groups));
        usrRecWrite(usrFilePath(folder.data()), recNo, rec);
    }
    const char *groups[] = {"All Users", "Sales", "Support"};
    // Groups go to records 1 to 3, each with the number GrpRec::groupNumber gives for its record
    // and its name from the array in order.
    for (int n = 1; n <= 3; ++n)
        grpRecWrite(grpFilePath(folder.data()), n,
                    GrpRec{GrpRec::groupNumber(n), QString::fromLatin1(groups[n - 1])});
    QDir().mkpath(folder.data() + QStringLiteral("/Messages"));
    // The file name matches the one named in the datagram below. Its RTF holds bold and italic
    // runs, so the picture shows formatting.
    writeAll(folder.data() + QStringLiteral("/Messages/20261212101010.rtf"),
             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 The fire drill is at "
             "{\\b three o'clock} today.\\par Please leave by the {\\i north} stairs.\\par\\par "
             "From: alice\\par}");

    StartedStation s(folder, login);
    // A station that fails to start ends the run with its own exit code.
    if (s.exitCode != 0)
        return s.exitCode;
    frmCorvidel &w = s.window;
    Endpoint peer;
    peer.bind(47391);
    // The fields are recipient (dana), sender (alice) and the message file in Messages.
    peer.send(QStringLiteral("usr|dana|alice|20261212101010.rtf"));
    if (!waitFor([&] { return w.isWindowBuilt() && !w.rtfMsgIn->toPlainText().isEmpty(); })) {
        std::fprintf(stderr, "The station did not list the message\n");
        return 1;
    }
    w.PopUpForm();
    w.rtfMsgOut->setPlainText(QStringLiteral("Coffee in the kitchen at ten."));
    // Set by hand to match the text placed in the outgoing editor.
    s.st.gbMsgUnsent = true;
    // The predicate never holds, so this only lets time pass up to the 300 limit before the grab.
    waitFor([] { return false; }, 300);
    if (!save(&w, out + QStringLiteral("/station.png")))
        return 1;

    // Shown with show() instead of being run modally, so main keeps control to grab it and then
    // reject it.
    frmCorvidelSndMsg dialog(s.st, *w.rtfMsgOut, w.fraOutMsg, &w);
    dialog.show();
    waitFor([] { return false; }, 300);
    if (!save(&dialog, out + QStringLiteral("/send-dialog.png")))
        return 1;
    dialog.reject();

    // Marked as already shown before the console is built.
    s.st.unsignedNoticeShown = true;
    auto *console = new frmCorvidelSystem(s.st, s.window.winSock(), &w, nullptr, nullptr);
    console->show();
    waitFor([] { return false; }, 300);
    // The user-setup page is selected after the console has had time to open, so that page is what
    // gets grabbed.
    console->TabStrip->setCurrentWidget(console->fraUsrSetup);
    // The result is kept so the console is still hidden and deleted before main returns.
    const bool saved = save(console, out + QStringLiteral("/console.png"));
    console->hide();
    delete console;
    return saved ? 0 : 1;
}
