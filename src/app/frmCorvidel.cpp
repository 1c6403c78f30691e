#include "frmCorvidel.h"

#include "ui_frmCorvidel.h"

#include "Activation.h"
#include "Agent.h"
#include "EditorCommands.h"
#include "MessageStore.h"
#include "SentMessagesWindow.h"
#include "StationTray.h"
#include "platform/AgentFolders.h"
#include "protocol/ReceivedList.h"

#include "admin/frmCorvidelSystem.h"
#include "dialogs/frmCorvidelAbout.h"
#include "dialogs/frmCorvidelPassword.h"
#include "dialogs/frmCorvidelUsrDefaults.h"
#include "platform/Sound.h"
#include "widgets/Browser.h"

#include "platform/ErrorReport.h"
#include "platform/Session.h"
#include "protocol/Outgoing.h"
#include "protocol/Datagram.h"
#include "protocol/Purge.h"
#include "protocol/Receiver.h"
#include "recipients/frmCorvidelSndMsg.h"
#include "schedule/frmCorvidelSchedule.h"
#include "protocol/Endpoint.h"
#include "protocol/ReadReceipt.h"
#include "protocol/ReceiptRecorder.h"
#include "protocol/SentMessages.h"
#include "directory/UsrFile.h"
#include "settings/UserProfile.h"
#include "widgets/StationStyle.h"
#include "widgets/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextList>
#include <QTimer>
#include <QVBoxLayout>

// Resources of a static library are registered by hand.
static void initAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace corvidel {

// The system password prompt; the right password opens the console over the window, modally.
// The console is made only now and gone once it closes.
static void showSystemPassword(Station &st, frmCorvidel &window)
{
    window.ensureWindow();
    // "Try It" speaks on this station, with the characters installed for this program (unless
    // the process has put other hooks in place).
    frmCorvidelSystem::AgentHooks &hooks = frmCorvidelSystem::agentHooks();
    if (!hooks.characters && !hooks.show) {
        hooks.characters = [appPath = st.gsAppPath] { return agent::installedCharacters(appPath); };
        hooks.show = [appPath = st.gsAppPath](QWidget *owner, const QString &character, const QString &text,
                                              bool balloon) {
            ShowAgent(owner, appPath, character, balloon ? 1 : 0, text);
        };
    }
    frmCorvidelPassword prompt(st, &window, [&st, &window] {
        frmCorvidelSystem console(st, window.winSock(), &window, window.rtfMsgOut, window.fraOutMsg);
        console.exec();
    });
    prompt.exec();
}

static QIcon pngIcon(const QString &path)
{
    initAppResources();
    return readPngIcon(path);
}

namespace {

// Restores the normal pointer however start-up ends.
struct HourglassPointer
{
    HourglassPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassPointer() { QApplication::restoreOverrideCursor(); }
};

QColor fromColorRef(std::uint32_t ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// The lowest work area, in twips, that still takes the normal window layout.
constexpr long kNormalLayoutMinTwips = 8581;

// Long enough after start-up that the tray icon is up and the desktop settled.
constexpr int kTextWarmUpDelayMs = 1000;

// The window's parts by mode and size, in twips: the outer window height of the classic
// desktop (title bar and borders included), the frames' tops and heights and the editors'
// heights.
struct FormLayout
{
    int window;
    int outTop;
    int outHeight;
    int rtfOut;
    int incTop;
    int incHeight;
    int rtfIn;
};

FormLayout layoutFor(bool admin, bool small)
{
    if (admin)
        return small ? FormLayout{5715, 570, 1905, 1605, 2580, 2385, 1605}
                     : FormLayout{6900, 570, 2505, 2205, 3150, 2985, 2205};
    return small ? FormLayout{2910, 0, 1905, 1605, 60, 2385, 1605}
                 : FormLayout{3510, 0, 2505, 2205, 60, 2985, 2205};
}

// What the classic desktop took from the window height outside the frames' coordinates: a
// title bar of 19 pixels and two sizing borders of 4 (405 twips), and on administrator
// stations the menu bar of 20 pixels (300 twips). Here the window manager adds its own title
// bar and the menu bar takes what the style needs, so the rest is the window's inner part.
constexpr int kClassicTitleAndBordersTwips = 405;
constexpr int kClassicMenuBarTwips = 300;
// The frames' left and right margin in the window.
constexpr int kFrameSideTwips = 60;

} // namespace

// Keeps the user label on the right of its frame's title line, where it does not cover the
// editor below.
class TitleLinePlacer : public QObject
{
public:
    TitleLinePlacer(QGroupBox *frame, QLabel *label) : QObject(frame), m_frame(frame), m_label(label)
    {
        frame->installEventFilter(this);
    }

    // The right half of the title line, so that a longer user name needs no new placing.
    void place()
    {
        const int band = std::max(m_frame->contentsRect().top(), 1);
        const int half = m_frame->width() / 2;
        m_label->setGeometry(half, 0, std::max(m_frame->width() - half - 8, 1), band);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frame && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    QGroupBox *m_frame;
    QLabel *m_label;
};

frmCorvidel::frmCorvidel(Station &station, StartUpOptions options, QWidget *parent)
    : QMainWindow(parent), st(station), m_options(std::move(options)), m_winSock(new Endpoint(this)),
      m_tray(new StationTray(this)), m_timFlash(new QTimer(this))
{
    m_timFlash->setObjectName(QStringLiteral("timFlash"));
    m_timFlash->setInterval(1000);
    connect(m_timFlash, &QTimer::timeout, this, &frmCorvidel::timFlash_Timer);
    connect(m_tray, &StationTray::leftClicked, this, &frmCorvidel::trayIcon_Click);
    // Started before the desktop's tray (the usual race at login): the window that waits on
    // the task bar goes to the tray once there is one.
    connect(m_tray, &StationTray::trayAppeared, this, [this] {
        if (isVisible() && isMinimized())
            goToTray();
    });
    connect(m_winSock, &Endpoint::datagramReceived, this, &frmCorvidel::winSock_DataArrival);
    connect(m_winSock, &Endpoint::readDrained, this, &frmCorvidel::winSock_ReadDrained);
}

void frmCorvidel::ensureWindow()
{
    if (ui)
        return;
    initAppResources();
    StationStyle::install();
    // Desktops without an icon theme of their own (a bare X server, a minimal session) get
    // the toolbar pictures from the freedesktop reference theme where it is installed.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    // Some platforms (offscreen, bare X) name no theme folders: the freedesktop ones then.
    QStringList iconPaths = QIcon::themeSearchPaths();
    for (const QString &dir : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
        if (!iconPaths.contains(dir))
            iconPaths << dir;
    }
    QIcon::setThemeSearchPaths(iconPaths);
    ui = std::make_unique<Ui::frmCorvidel>();
    ui->setupUi(this);
    lvMsg = ui->lvMsg;
    rtfMsgIn = ui->rtfMsgIn;
    rtfMsgOut = ui->rtfMsgOut;
    lblMsgUser = ui->lblMsgUser;
    lblMsgCnt = ui->lblMsgCnt;
    fraOutMsg = ui->fraOutMsg;
    fraIncMsg = ui->fraIncMsg;
    picToolBar = ui->picToolBar;
    comFontSize = ui->comFontSize;
    cmdBold = ui->cmdBold;
    cmdItalic = ui->cmdItalic;
    cmdUnderline = ui->cmdUnderline;
    cmdLeft = ui->cmdLeft;
    cmdCenter = ui->cmdCenter;
    cmdRight = ui->cmdRight;
    cmdMsgBwd = ui->cmdMsgBwd;
    cmdMsgFwd = ui->cmdMsgFwd;
    cmdMsgDelete = ui->cmdMsgDelete;
    mnuFile = ui->mnuFile;
    mnuEdit = ui->mnuEdit;
    mnuFormat = ui->mnuFormat;
    mnuDefault = ui->mnuDefault;
    mnuSendMsg = ui->mnuSendMsg;
    mnuHelp = ui->mnuHelp;
    nameSeparators();
    setWindowIcon(imgClient());
    m_store = new MessageStore(
        st, {lvMsg, rtfMsgIn, lblMsgCnt, fraIncMsg, fraOutMsg, cmdMsgBwd, cmdMsgFwd, cmdMsgDelete}, this);
    connect(m_store, &MessageStore::stopFlashing, this, [this] {
        m_timFlash->stop();
        m_tray->stopBlinking();
    });
    connect(m_store, &MessageStore::indexEmptied, this, [this] {
        if (st.gsUsrMode == QLatin1String("a"))
            rtfMsgOut->setFocus();
        else
            goToTray();
    });
    connect(m_store, &MessageStore::loadFinished, this, [this](bool loaded) {
        m_messageLoaded = loaded;
        // A pop-up raises the window after the message is loaded.
        QTimer::singleShot(0, this, &frmCorvidel::noteShownMessage);
    });
    connect(m_store, &MessageStore::openLink, this,
            [this](const QString &address) { modGeneral::LaunchMessageLink(*st.msgBox, this, address); });
    if (m_settingsLoaded)
        m_store->restoreKept();
    connectMenus();
    addSentMessagesMenu();
    m_editor = new EditorCommands(st, this);
    // The window sees key presses before its controls.
    qApp->installEventFilter(this);

    // What start-up gives the window.
    const QColor firstColour = fromColorRef(st.glColor[0]);
    rtfMsgOut->setTextColor(firstColour);
    rtfMsgIn->setTextColor(firstColour);
    const auto tpp = modGeneral::twipsPerPixel(this);
    const struct
    {
        const char *caption;
        int twips;
    } columns[] = {{QT_TR_NOOP("Msg Stamp"), 1430},
                   {QT_TR_NOOP("Msg File"), 1660},
                   {QT_TR_NOOP("Msg From"), 1400},
                   {QT_TR_NOOP("Msg To"), 1430},
                   {QT_TR_NOOP("Msg Group"), 1600}};
    QStringList captions;
    for (const auto &c : columns)
        captions << tr(c.caption);
    lvMsg->setColumnCount(int(captions.size()));
    lvMsg->setHeaderLabels(captions);
    for (int i = 0; i < int(std::size(columns)); ++i)
        lvMsg->setColumnWidth(i, modGeneral::twipsToPixels(columns[i].twips, tpp.x));
    if (!isVisible())
        setWindowState(Qt::WindowMinimized);
    lblMsgUser->setFrameShape(QFrame::NoFrame);
    // The incoming editor only shows text: Tab moves on to the buttons under it.
    rtfMsgIn->setTabChangesFocus(true);
    lblMsgUser->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->layOutMsg->removeWidget(lblMsgUser);
    m_userLabelPlacer = new TitleLinePlacer(fraOutMsg, lblMsgUser);
    setUpLayout();
    if (m_settingsLoaded) {
        lblMsgUser->setText(modCorvidel::userLabelCaption(st));
        layOutForMode();
        modGeneral::CenterForm(this, QStringLiteral("Screen"), nullptr, &st);
        if (st.gsUsrMode == QLatin1String("a"))
            SetUsrDefaults();
    }
}

frmCorvidel::~frmCorvidel() = default;

int frmCorvidel::endStartUp(const QString &message, int exitCode)
{
    QApplication::restoreOverrideCursor();
    st.gtMsgBox = {
        QStringLiteral("screen"), msgicon::Information, message, tr("&OK"), QString(), QString(), 0};
    st.msgBox->ownBox(st.gtMsgBox);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return exitCode;
}

int frmCorvidel::Form_Load()
{
    switch (m_instance.tryAcquire()) {
    case SingleInstance::Outcome::Acquired:
        break;
    case SingleInstance::Outcome::AlreadyRunning:
        // Started again from the menu: the running station comes up, as desktop programs do.
        if (activateRunningStation()) {
            qCInfo(lcCorvidel).noquote() << "Corvidel is already loaded: its window was brought up";
            return 1;
        }
        st.msgBox->standardBox(
            tr("Corvidel is already loaded...\r\rClick the Corvidel icon in your system tray."),
            QStringLiteral("Corvidel"), MessageBox::Icon::Exclamation);
        return 1;
    case SingleInstance::Outcome::UnsafeFolder:
        qCCritical(lcCorvidel).noquote() << "No safe runtime folder for the one-copy lock:" << m_instance.problem();
        st.msgBox->standardBox(tr("Corvidel cannot start: %1. Set XDG_RUNTIME_DIR or mend that folder.")
                                   .arg(m_instance.problem()),
                               QStringLiteral("Corvidel"), MessageBox::Icon::Critical);
        return 7;
    }
    HourglassPointer hourglass;
    hide();
    st.gbFirstActivate = true;

    const StartUpOutcome outcome = loadStationSettings(st, m_options);
    const int exitCode = startUpExitCode(outcome.stop);
    switch (outcome.stop) {
    case StartUpStop::None:
        break;
    case StartUpStop::MissingLocalIni:
        qCCritical(lcCorvidel).noquote()
            << "No Corvidel.ini found; looked at:" << outcome.searched.join(u", ");
        return endStartUp(translatedStartUpMessage(outcome.stop), exitCode);

    case StartUpStop::DataFolderMissing:
        qCCritical(lcCorvidel).noquote()
            << "The data folder" << st.gsDataPath << "named in" << st.gsLocalIni << "does not exist";
        return exitCode;
    case StartUpStop::DataPathUndefined:
        return endStartUp(translatedStartUpMessage(outcome.stop), exitCode);

    case StartUpStop::PortInvalid:
        if (outcome.fault)
            qCCritical(lcCorvidel).noquote() << outcome.fault.description;
        return endStartUp(translatedStartUpMessage(outcome.stop), exitCode);
    }

    // Where the program's own sounds and characters came from, for whoever checks an installation.
    const QStringList sounds = QDir(st.gsAppPath).entryList({QStringLiteral("*.wav")}, QDir::Files);
    qCInfo(lcCorvidel).noquote() << "Program folder" << st.gsAppPath << "- sounds:" << sounds.join(u", ")
                                 << "- characters:" << agent::installedCharacters(st.gsAppPath).join(u", ");

    if (!GetUserSettings())
        return 6;
    m_settingsLoaded = true;
    readWorkArea();
    SetUsrForm();

    loadKeys();
    setUpEndpoint();
    publishApplication(this, [this] { trayIcon_Click(); });
    if (st.gsUsrMode == QLatin1String("a"))
        PurgeMsgFiles();
    // The messages received before are listed again (the window is built for them).
    if (m_store)
        m_store->restoreKept();
    else if (!received::load(received::defaultPath(), st.gsMsgPath).isEmpty())
        ensureWindow();
    // The window is built when it is first needed, so a station waiting in the tray loads no
    // fonts or editors. Without a tray the window waits minimised on the task bar, where the
    // user can find it.
    if (!m_tray->isAvailable()) {
        ensureWindow();
        showMinimized();
    } else {
        QTimer::singleShot(kTextWarmUpDelayMs, this, &frmCorvidel::warmUpText);
    }
    return 0;
}

void frmCorvidel::warmUpText()
{
    if (ui)
        return;
    // Loads the font database and the default face, which the first window would otherwise
    // load while the user waits for the message.
    QFontMetrics(QApplication::font()).height();
}

void frmCorvidel::readWorkArea()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const auto area = modGeneral::workAreaOf(screen->availableGeometry(), modGeneral::twipsPerPixel(screen));
    st.gtWorkArea = area.pixels;
    st.glWorkHeight = area.height;
    if (st.glWorkHeight < kNormalLayoutMinTwips)
        st.gsFrmSiz = QStringLiteral("s");
}

void frmCorvidel::setUpEndpoint()
{
    // From here on failures are not fatal: a station that cannot bind runs without reception.
    const quint16 port = portNumber(st.gsPort);
    if (!m_winSock->bind(port)) {
        qCWarning(lcCorvidel) << "Cannot bind UDP port" << port << "- this station will not receive messages";
        return;
    }
    qCInfo(lcCorvidel) << "Listening on UDP port" << port;
    m_winSock->setUp();
}

void frmCorvidel::loadKeys()
{
    m_trustedKeys = signing::TrustedKeysFile(signing::trustedKeysPath(st.gsLocalIni));
    refreshTrustedKeys();
    const QString memory = signing::defaultMemoryPath();
    if (const Fault f = m_verifier.openMemory(memory, st.now().toSecsSinceEpoch()))
        qCWarning(lcCorvidel).noquote() << "The memory of accepted commands" << memory
                                        << "cannot be read; commands signed before now are refused:"
                                        << f.description;

    const QString keyPath = signing::defaultKeyPath();
    if (!QFileInfo::exists(keyPath))
        return;
    signing::KeyPair key;
    if (const Fault f = signing::loadKeyFile(keyPath, key)) {
        qCWarning(lcCorvidel).noquote() << "The signing key is not used:" << f.description;
        return;
    }
    st.signingKey = key;
}

void frmCorvidel::refreshTrustedKeys()
{
    QStringList problems;
    if (!m_trustedKeys.refresh(problems))
        return;
    for (const QString &p : problems)
        qCWarning(lcCorvidel).noquote() << p;
    const QList<signing::TrustedKey> &keys = m_trustedKeys.keys();
    if (!keys.isEmpty())
        qCInfo(lcCorvidel).noquote() << "Control commands are accepted from" << keys.size() << "key(s) of"
                                     << m_trustedKeys.path();
    else
        qCInfo(lcCorvidel).noquote() << "No trusted keys in" << m_trustedKeys.path()
                                     << "- every control command is refused";
    m_verifier.setKeys(keys);
}

void frmCorvidel::winSock_DataArrival(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    refreshTrustedKeys();
    QByteArray unsignedPart;
    receive::Authenticity auth;
    auth.check = m_verifier.check(bytes, st.now().toSecsSinceEpoch(), unsignedPart, &auth.controlAllowed);
    auth.stationTrustsKeys = m_verifier.hasTrustedKeys();
    auth.ownCommand = isOwnCommand(st, bytes);
    const ParsedDatagram datagram = ParsedDatagram::fromBytes(unsignedPart);
    if (datagram.isEmpty())
        return;
    if (const auto r = receipt::parse(datagram)) {
        if (!receipt::concernsSent(st, *r, auth.check))
            return;
        // Written on the recorder's thread: the file's lock may keep it waiting.
        if (!m_receiptRecorder) {
            m_receiptRecorder = std::make_unique<ReceiptRecorder>(SentMessages::defaultPath());
            connect(m_receiptRecorder.get(), &ReceiptRecorder::recorded, this, [this] {
                if (m_sentWindow)
                    m_sentWindow->reload();
            });
        }
        m_receiptRecorder->post(r->file, r->reader, st.now(), auth.check == signing::Check::Verified);
        return;
    }
    static const MessageIndex noMessages;
    const receive::Decision decision =
        receive::decide(st, datagram, m_store ? m_store->index() : noMessages, auth);
    if (const auto *fault = std::get_if<receive::FieldFault>(&decision)) {
        m_arrivalReports.post(QStringLiteral("frmCorvidel DataArrival"), fault->fault);
        return;
    }
    if (const auto *stray = std::get_if<receive::StrayFieldFault>(&decision)) {
        qCWarning(lcCorvidel).noquote()
            << QStringLiteral("frmCorvidel DataArrival Error # %1 not shown:").arg(stray->fault.number)
            << receive::describe(decision);
        return;
    }
    if (const auto *purge = std::get_if<receive::Purge>(&decision)) {
        // A window not yet built lists nothing.
        if (m_store)
            m_store->purge(purge->file);
        return;
    }
    if (const auto *control = std::get_if<receive::Control>(&decision)) {
        // Remembered on the disk first: a restart, a reboot above all, must not let the same
        // command in again.
        if (const Fault f = m_verifier.keep()) {
            qCWarning(lcCorvidel).noquote() << receive::describe(decision)
                                            << "- not carried out, the memory of accepted commands cannot be "
                                               "written:"
                                            << f.description;
            return;
        }
        qCInfo(lcCorvidel).noquote() << receive::describe(decision);
        carryOut(control->action, datagram);
        return;
    }
    if (std::holds_alternative<receive::ControlIgnored>(decision) && auth.check == signing::Check::Verified) {
        // Not done here, but another copy of it must not be done later either.
        if (const Fault f = m_verifier.keep())
            qCWarning(lcCorvidel).noquote() << "The memory of accepted commands cannot be written:"
                                            << f.description;
    }
    if (std::holds_alternative<receive::SchedulerActive>(decision)) {
        // Only an open editor shows it; one opened later asks again.
        if (auto *editor = findChild<frmCorvidelSchedule *>())
            editor->setSchedulerActive();
        return;
    }
    const auto *message = std::get_if<receive::NewMessage>(&decision);
    if (!message) {
        if (std::holds_alternative<receive::ControlRefused>(decision))
            qCWarning(lcCorvidel).noquote() << receive::describe(decision);
        else if (!std::holds_alternative<receive::Ignore>(decision))
            qCInfo(lcCorvidel).noquote() << receive::describe(decision);
        return;
    }

    qCInfo(lcCorvidel).noquote() << receive::describe(decision);
    ensureWindow();
    m_store->listNewMessage(*message);
    if (message->sound.fault) {
        m_arrivalReports.post(QStringLiteral("frmCorvidel DataArrival"), message->sound.fault);
        return;
    }

    const bool trayless = !m_tray->isAvailable();
    const bool wasActive = isActiveWindow();
    setVisible(true);
    switch (message->notify) {
    case receive::NotifyMode::Flash:
        if (isMinimized()) {
            m_timFlash->start();
        } else {
            m_timFlash->stop();
            m_tray->stopBlinking();
        }
        break;
    case receive::NotifyMode::Popup:
        m_timFlash->stop();
        m_tray->stopBlinking();
        PopUpForm();
        break;
    case receive::NotifyMode::None:
        break;
    }
    // The window goes to the screen before the sound starts: opening the sound device the
    // first time takes longer than showing the window.
    if (isVisible())
        QGuiApplication::sync();
    if (message->showNow && isVisible())
        announceArrival(wasActive);
    if (message->sound.beep)
        modGeneral::Beep(soundPlayer());
    else
        modGeneral::PlayWavFile(soundPlayer(), message->sound.path.chopped(4), QStringLiteral("async"));
    if (trayless)
        StationTray::notify(tr("New message from %1").arg(message->entry.from), message->entry.file);
    m_store->ShowMsgCount();
}

void frmCorvidel::carryOut(ControlAction action, const ParsedDatagram &datagram)
{
    const QString where = QStringLiteral("frmCorvidel DataArrival");
    switch (action) {
    case ControlAction::DwnApp:
        st.gbAppClose = true;
        close();
        return;
    case ControlAction::LogOff:
        modGeneral::WinLogOffForce();
        return;
    case ControlAction::Reboot:
        modGeneral::WinRebootForce();
        return;
    case ControlAction::ShtDwn:
        modGeneral::WinShutDownForce();
        return;
    case ControlAction::UpdUsr:
        // A profile that cannot be read now leaves the station as it was; the report waits
        // until the read is over.
        if (const Fault f = modCorvidel::GetUserSettings(st)) {
            m_arrivalReports.post(QString(modCorvidel::UserDataWhere), f);
            return;
        }
        if (lblMsgUser)
            lblMsgUser->setText(modCorvidel::userLabelCaption(st));
        SetUsrForm();
        if (ui && st.gsUsrMode == QLatin1String("a"))
            SetUsrDefaults();
        if (ui)
            update();
        return;
    case ControlAction::ShellA: {
        QString commandLine;
        Fault f = datagram.actionArgument(3, commandLine);
        if (!f)
            f = modGeneral::ShellA(commandLine);
        if (f)
            m_arrivalReports.post(where, f);
        return;
    }
    case ControlAction::PlyWav: {
        QString sound;
        if (const Fault f = datagram.actionArgument(3, sound)) {
            m_arrivalReports.post(where, f);
            return;
        }
        modGeneral::PlayWavFile(soundPlayer(), datagram::soundNameWithoutWav(sound), QStringLiteral("async"));
        return;
    }
    case ControlAction::MsgBox: {
        MsgBoxArguments box;
        if (const Fault f = datagram.msgBoxArguments(box)) {
            m_arrivalReports.post(where, f);
            return;
        }
        static constexpr MessageBox::Icon icons[] = {MessageBox::Icon::Information, MessageBox::Icon::Exclamation,
                                                     MessageBox::Icon::Critical, MessageBox::Icon::Question};
        if (box.type >= 0 && box.type <= 3)
            st.msgBox->detachedBox(box.text, tr("System Message"), icons[box.type]);
        return;
    }
    case ControlAction::MAgent: {
        AgentArguments agent;
        if (const Fault f = datagram.agentArguments(agent)) {
            m_arrivalReports.post(where, f);
            return;
        }
        ShowAgent(this, st.gsAppPath, agent.character, agent.balloon, agent.text);
        return;
    }
    case ControlAction::Unknown:
        break;
    }
}

void frmCorvidel::winSock_ReadDrained()
{
    // From the event loop rather than inside the read: the endpoint listens again by then, and
    // the box's own event loop goes on receiving.
    if (m_arrivalReports.hasPending())
        QMetaObject::invokeMethod(
            this, [this] { m_arrivalReports.showPending(*st.msgBox); }, Qt::QueuedConnection);
}

void frmCorvidel::PurgeMsgFiles()
{
    const purge::Result result = purge::PurgeMsgFiles(st, [this](const QString &name) {
        const datagram::Built notice = datagram::pur(name);
        if (!notice) {
            qCWarning(lcCorvidel).noquote() << "no purge notice for" << name << ":" << notice.fault.description;
            return;
        }
        m_winSock->setUp();
        m_winSock->send(notice.text);
    });
    if (result.fault)
        reportError(*st.msgBox, QStringLiteral("frmCorvidel PurgeMsgFiles"), result.fault);
}

QIcon frmCorvidel::imgAdmin()
{
    return pngIcon(QStringLiteral(":/corvidel/admin.png"));
}

QIcon frmCorvidel::imgClient()
{
    return pngIcon(QStringLiteral(":/corvidel/client.png"));
}

void frmCorvidel::nameSeparators()
{
    // The menus' separators carry names of their own, like every other item.
    const struct
    {
        QMenu *menu;
        QStringList names;
    } menus[] = {
        {ui->mnuFile,
         {QStringLiteral("mnuHyp1"), QStringLiteral("mnuFileHyp3"), QStringLiteral("mnuFileHyp4"),
          QStringLiteral("mnuFileHyp5")}},
        {ui->mnuEdit, {QStringLiteral("mnuEditHyp1"), QStringLiteral("mnuEditHyp2")}},
        {ui->mnuFormat, {QStringLiteral("mnuFormatHyp1"), QStringLiteral("mnuFormatHyp2")}},
        {ui->mnuHelp, {QStringLiteral("mnuHelpHyp1")}},
    };
    for (const auto &m : menus) {
        qsizetype next = 0;
        for (QAction *a : m.menu->actions()) {
            if (a->isSeparator() && next < m.names.size())
                a->setObjectName(m.names[next++]);
        }
    }
}

bool frmCorvidel::GetUserSettings()
{
    if (const Fault f = modCorvidel::GetUserSettings(st)) {
        // The report gets the normal pointer; a busy pointer of start-up comes back after it.
        const bool busy = QApplication::overrideCursor() != nullptr;
        if (busy)
            QApplication::restoreOverrideCursor();
        reportError(*st.msgBox, modCorvidel::UserDataWhere, f);
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    if (lblMsgUser)
        lblMsgUser->setText(modCorvidel::userLabelCaption(st));
    return true;
}

void frmCorvidel::buildTrayMenu(bool admin)
{
    // What tray programs offer on the right button; quitting and sending are the administrator's.
    if (!m_trayMenu)
        m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("mnuTray"));
    m_trayMenu->clear();
    m_trayMenu->addAction(tr("&Open Corvidel"), this, &frmCorvidel::trayIcon_Click)
        ->setObjectName(QStringLiteral("mnuTrayOpen"));
    if (admin) {
        m_trayMenu
            ->addAction(tr("&Send Message..."), this,
                        [this] {
                            trayIcon_Click();
                            if (rtfMsgOut->toPlainText().trimmed().isEmpty())
                                rtfMsgOut->setFocus(Qt::OtherFocusReason);
                            else
                                cmdSend_Click();
                        })
            ->setObjectName(QStringLiteral("mnuTraySend"));
    }
    m_trayMenu
        ->addAction(tr("&About Corvidel"), this,
                    [this] {
                        frmCorvidelAbout about(st, this);
                        about.exec();
                    })
        ->setObjectName(QStringLiteral("mnuTrayAbout"));
    if (admin) {
        m_trayMenu->addSeparator();
        m_trayMenu
            ->addAction(tr("&Quit"), this,
                        [this] {
                            st.gbAppClose = true;
                            close();
                        })
            ->setObjectName(QStringLiteral("mnuTrayQuit"));
    }
    m_tray->setContextMenu(m_trayMenu);
}

void frmCorvidel::SetUsrForm()
{
    const bool admin = st.gsUsrMode == QLatin1String("a");
    m_tray->show(admin ? imgAdmin() : imgClient(), admin ? tr("Corvidel Admin") : tr("Corvidel Client"));
    buildTrayMenu(admin);
    if (ui)
        layOutForMode();
}

void frmCorvidel::layOutForMode()
{
    const bool admin = st.gsUsrMode == QLatin1String("a");
    const bool client = st.gsUsrMode == QLatin1String("c");
    if (!admin && !client)
        return;

    setWindowIcon(admin ? imgAdmin() : imgClient());
    for (QMenu *m : {mnuFile, mnuEdit, mnuFormat, mnuHelp})
        m->menuAction()->setVisible(admin);
    mnuDefault->setVisible(admin);
    mnuSendMsg->setVisible(admin);
    ui->mnuMessage->menuAction()->setVisible(admin);
    ui->mnuFileQuit->setVisible(admin);
    picToolBar->setVisible(admin);
    fraOutMsg->setVisible(admin);

    menuBar()->setVisible(admin);

    // Positions are taken from the table's twips as whole-pixel edges, so that rounding
    // never opens or closes a gap between two parts.
    const FormLayout l = layoutFor(admin, st.gsFrmSiz == QLatin1String("s"));
    const double ty = modGeneral::twipsPerPixel(this).y;
    const auto px = [ty](int twips) { return modGeneral::twipsToPixels(twips, ty); };
    const int inner = l.window - kClassicTitleAndBordersTwips - (admin ? kClassicMenuBarTwips : 0);
    const int toolBarGap = px(kFrameSideTwips);
    if (admin) {
        m_spcTop->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        picToolBar->setFixedHeight(px(l.outTop) - toolBarGap);
        m_spcToolBar->changeSize(0, toolBarGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        fraOutMsg->setFixedHeight(px(l.outTop + l.outHeight) - px(l.outTop));
        m_spcFrames->changeSize(0, px(l.incTop) - px(l.outTop + l.outHeight), QSizePolicy::Minimum,
                                QSizePolicy::Fixed);
    } else {
        m_spcTop->changeSize(0, px(l.incTop), QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_spcToolBar->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_spcFrames->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    fraIncMsg->setFixedHeight(px(l.incTop + l.incHeight) - px(l.incTop));
    // The editors keep the table's heights as far as the toolkit's frame title and buttons
    // leave room for them.
    const auto fit = [](QGroupBox *frame, QWidget *editor, int twipsHeight, int below) {
        const QMargins m = frame->contentsMargins();
        const QMargins lm = frame->layout()->contentsMargins();
        const int room = frame->height() - m.top() - m.bottom() - lm.top() - lm.bottom() - below;
        editor->setFixedHeight(std::max(0, std::min(twipsHeight, room)));
    };
    fraOutMsg->ensurePolished();
    fraIncMsg->ensurePolished();
    fit(fraOutMsg, rtfMsgOut, px(l.rtfOut), 0);
    fit(fraIncMsg, rtfMsgIn, px(l.rtfIn),
        ui->layMsgNav->sizeHint().height() + fraIncMsg->layout()->spacing());
    // The window's least size follows the parts now shown before the height is set.
    ui->layMain->activate();
    layout()->activate();
    m_userLabelPlacer->place();
    const int menuHeight = admin ? menuBar()->sizeHint().height() : 0;
    resize(width(), menuHeight + px(inner));
}

void frmCorvidel::setUpLayout()
{
    // The table places the parts; fixed spacers between them carry its gaps.
    QVBoxLayout *lay = ui->layMain;
    const int side = modGeneral::twipsToPixels(kFrameSideTwips, modGeneral::twipsPerPixel(this).x);
    lay->setSpacing(0);
    lay->setContentsMargins(side, 0, side, 0);
    m_spcTop = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_spcToolBar = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_spcFrames = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    lay->insertItem(lay->indexOf(fraIncMsg), m_spcFrames);
    lay->insertItem(lay->indexOf(fraOutMsg), m_spcToolBar);
    lay->insertItem(0, m_spcTop);
    lay->addStretch(1);
    // Inside the frames: the editor under the title, the count and buttons under the editor.
    for (QGroupBox *frame : {fraOutMsg, fraIncMsg}) {
        frame->layout()->setContentsMargins(side, 0, side, side);
        frame->layout()->setSpacing(side);
    }
}

void frmCorvidel::SetUsrDefaults()
{
    ensureWindow();
    m_editor->SetUsrDefaults();
    update();
}

void frmCorvidel::connectMenus()
{
    // The keys every desktop program answers to, shown beside the menu items.
    const struct
    {
        QAction *item;
        QList<QKeySequence> keys;
    } shortcuts[] = {
        {ui->mnuFileNew, {QKeySequence::New}},
        {ui->mnuFileOpen, {QKeySequence::Open}},
        {ui->mnuFileSave, {QKeySequence::Save}},
        {ui->mnuFilePrint, {QKeySequence::Print}},
        {ui->mnuFileQuit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {ui->mnuEditCut, {QKeySequence::Cut}},
        {ui->mnuEditCopy, {QKeySequence::Copy}},
        {ui->mnuEditPaste, {QKeySequence::Paste}},
        {ui->mnuSelectAll, {QKeySequence::SelectAll}},
        {ui->mnuFormatBold, {QKeySequence::Bold}},
        {ui->mnuFormatItalic, {QKeySequence::Italic}},
        {ui->mnuFormatUnderline, {QKeySequence::Underline}},
        {ui->mnuSendMsg, {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}},
        {ui->mnuHelpHelp, {QKeySequence::HelpContents}},
    };
    for (const auto &s : shortcuts)
        s.item->setShortcuts(s.keys);
    connect(ui->mnuFileQuit, &QAction::triggered, this, [this] {
        st.gbAppClose = true;
        close();
    });
    connect(ui->cmdExit, &QToolButton::clicked, this, &frmCorvidel::cmdExit_Click);
    connect(ui->mnuFileExit, &QAction::triggered, this, &frmCorvidel::cmdExit_Click);
    connect(ui->mnuHelpHelp, &QAction::triggered, this, [this] {
        const QString page = modGeneral::manualPage(st.gsDataPath, st.gsAppPath);
        if (page.isEmpty())
            showNotice(tr("The Corvidel manual is not installed on this computer..."));
        else
            modGeneral::LaunchBrowser(*st.msgBox, this, page);
    });
    connect(ui->mnuHelpAbout, &QAction::triggered, this, [this] {
        frmCorvidelAbout about(st, this);
        about.exec();
    });
    connect(ui->cmdSend, &QToolButton::clicked, this, &frmCorvidel::cmdSend_Click);
    connect(ui->mnuSendMsg, &QAction::triggered, this, &frmCorvidel::cmdSend_Click);
    connect(ui->mnuFileSetup, &QAction::triggered, this, [this] { showSystemPassword(st, *this); });
    connect(ui->mnuFileScheduler, &QAction::triggered, this, [this] {
        // Created on first use, gone again when it closes.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        frmCorvidelSchedule editor(st, winSock(), this);
        QApplication::restoreOverrideCursor();
        editor.exec();
    });
    connect(ui->mnuDefault, &QAction::triggered, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        frmCorvidelUsrDefaults defaults(st, this, ui->comFontSize, [this](const QString &path) {
            if (path.isEmpty())
                modGeneral::Beep(soundPlayer());
            else
                soundPlayer().playFile(path, false);
        });
        QApplication::restoreOverrideCursor();
        defaults.exec();
    });
}

SoundPlayer &frmCorvidel::soundPlayer()
{
    if (!m_sound)
        m_sound = new SoundPlayer(this);
    return *m_sound;
}

void frmCorvidel::PopUpForm()
{
    ensureWindow();
    showNormal();
    update();
    setVisible(true);
    showNormal();
    modGeneral::SetFormTopMost(this, true);
    raise();
    activateWindow();
    modGeneral::SetFormTopMost(this, false);
}

void frmCorvidel::announceArrival(bool wasActive)
{
    // The toolkit's bridge passes no alerts on to the accessibility bus; what a screen reader
    // reads for sure is the control that takes the focus, by its name and its text. A user who
    // was typing an outgoing message keeps the focus there.
    if (wasActive && rtfMsgOut->hasFocus())
        return;
    rtfMsgIn->setFocus(Qt::OtherFocusReason);
}

void frmCorvidel::goToTray()
{
    if (m_tray->isAvailable()) {
        hide();
        setWindowState(windowState() | Qt::WindowMinimized);
    } else {
        showMinimized();
    }
}

void frmCorvidel::cmdExit_Click()
{
    modGeneral::SetFormTopMost(this, false);
    m_timFlash->stop();
    m_tray->stopBlinking();
    goToTray();
}

void frmCorvidel::trayIcon_Click()
{
    m_timFlash->stop();
    m_tray->stopBlinking();
    PopUpForm();
    SetUsrDefaults();
    if (st.gsUsrMode == QLatin1String("a"))
        rtfMsgOut->setFocus();
    else
        rtfMsgIn->setFocus();
}

void frmCorvidel::timFlash_Timer()
{
    QApplication::alert(this);
    m_tray->blink();
}

void frmCorvidel::Form_Activate()
{
    ensureWindow();
    showNormal();
    m_timFlash->stop();
    m_tray->stopBlinking();
    if (st.gbSendReady) {
        broadcastPrepared();
        return;
    }
    if (st.gbUsrUpdate) {
        st.gbUsrUpdate = false;
        if (GetUserSettings()) {
            SetUsrForm();
            if (st.gsUsrMode == QLatin1String("a"))
                SetUsrDefaults();
        }
        update();
    }
    if (!st.gbFirstActivate && st.gsUsrMode == QLatin1String("a")) {
        if (!rtfMsgOut->document()->isEmpty())
            rtfMsgOut->moveCursor(QTextCursor::End);
        rtfMsgOut->setFocus();
    }
    st.gbFirstActivate = false;
    noteShownMessage();
}

void frmCorvidel::addSentMessagesMenu()
{
    auto *item = new QAction(tr("Sent &Messages..."), this);
    item->setObjectName(QStringLiteral("mnuFileSent"));
    const QList<QAction *> actions = mnuFile->actions();
    const qsizetype at = actions.indexOf(ui->mnuFileScheduler);
    mnuFile->insertAction(at >= 0 && at + 1 < actions.size() ? actions.at(at + 1) : nullptr, item);
    connect(item, &QAction::triggered, this, [this] {
        if (!m_sentWindow)
            m_sentWindow = new SentMessagesWindow(SentMessages::defaultPath(), this);
        m_sentWindow->reload();
        m_sentWindow->show();
        m_sentWindow->raise();
        m_sentWindow->activateWindow();
    });
}

void frmCorvidel::recordSent(const QStringList &datagrams)
{
    QString file;
    QStringList readers;
    const Fault f = recipientsOf(usrFilePath(st.gsDataPath), datagrams, file, readers);
    if (!f && !file.isEmpty())
        if (const Fault g = SentMessages::recordSent(SentMessages::defaultPath(), file, st.now(), readers))
            qCWarning(lcCorvidel).noquote() << "The sent message is not kept:" << g.description;
    if (m_sentWindow)
        m_sentWindow->reload();
}

void frmCorvidel::noteShownMessage()
{
    if (!m_messageLoaded || !m_store || !isVisible() || isMinimized())
        return;
    const qsizetype i = st.giMsgIdx - 1;
    if (i < 0 || i >= m_store->index().count())
        return;
    if (!m_receipts)
        m_receipts = std::make_unique<ReceiptSender>(st, *m_winSock);
    const MessageEntry &entry = m_store->index().at(i);
    m_receipts->shown(entry.file, entry.from);
}

void frmCorvidel::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A minimised window is not one the user came to, whatever the platform reports.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized())
        Form_Activate();
}

void frmCorvidel::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The user resizing or restoring the window has seen it; a minimised one has not.
    if (!isMinimized()) {
        m_timFlash->stop();
        m_tray->stopBlinking();
    }
}

void frmCorvidel::closeEvent(QCloseEvent *event)
{
    if (!st.gbAppClose) {
        event->ignore();
        cmdExit_Click();
        return;
    }
    // The program really ends.
    m_tray->remove();
    modGeneral::SetFormTopMost(this, false);
    m_timFlash->stop();
    m_winSock->close();
    event->accept();
    hide();
    QApplication::quit();
}

void frmCorvidel::clearOutgoing()
{
    ensureWindow();
    m_editor->cmdClear_Click();
}

void frmCorvidel::cmdSend_Click()
{
    ensureWindow();
    if (rtfMsgOut->toPlainText().trimmed().isEmpty()) {
        showNotice(tr("There is no message text to send..."));
        rtfMsgOut->setFocus();
        return;
    }
    if (!st.gbMsgUnsent) {
        showNotice(tr("The current message has been already sent..."));
        rtfMsgOut->setFocus();
        return;
    }
    {
        frmCorvidelSndMsg dialog(st, *rtfMsgOut, fraOutMsg, this);
        dialog.exec();
    }
    // Closing the dialog normally activates this window again, which broadcasts; where the
    // platform does not, the prepared datagrams still go out.
    QTimer::singleShot(0, this, [this] {
        if (st.gbSendReady)
            broadcastPrepared();
    });
}

void frmCorvidel::showNotice(const QString &text)
{
    st.gtMsgBox = {QStringLiteral("popup"), msgicon::Information, text, tr("&OK"), QString(), QString(), 0};
    st.msgBox->ownBox(st.gtMsgBox);
}

void frmCorvidel::broadcastPrepared()
{
    const bool sendsSomething =
        st.gsMsgCmd == QLatin1String("grp") || st.gsMsgCmd == QLatin1String("usr");
    if (sendsSomething) {
        m_winSock->setUp();
        const int last = st.gsMsgCmd == QLatin1String("grp") ? 1 : st.giSendCount;
        for (int i = 1; i <= last && i < st.gsSendList.size(); ++i) {
            if (!st.gsSendList[i].isEmpty())
                m_winSock->send(signForSending(st, st.gsSendList[i]));
        }
        recordSent(st.gsSendList.mid(1, last));
        fraOutMsg->setTitle(tr("Outgoing Message - Sent"));
    }
    st.gsSendList.clear();
    st.giSendCount = 0;
    st.gbSendReady = false;
    st.gbMsgUnsent = false;
    st.gsMsgFile.clear();
    st.gsMsgCmd.clear();
}

bool frmCorvidel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    // Only keys meant for this window or its controls.
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && key->key() == Qt::Key_X) {
        st.gbAppClose = true;
        close();
        return true;
    }
    if (mods == Qt::AltModifier && key->key() == Qt::Key_C) {
        clearOutgoing();
        return true;
    }
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && key->key() == Qt::Key_S) {
        // The draft stays: opening the console never costs the administrator typed text.
        showSystemPassword(st, *this);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace corvidel
