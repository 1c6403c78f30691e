#pragma once

#include "app/frmCorvidel.h"
#include "platform/ScriptedMessageBox.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace corvidel::test {

// A data folder, a local Corvidel.ini naming it and a runtime folder of its own, for starting
// station windows in a test.
class StationFolder
{
public:
    StationFolder();

    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    QString ini() const { return m_dir.filePath(QStringLiteral("Corvidel.ini")); }
    // Adds a profile record for `login` with the given mode, notify mode, window size and
    // 32 group flags.
    void addProfile(const QString &login, const QString &mode, const QString &frmSiz = QStringLiteral("n"),
                    const QString &groups = QStringLiteral("x") + QString(31, QLatin1Char('o')));

    QTemporaryDir m_dir;
};

// A started station: its box, its state and its main window.
struct StartedStation
{
    ScriptedMessageBox box;
    Station st;
    frmCorvidel window;
    int exitCode;

    StartedStation(const StationFolder &folder, const QString &login);
};

} // namespace corvidel::test
