#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvidel-scheduler"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.21"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Corvidel scheduler service: answers the scheduler query and delivers scheduled messages."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(
        {QStringLiteral("config"), QStringLiteral("Use this local Corvidel.ini."), QStringLiteral("file")});
    parser.process(app);
    // Delivery arrives with the schedule file; until then the service has nothing to serve.
    return 0;
}
