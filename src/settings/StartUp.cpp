/*
 * Finds the station's local settings file, checks the data folder and port it names, and fills the
 * Station with the values start-up needs. loadStationSettings stops at the first failed check and
 * reports it as a StartUpStop. startUpMessage turns that stop into the English message,
 * translatedStartUpMessage turns it into the user's language, and startUpExitCode turns it into a
 * process exit status.
 */
#include "StartUp.h"

#include "modCorvidel.h"
#include "platform/ErrorReport.h"
#include "platform/SharedFs.h"
#include "platform/modGeneral.h"

#include <QCoreApplication>
#include <QDir>

#include <QFileInfo>

namespace corvidel {

namespace {

const QString kIniName = QStringLiteral("Corvidel.ini");

QString xdgConfigHome()
{
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : env;
}

} // namespace

QStringList localIniCandidates(const QString &appPath)
{
    // The files are searched in this order, and the first one that exists wins: the user's folder,
    // each folder of XDG_CONFIG_DIRS, then the program's folder. With XDG_CONFIG_DIRS set to
    // "/a::/b", the empty entry is skipped, giving /a/corvidel/Corvidel.ini and
    // /b/corvidel/Corvidel.ini.
    QStringList out{xdgConfigHome() + QStringLiteral("/corvidel/") + kIniName};
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    for (const QString &d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        out << d + QStringLiteral("/corvidel/") + kIniName;
    out << appPath + kIniName;
    return out;
}

// Returns the port, or 0 for anything unusable: "  8080 " gives 8080, while "0", "70000", "+80"
// and "80 80" all give 0.
quint16 portNumber(const QString &gsPort)
{
    const QString t = gsPort.trimmed();
    if (t.isEmpty())
        return 0;
    for (QChar c : t) {
        // isDigit accepts digits of other scripts; the code-point test keeps them out.
        if (!c.isDigit() || c.unicode() > 127)
            return 0;
    }
    bool ok = false;
    const uint n = t.toUInt(&ok);
    return ok && n >= 1 && n <= 65535 ? quint16(n) : 0;
}

StartUpOutcome loadStationSettings(Station &st, const StartUpOptions &options)
{
    StartUpOutcome out;
    st.gsAppPath = modGeneral::GetAppPath(options.executableDir);

    // A file named on the command line is the only one searched. When it is absent, the search
    // fails just as it does when no candidate exists.
    if (!options.configFile.isEmpty()) {
        out.searched << options.configFile;
        if (modGeneral::FileExists(options.configFile))
            st.gsLocalIni = QFileInfo(options.configFile).absoluteFilePath();
    } else {
        out.searched = localIniCandidates(st.gsAppPath);
        for (const QString &candidate : std::as_const(out.searched)) {
            if (modGeneral::FileExists(candidate)) {
                st.gsLocalIni = candidate;
                break;
            }
        }
    }
    if (st.gsLocalIni.isEmpty()) {
        out.stop = StartUpStop::MissingLocalIni;
        return out;
    }

    modCorvidel::IniDataPath(st, QStringLiteral("get"));
    // An empty path is the "not defined" message, never the silent end for a missing folder.
    if (st.gsDataPath.trimmed().isEmpty()) {
        out.stop = StartUpStop::DataPathUndefined;
        return out;
    }
    // A defined but absent folder stops with DataFolderMissing, for which startUpMessage has no
    // text.
    if (!modGeneral::DirExists(st.gsDataPath)) {
        out.stop = StartUpStop::DataFolderMissing;
        return out;
    }

    const QDir data(st.gsDataPath);
    // Made writable by the share's group, so every user's station can save messages in it.
    if (const Fault f = sharedfs::makeDir(data.filePath(QStringLiteral("Messages")), st.gsDataPath)) {
        out.stop = StartUpStop::PortInvalid;
        out.fault = {errnum::PathFileAccessError, QStringLiteral("Cannot create the folder ") +
                                                      data.filePath(QStringLiteral("Messages")) +
                                                      QStringLiteral(": ") + f.description};
        return out;
    }
    st.gsMsgPath = st.gsDataPath + QStringLiteral("/Messages");

    // A fault here only logs a warning; portNumber below decides whether the port is usable.
    if (const Fault f = modCorvidel::IniWinSockPort(st, QStringLiteral("get")))
        qCWarning(lcCorvidel).noquote() << "Cannot read the port from, or write the default port into,"
                                        << modCorvidel::SysIniPath(st) << ":" << f.description;
    if (portNumber(st.gsPort) == 0) {
        out.stop = StartUpStop::PortInvalid;
        return out;
    }

    // User, computer, scheduler and broadcast settings are read only once every check has passed.
    st.gsWinUser = modGeneral::GetUser(st.identity);
    st.gsComputerName = modGeneral::GetComputer(st.identity);
    modCorvidel::IniSchedulerPc(st, QStringLiteral("get"));
    st.broadcastAddresses = modCorvidel::IniBroadcast(st);
    return out;
}

// Returns the untranslated English text; QT_TRANSLATE_NOOP only marks it for the translation
// tools. None and DataFolderMissing give an empty string.
QString startUpMessage(StartUpStop stop)
{
    switch (stop) {
    case StartUpStop::MissingLocalIni:
        return QString::fromLatin1(QT_TRANSLATE_NOOP(
            "corvidel::StartUp", "The local Corvidel.ini file is missing.  The program will exit."));
    case StartUpStop::DataPathUndefined:
        return QString::fromLatin1(QT_TRANSLATE_NOOP(
            "corvidel::StartUp",
            "The local Corvidel.ini file DataPath entry is not defined, or contains an invalid "
            "entry.  The program will exit."));
    case StartUpStop::PortInvalid:
        return QString::fromLatin1(QT_TRANSLATE_NOOP(
            "corvidel::StartUp",
            "The Winsock port is not defined, or contains an invalid entry.  Check the Public "
            "CorvidelSys.ini file.  The program will exit."));

    case StartUpStop::None:
    case StartUpStop::DataFolderMissing:
        break;
    }
    return {};
}

QString translatedStartUpMessage(StartUpStop stop)
{
    // The English text is the lookup key in the "corvidel::StartUp" context, the same context
    // startUpMessage marks its strings in.
    return QCoreApplication::translate("corvidel::StartUp", startUpMessage(stop).toLatin1().constData());
}

int startUpExitCode(StartUpStop stop)
{
    switch (stop) {
    case StartUpStop::None:
        return 0;
    case StartUpStop::MissingLocalIni:
        return 2;
    case StartUpStop::DataFolderMissing:
        return 3;
    case StartUpStop::DataPathUndefined:
        return 4;
    case StartUpStop::PortInvalid:
        return 5;
    }
    // Reached only for a value outside the enumerators.
    return 1;
}

} // namespace corvidel
