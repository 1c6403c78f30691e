#include "StationWindow.h"

#include "TestSupport.h"
#include "directory/UsrFile.h"

#include <QDir>

namespace corvidel::test {

StationFolder::StationFolder()
{
    QDir().mkpath(data());
    QDir().mkpath(m_dir.filePath(QStringLiteral("run")));
    qputenv("XDG_RUNTIME_DIR", m_dir.filePath(QStringLiteral("run")).toLocal8Bit());
    writeAll(ini(), "[DataPath]\r\nPath=data\r\n");
    writeAll(data() + QStringLiteral("/CorvidelSys.ini"), "[WinSock]\r\nPort=47391\r\n");
}

void StationFolder::addProfile(const QString &login, const QString &mode, const QString &frmSiz,
                               const QString &groups)
{
    UsrProfile p{mode,  QStringLiteral("p"), QStringLiteral("y"), frmSiz, login, QStringLiteral("Test user"),
                 groups};
    int recNo = 0;
    UsrRecAdd(usrFilePath(data()), p, recNo);
}

StartedStation::StartedStation(const StationFolder &folder, const QString &login)
    : st(box, Identity{login, QStringLiteral("pc-") + login}), window(st, {folder.ini(), QString()}),
      exitCode(window.Form_Load())
{}

} // namespace corvidel::test
