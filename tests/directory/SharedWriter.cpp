// A station's writer as a process of its own, for the tests of several stations writing one
// shared file at once:
//   shared_writer ini <file> <key> <count>     writes [Test] <key>=1..count
//   shared_writer usr <file> <prefix> <count>  adds profiles <prefix>1..count
//   shared_writer count <file> <key> <count>   adds one to [Test] <key>, count times
// Exits 0 when every write succeeded, else prints the first fault and exits 1.
#include "directory/UsrFile.h"
#include "platform/ProfileFile.h"

#include <QCoreApplication>

#include <cstdio>

using namespace corvidel;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const QString &mode = args[1], &file = args[2], &name = args[3];
    const int count = args[4].toInt();
    for (int i = 1; i <= count; ++i) {
        Fault fault;
        if (mode == QLatin1String("ini")) {
            fault = writePrivateProfileString(QStringLiteral("Test"), name, QString::number(i), file);
        } else if (mode == QLatin1String("count")) {
            fault = updatePrivateProfileString(
                QStringLiteral("Test"), name,
                [](const QString &current) { return QString::number(current.toInt() + 1); }, file);
        } else {
            UsrProfile p{QStringLiteral("a"), QStringLiteral("popup"),   QStringLiteral("y"),
                         QStringLiteral("n"), name + QString::number(i), QString(),
                         usrMembership({})};
            int recNo = 0;
            fault = UsrRecAdd(file, p, recNo);
        }
        if (fault) {
            std::fprintf(stderr, "write %d: %d %s\n", i, fault.number, qPrintable(fault.description));
            return 1;
        }
    }
    return 0;
}
