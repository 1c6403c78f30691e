#include "frmCorvidel.h"

#include "ui_frmCorvidel.h"

#include "Activation.h"
#include "ArrivalHandler.h"
#include "ArrivalNotice.h"
#include "EditorCommands.h"
#include "MenuCommands.h"
#include "MessageStore.h"
#include "ModeLayout.h"
#include "StationTray.h"
#include "X11Hints.h"
#include "platform/AgentFolders.h"
#include "protocol/ReceivedList.h"

#include "platform/Sound.h"
#include "widgets/Browser.h"

#include "directory/UsrFile.h"
#include "platform/ErrorReport.h"
#include "platform/FileNames.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "protocol/Outgoing.h"
#include "protocol/Purge.h"
#include "protocol/ReadReceipt.h"
#include "protocol/Receiver.h"
#include "protocol/SentMessages.h"
#include "recipients/frmCorvidelSndMsg.h"
#include "schedule/frmCorvidelSchedule.h"
#include "settings/UserProfile.h"
#include "widgets/StationStyle.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

// Resources of a static library are registered by hand.
static void initAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace corvidel {

static QIcon pngIcon(const QString &path)
{
    initAppResources();
    return readPngIcon(path);
}

namespace {

QColor fromColorRef(std::uint32_t ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// The lowest work area, in twips, that still takes the normal window layout.
constexpr long kNormalLayoutMinTwips = 8581;

} // namespace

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
        if (isVisible() && (isMinimized() || m_waitsMinimised))
            goToTray();
    });
    m_arrival = std::make_unique<ArrivalHandler>(st, static_cast<ArrivalWindow &>(*this));
    connect(m_winSock, &Endpoint::datagramReceived, m_arrival.get(), &ArrivalHandler::winSock_DataArrival);
    connect(m_winSock, &Endpoint::readDrained, m_arrival.get(), &ArrivalHandler::winSock_ReadDrained);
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
    MenuCommands::nameSeparators(*ui);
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
        if (m_noticePending && loaded) {
            m_noticePending = false;
            noticeArrival(m_noticePendingFrom, rtfMsgIn->toPlainText());
        }
        QTimer::singleShot(0, this, [this] { noteShownMessage(false); });
    });
    connect(m_store, &MessageStore::openLink, this,
            [this](const QString &address) { modGeneral::LaunchMessageLink(*st.msgBox, this, address); });
    if (m_settingsLoaded)
        m_store->restoreKept();
    m_menus = new MenuCommands(st, *this, *ui);
    // Scrolling or clicking the message is reading it.
    rtfMsgIn->viewport()->installEventFilter(this);
    m_editor = new EditorCommands(st, this);
    // The window sees key presses before its controls.
    qApp->installEventFilter(m_menus);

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
    lblMsgUser->setFrameShape(QFrame::NoFrame);
    // The window never takes the keyboard by being shown: a pop-up comes while the user types
    // elsewhere. What the user asks for activates it explicitly (bringUp).
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The incoming editor only shows text: Tab moves on to the buttons under it.
    rtfMsgIn->setTabChangesFocus(true);
    lblMsgUser->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_layout = std::make_unique<ModeLayout>(*this, *ui);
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
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::restoreOverrideCursor();
    st.gtMsgBox = {
        QStringLiteral("screen"), msgicon::Information, message, tr("&OK"), QString(), QString(), 0};
    st.msgBox->ownBox(st.gtMsgBox);
    if (busy)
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
        qCCritical(lcCorvidel).noquote()
            << "No safe runtime folder for the one-copy lock:" << m_instance.problem();
        st.msgBox->standardBox(tr("Corvidel cannot start: %1. Set XDG_RUNTIME_DIR or mend that folder.")
                                   .arg(m_instance.problem()),
                               QStringLiteral("Corvidel"), MessageBox::Icon::Critical);
        return 7;
    }
    // The busy pointer only where start-up has a window to show it over: an override pointer
    // concerns this program's windows alone, and a station starting into the tray has none (it
    // would only load the pointer theme).
    WaitCursor hourglass(!m_tray->isAvailable());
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
    // A suffix test, not a name filter: QDir's filters load the regular expression engine.
    const QStringList sounds =
        filenames::listFiles(st.gsAppPath, QStringLiteral(".wav"), Qt::CaseInsensitive);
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
    // Nor are fonts loaded ahead: that would hold 2 MiB on every seat all day; a window built
    // when a message comes loads them then, for about 9 ms (bench/README.md).
    if (m_tray->isAvailable())
        qCInfo(lcCorvidel) << "Waiting for messages in the tray";
    else
        waitMinimised();
    return 0;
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
    m_winSock->setBroadcastAddresses(st.broadcastAddresses);
    if (!m_winSock->bind(port)) {
        qCWarning(lcCorvidel) << "Cannot bind UDP port" << port << "- this station will not receive messages";
        return;
    }
    qCInfo(lcCorvidel) << "Listening on UDP port" << port;
    m_winSock->setUp();
}

void frmCorvidel::loadKeys()
{
    m_arrival->loadTrustedKeys();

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

MessageStore *frmCorvidel::builtMessageStore()
{
    return m_store;
}

void frmCorvidel::alertNewMessage(const receive::NewMessage &message)
{
    const bool wasActive = isActiveWindow();
    switch (message.notify) {
    case receive::NotifyMode::Flash:
        if (!isVisible() || isMinimized()) {
            waitMinimised();
            x11::setUrgent(this, true);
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
        if (!isVisible())
            waitMinimised();
        break;
    }
    // The window goes to the screen before the sound starts: opening the sound device the
    // first time takes longer than showing the window.
    if (isVisible())
        QGuiApplication::sync();
    if (message.showNow && isVisible())
        announceArrival(wasActive);
    if (message.sound.beep)
        modGeneral::Beep(soundPlayer());
    else
        modGeneral::PlayWavFile(soundPlayer(), message.sound.path.chopped(4), QStringLiteral("async"));
    // A pop-up that did not reach the screen is carried by the notification too.
    const bool unseen = message.notify == receive::NotifyMode::Popup && (!isVisible() || isMinimized());
    if (notifiesArrivals() || unseen) {
        m_noticeCritical = message.notify == receive::NotifyMode::Popup;
        if (message.showNow && !m_messageLoaded) {
            // Its text once it is loaded.
            m_noticePending = true;
            m_noticePendingFrom = message.entry.from;
        } else {
            noticeArrival(message.entry.from, message.showNow ? rtfMsgIn->toPlainText() : QString());
        }
    }
    m_store->ShowMsgCount();
}

void frmCorvidel::showSchedulerActive()
{
    // Only an open editor shows it; one opened later asks again.
    if (auto *editor = findChild<frmCorvidelSchedule *>())
        editor->setSchedulerActive();
}

void frmCorvidel::showSentMessagesChanged()
{
    if (m_menus)
        m_menus->reloadSentMessages();
}

void frmCorvidel::showUserSettings()
{
    if (lblMsgUser)
        lblMsgUser->setText(modCorvidel::userLabelCaption(st));
    SetUsrForm();
    if (ui && st.gsUsrMode == QLatin1String("a"))
        SetUsrDefaults();
    if (ui)
        update();
}

QWidget &frmCorvidel::widget()
{
    return *this;
}

void frmCorvidel::PurgeMsgFiles()
{
    const purge::Result result = purge::PurgeMsgFiles(st, [this](const QString &name) {
        const datagram::Built notice = datagram::pur(name);
        if (!notice) {
            qCWarning(lcCorvidel).noquote()
                << "no purge notice for" << name << ":" << notice.fault.description;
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
    m_tray->setMenuMaker([this, admin] {
        if (!m_trayMenu)
            m_trayMenu = new QMenu(this);
        MenuCommands::fillTrayMenu(*m_trayMenu, st, *this, admin);
        return m_trayMenu;
    });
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
    m_layout->apply(admin, st.gsFrmSiz == QLatin1String("s"));
}

void frmCorvidel::SetUsrDefaults()
{
    ensureWindow();
    m_editor->SetUsrDefaults();
    update();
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
    // weston's X11 window manager gives the keyboard to every window it maps: there the
    // notification carries the message and the window waits for the user's Open.
    if (!isVisible() && x11::windowManagerName() == "Weston WM")
        return;
    m_waitsMinimised = false;
    // mutter brings an iconic window back only by activating it, which takes the keyboard:
    // withdrawn and mapped anew in the normal state, it comes up without.
    if (isVisible() && isMinimized() && onX11()) {
        hide();
        x11::mapNormal(this);
    }
    // Above before it is mapped, so that a window manager that ignores raising a mapped
    // window still stacks it over the user's; lowered again once the user comes to it.
    modGeneral::SetFormTopMost(this, true);
    update();
    // A Wayland client cannot bring back its own minimised window; shown anew, it is seen.
    if (isMinimized() && onWayland())
        hide();
    if (!isVisible() || isMinimized())
        showNormal();
    raise();
    // _NET_WM_STATE_DEMANDS_ATTENTION and the urgency bit, until the window is activated.
    if (!isActiveWindow()) {
        QApplication::alert(this);
        x11::setUrgent(this, true);
    }
}

void frmCorvidel::waitMinimised()
{
    ensureWindow();
    m_waitsMinimised = true;
    if (onWayland()) {
        // Nothing there brings a minimised window back but the user: it waits hidden, and the
        // notification carries what comes.
        hide();
        qCInfo(lcCorvidel) << "Waiting for messages hidden: a Wayland client cannot restore its window";
        return;
    }
    if (isVisible()) {
        showMinimized();
        if (onX11())
            QTimer::singleShot(1000, this, &frmCorvidel::checkMinimised);
        return;
    }
    // Qt's X11 window leaves the minimised state, mapping itself, whenever its geometry is set,
    // as the first showing of a moved window does; so a hidden window is never made minimised.
    // Its native window takes its geometry first and is mapped with the iconic hint; then it is
    // minimised, which asks again a window manager that mapped it normal (mutter).
    winId();
    if (QWindow *handle = windowHandle())
        handle->setGeometry(geometry());
    // Where the window manager minimises nothing (weston), the window is never mapped at all.
    if (onX11() && !x11::windowManagerName().isEmpty() &&
        !x11::windowManagerSupports("_NET_WM_STATE_HIDDEN")) {
        qCInfo(lcCorvidel) << "Waiting for messages hidden: the window manager does not minimise windows";
        return;
    }
    const bool hinted = x11::mapIconic(this);
    show();
    setWindowState(windowState() | Qt::WindowMinimized);
    if (hinted)
        QTimer::singleShot(1000, this, &frmCorvidel::checkMinimised);
    else
        qCInfo(lcCorvidel) << "Waiting for messages minimised on the task bar";
}

void frmCorvidel::checkMinimised()
{
    // A window manager without minimised windows (sway, weston) leaves it in front: it waits
    // hidden instead, and the notification carries what comes.
    if (!m_waitsMinimised || !isVisible())
        return;
    if (x11::wmState(this) == 1) {
        hide();
        qCInfo(lcCorvidel) << "Waiting for messages hidden: the window manager does not minimise windows";
    } else {
        qCInfo(lcCorvidel) << "Waiting for messages minimised on the task bar";
    }
}

void frmCorvidel::bringUp()
{
    ensureWindow();
    m_waitsMinimised = false;
    if (isMinimized() && onWayland())
        hide();
    showNormal();
    raise();
    activateWindow();
}

bool frmCorvidel::onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool frmCorvidel::onWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

bool frmCorvidel::notifiesArrivals() const
{
    // Without a tray the window may wait unseen on a task bar; under Wayland no program can
    // put itself above the user's work.
    return !m_tray->isAvailable() || onWayland() ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void frmCorvidel::noticeArrival(const QString &from, const QString &text)
{
    if (!m_notice) {
        m_notice = new ArrivalNotice(this);
        connect(m_notice, &ArrivalNotice::openRequested, this, [this](const QString &token) {
            // Wayland's activation takes the token the server handed over.
            if (!token.isEmpty())
                qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
            m_timFlash->stop();
            m_tray->stopBlinking();
            bringUp();
            noteShownMessage(true);
        });
    }
    const QString body = ArrivalNotice::firstLines(text);
    m_notice->show(tr("New message from %1").arg(from), body.isEmpty() ? tr("A new message is waiting.") : body,
                   m_noticeCritical);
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
    modGeneral::SetFormTopMost(this, false);
    if (m_tray->isAvailable()) {
        // Hidden, not minimised: see waitMinimised.
        hide();
        m_waitsMinimised = false;
    } else {
        waitMinimised();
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
    bringUp();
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
    // The user is at the window: it no longer needs to stay above the others, nor the
    // notification to carry the message.
    modGeneral::SetFormTopMost(this, false);
    x11::setUrgent(this, false);
    if (m_notice)
        m_notice->close();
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
    noteShownMessage(true);
}

void frmCorvidel::recordSent(const QStringList &datagrams)
{
    QString file;
    QStringList readers;
    const Fault f = recipientsOf(usrFilePath(st.gsDataPath), datagrams, file, readers);
    if (!f && !file.isEmpty())
        if (const Fault g = SentMessages::recordSent(SentMessages::defaultPath(), file, st.now(), readers))
            qCWarning(lcCorvidel).noquote() << "The sent message is not kept:" << g.description;
    if (m_menus)
        m_menus->reloadSentMessages();
}

void frmCorvidel::noteShownMessage(bool userActed)
{
    if (!m_messageLoaded || !m_store || !isVisible() || isMinimized())
        return;
    // Shown is not read: a window that came up under or beside the user's work has not been
    // seen until the user acts on it.
    if (!userActed && !isActiveWindow())
        return;
    const qsizetype i = st.giMsgIdx - 1;
    if (i < 0 || i >= m_store->index().count())
        return;
    if (!m_receipts)
        m_receipts = std::make_unique<ReceiptSender>(st, *m_winSock);
    const MessageEntry &entry = m_store->index().at(i);
    m_receipts->shown(entry.file, entry.from);
}

bool frmCorvidel::eventFilter(QObject *watched, QEvent *event)
{
    if (rtfMsgIn && watched == rtfMsgIn->viewport() &&
        (event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress))
        noteShownMessage(true);
    return QMainWindow::eventFilter(watched, event);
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
    const bool sendsSomething = st.gsMsgCmd == QLatin1String("grp") || st.gsMsgCmd == QLatin1String("usr");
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

} // namespace corvidel
