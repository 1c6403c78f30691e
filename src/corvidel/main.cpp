#include "app/frmCorvidel.h"
#include "widgets/QtMessageBox.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvidel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvidel"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(CORVIDEL_VERSION_MAJOR)
                                            .arg(CORVIDEL_VERSION_MINOR)
                                            .arg(CORVIDEL_VERSION_PATCH));
    QApplication::setDesktopFileName(QStringLiteral("corvidel"));
    // The window hides into the tray; the program ends only when asked to.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Corvidel LAN messaging station."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Use this local Corvidel.ini and look nowhere else."),
                                    QStringLiteral("file"));
    const QCommandLineOption noDialogs(
        QStringLiteral("no-dialogs"),
        QStringLiteral("Show no dialogs: write their texts to standard error and "
                       "take their first button."));
    parser.addOption(config);
    parser.addOption(noDialogs);
    parser.process(app);

    const auto box = corvidel::createMessageBox(parser.isSet(noDialogs));
    corvidel::Station station(*box);
    if (auto *qtBox = dynamic_cast<corvidel::QtMessageBox *>(box.get()))
        qtBox->setStation(&station);

    corvidel::frmCorvidel window(station, {parser.value(config), QApplication::applicationDirPath()});
    corvidel::registerOwnerWindow(*box, QStringLiteral("popup"), &window);
    if (const int exitCode = window.Form_Load())
        return exitCode;
    return QApplication::exec();
}
