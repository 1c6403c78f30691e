/*
 * Entry point of the station program, which sorts the command line before anything touches a
 * display. A speech-helper command goes to the speech helper. Key commands and lines the parser
 * answers itself (help, version, a mistake) run under a plain QCoreApplication. Any other line
 * starts the GUI: the QApplication, the message box, the Station, then the main window, whose
 * Form_Load decides whether the event loop runs. Both paths build their parser from the same
 * Options, so they accept the same line.
 */
#include "app/frmCorvidel.h"
#include "platform/Identity.h"
#include "platform/Signing.h"
#include "platform/SpeechHelper.h"
#include "platform/Translations.h"
#include "platform/modGeneral.h"
#include "widgets/QtMessageBox.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>

namespace {

// The station's command-line options in one place, so the headless parser and the GUI parser know
// the same names and texts.
struct Options
{
    QCommandLineOption config{
        QStringLiteral("config"),
        QCoreApplication::translate("Station", "Use this local Corvidel.ini and look nowhere else."),
        QCoreApplication::translate("Station", "file")};
    QCommandLineOption noDialogs{
        QStringLiteral("no-dialogs"),
        QCoreApplication::translate("Station", "Show no dialogs: write their texts to standard error "
                                               "and take their first button.")};
    QCommandLineOption newKey{QStringLiteral("new-signing-key"),
                              QCoreApplication::translate(
                                  "Station", "Make this user's signing key for control commands and "
                                             "print the line that stations add to their trusted-keys file.")};
    QCommandLineOption force{
        QStringLiteral("force"),
        QCoreApplication::translate("Station", "With --new-signing-key: replace an existing key.")};
    QCommandLineOption publicKey{
        QStringLiteral("public-key"),
        QCoreApplication::translate("Station", "Print the trusted-keys line of this user's signing key.")};

    void addTo(QCommandLineParser &parser)
    {
        parser.setApplicationDescription(
            QCoreApplication::translate("Station", "Corvidel LAN messaging station."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({config, noDialogs, newKey, force, publicKey});
    }
};

void setApplicationNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("corvidel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(CORVIDEL_VERSION_MAJOR)
                                                .arg(CORVIDEL_VERSION_MINOR)
                                                .arg(CORVIDEL_VERSION_PATCH));
}

// Compares the raw arguments for exact equality before any parser exists. So "--public-key"
// matches, but "--public-key=x" or a single-dash spelling does not.
bool isKeyCommand(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--new-signing-key") || !std::strcmp(argv[i], "--public-key"))
            return true;
    }
    return false;
}

// The command line less the options QGuiApplication takes for itself (`-platform xcb`, as the
// desktop entries pass it, `-display :1`, `-style fusion`, ...), which may stand anywhere.
// Qt accepts them with one dash or two.
QStringList withoutToolkitOptions(int argc, char **argv)
{
    static const char *const withValue[] = {
        "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
        "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "title", "name",
        "visual", "ncols", "cmap", "font", "fn", "bg", "background", "fg", "foreground", "btn",
        "button", "im", "qmljsdebugger"};
    static const char *const bare[] = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                       "testability"};
    // Strips one or two leading dashes, so "-style" and "--style" both match "style". A lone "-"
    // or "--" leaves an empty name, which matches nothing.
    const auto named = [](const char *arg, const auto &names) {
        if (arg[0] != '-')
            return false;
        const char *name = arg[1] == '-' ? arg + 2 : arg + 1;
        return std::any_of(std::begin(names), std::end(names),
                           [name](const char *n) { return !std::strcmp(name, n); });
    };
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        // Index 0 is the program name and is always kept. If a value-taking option is the last
        // argument, ++i moves past argc and the loop ends. For example, "corvidel -platform xcb
        // --config a.ini" gives ["corvidel", "--config", "a.ini"].
        if (i > 0 && named(argv[i], withValue)) {
            ++i; // its value
            continue;
        }
        if (i > 0 && named(argv[i], bare))
            continue;
        args << QString::fromLocal8Bit(argv[i]);
    }
    return args;
}

// Help, version and a mistaken command line are answered without a display (over ssh, say):
// the window system is not touched before the line is known to start a station.
bool answersWithoutDisplay(int argc, char **argv)
{
    const QStringList args = withoutToolkitOptions(argc, argv);
    QCommandLineParser parser;
    Options o;
    o.addTo(parser);
    // A line that fails to parse (an unknown option, a missing value) also counts as headless, so
    // headlessCommand's process() reports the mistake without a display.
    if (!parser.parse(args))
        return true;
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
           parser.isSet(QStringLiteral("version"));
}

// Help, version, a mistaken command line and the key commands need no display: they run
// before any window system is touched.
int headlessCommand(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setApplicationNames();
    corvidel::installTranslations(app,
                                  corvidel::modGeneral::GetAppPath(QCoreApplication::applicationDirPath()));
    QCommandLineParser parser;
    Options o;
    o.addTo(parser);
    // The toolkit options are filtered out here too, so "-platform xcb" from a desktop entry is
    // not taken for an unknown option.
    parser.process(withoutToolkitOptions(argc, argv)); // help, version and mistakes print and exit here
    if (!isKeyCommand(argc, argv))
        return 0;

    const QString path = corvidel::signing::defaultKeyPath();
    corvidel::signing::KeyPair key;
    // When both key options are set, --new-signing-key wins. --force is only read on that branch.
    const corvidel::Fault f = parser.isSet(o.newKey)
                                  ? corvidel::signing::createKeyFile(path, parser.isSet(o.force), key)
                                  : corvidel::signing::loadKeyFile(path, key);
    if (f) {
        std::fprintf(stderr, "corvidel: %s\n", qPrintable(f.description));
        return 1;
    }
    const corvidel::Identity id = corvidel::Identity::fromSystem();
    // The login@host text becomes the comment on the printed trusted-keys line.
    const QString comment = id.login + QLatin1Char('@') + id.host;
    // The notice goes to standard error, so standard output carries only the key line and can be
    // redirected into a trusted-keys file.
    if (parser.isSet(o.newKey))
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QCoreApplication::translate(
                           "Station", "Made %1. Add this line to the trusted-keys file of each station:")
                           .arg(path)));
    std::printf("%s\n", qPrintable(corvidel::signing::publicLine(key, comment)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The station's speech: a child of its own that never touches the display.
    if (corvidel::speech::isHelperCommand(argc, argv))
        corvidel::speech::helperMain(argc, argv);
    // The order matters: speech helper first, then headless commands, and only after both the
    // QApplication that connects to the window system.
    if (isKeyCommand(argc, argv) || answersWithoutDisplay(argc, argv))
        return headlessCommand(argc, argv);

    QApplication app(argc, argv);
    setApplicationNames();
    corvidel::installTranslations(app, corvidel::modGeneral::GetAppPath(QApplication::applicationDirPath()));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvidel"));
    QApplication::setDesktopFileName(QStringLiteral("corvidel"));
    // The window hides into the tray; the program ends only when asked to.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    Options o;
    o.addTo(parser);
    // Reads the application's arguments, from which QApplication has already removed the toolkit
    // options it consumed.
    parser.process(app);

    // With --no-dialogs the box writes its texts to standard error and takes each dialog's first
    // button instead of showing it.
    const auto box = corvidel::createMessageBox(parser.isSet(o.noDialogs));
    corvidel::Station station(*box);
    // Only a QtMessageBox is given the station; any other box is left as created.
    if (auto *qtBox = dynamic_cast<corvidel::QtMessageBox *>(box.get()))
        qtBox->setStation(&station);

    corvidel::frmCorvidel window(station, {parser.value(o.config), QApplication::applicationDirPath()});
    // Makes the main window the owner the box uses under the name "popup".
    corvidel::registerOwnerWindow(*box, QStringLiteral("popup"), &window);
    // A nonzero result is a fatal start-up status whose message has already been answered; it ends
    // the program without entering the event loop.
    if (const int exitCode = window.Form_Load())
        return exitCode;
    return QApplication::exec();
}
