#pragma once

#include "platform/SingleInstance.h"
#include "settings/StartUp.h"
#include "settings/Station.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QTextEdit;
class QTreeWidget;

namespace Ui {
class frmCorvidel;
}

namespace corvidel {

class Endpoint;

// The station's main window. Its load is the station's start-up; afterwards it waits,
// hidden, for datagrams and the user.
class frmCorvidel : public QMainWindow
{
    Q_OBJECT

public:
    frmCorvidel(Station &st, StartUpOptions options, QWidget *parent = nullptr);
    ~frmCorvidel() override;

    // Start-up. Returns 0 when the station is running, else the exit status of a fatal
    // condition, after its message has been answered.
    int Form_Load();

    Endpoint &winSock() { return *m_winSock; }

    QTreeWidget *lvMsg = nullptr;
    QTextEdit *rtfMsgIn = nullptr;
    QTextEdit *rtfMsgOut = nullptr;
    QLabel *lblMsgUser = nullptr;

private:
    // Ends start-up with the program's own box (owner "screen", information icon, "&OK").
    int endStartUp(const QString &message, int exitCode);
    void readWorkArea();
    void setUpEndpoint();
    void winSock_DataArrival(const QByteArray &bytes);

    std::unique_ptr<Ui::frmCorvidel> ui;
    Station &st;
    StartUpOptions m_options;
    SingleInstance m_instance;
    Endpoint *m_winSock;
};

} // namespace corvidel
