#pragma once

#include "platform/Clock.h"
#include "platform/Identity.h"
#include "platform/MessageBox.h"
#include "platform/MsgBoxBlock.h"
#include "platform/Signing.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

namespace corvidel {

// The state of one running station: what the classic program kept in module-level globals,
// under the same names. One is created per program (tests create several in one process)
// and handed by reference to whoever needs it.
struct Station
{
    explicit Station(MessageBox &box, Identity id = Identity::fromSystem(), Clock clock = systemClock())
        : msgBox(&box), identity(std::move(id)), now(std::move(clock))
    {}

    // What the environment provides; injected so that tests control it.
    MessageBox *msgBox;
    Identity identity;
    Clock now;

    // Paths: the program folder, the shared data folder and its Messages folder, each as
    // the station uses it (gsAppPath ends in "/"). gsLocalIni is the local settings file found
    // at start-up.
    QString gsAppPath;
    QString gsLocalIni;
    QString gsDataPath;
    QString gsMsgPath;

    // Shared settings (CorvidelSys.ini).
    QString gsPort;
    QString gsSchedulerPc;
    // Where every datagram goes ([WinSock] Broadcast): IPv4 addresses in host order, the
    // limited broadcast unless the site lists others.
    QList<quint32> broadcastAddresses{0xffffffffu};
    QString gsProfileType;
    QString gsSignatureType;
    QString gsShowRecent;
    QString gsTimeFormat;
    QString gsRetentionDays;
    QString gsSysPassword; // the stored form: an Argon2id hash, or an old password decoded
    // The hash as last read from or written to the file: only that value passes for a hash
    // when the password is saved, so a typed password is always hashed, whatever it looks like.
    QString sysPasswordOnFile;

    // The key this station signs its datagrams with, when it has one.
    std::optional<signing::KeyPair> signingKey;
    // Whether a console has said that this station, having no key, sends unsigned commands.
    bool unsignedNoticeShown = false;

    // Identity.
    QString gsWinUser;
    QString gsComputerName;
    QString gsUserName; // the station identity: login or computer name per [Profile] Type
    QString gsSignature;

    // The station's own profile.
    QString gsUsrMode;
    QString gsNotifyMode;
    QString gsUsrGroups;
    QString gsUsrSndType;
    QString gsFrmSiz;
    QString gsUsrWavFile;
    QString gsUsrFontSize;
    QString gsUsrFontColor;
    QString gsUsrBold;
    QString gsUsrItalic;
    std::uint32_t glFontColor = 0;

    // Messaging: a prepared send. The receive handler never touches these.
    QString gsMsgCmd;
    QString gsMsgTo;
    QString gsMsgFrom;
    QString gsMsgFile;
    QString gsMsgAction;
    QString gsDataIn;
    QString gsSndGroups;
    QStringList gsSendList;
    int giSendCount = 0;
    bool gbSendReady = false;
    bool gbMsgUnsent = false;
    // Set from "Enable control message on this PC" unticked for the send about to be made.
    bool gbCtlIgnore = false;
    // The exact bytes of the control datagrams sent while gbCtlIgnore was set, with their time:
    // this station recognises its own commands by what they are and does not carry them out.
    std::deque<std::pair<qint64, QByteArray>> ownCommands;

    // Window state.
    int giMsgCnt = 0;
    int giMsgIdx = 0;
    QString gsRtfFocus;
    bool gbFirstActivate = true;
    bool gbUsrUpdate = false;
    bool gbAppClose = false;
    quintptr glHwnd = 0;
    // The editor's twelve colours as COLORREF values (0x00BBGGRR).
    std::array<std::uint32_t, 12> glColor = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                             0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF};
    QRect gtWorkArea;      // pixels
    long glWorkHeight = 0; // twips
    long glWorkWidth = 0;
    long glWorkLeft = 0;
    long glWorkTop = 0;

    // Scratch result of platform calls and boxes; never a signal between procedures.
    long glRet = 0;
    // 1 on the NT family in the classic program; always 1 here.
    long glWinNT = 1;

    // The own message box's parameters.
    MsgBoxBlock gtMsgBox;
};

} // namespace corvidel
