#include "frmCorvidel.h"

#include "ui_frmCorvidel.h"

#include "platform/ErrorReport.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>

namespace corvidel {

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

} // namespace

frmCorvidel::frmCorvidel(Station &station, StartUpOptions options, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmCorvidel>()), st(station), m_options(std::move(options)),
      m_winSock(new Endpoint(this))
{
    ui->setupUi(this);
    lvMsg = ui->lvMsg;
    rtfMsgIn = ui->rtfMsgIn;
    rtfMsgOut = ui->rtfMsgOut;
    lblMsgUser = ui->lblMsgUser;
    connect(m_winSock, &Endpoint::datagramReceived, this,
            [this](const QByteArray &bytes, const QHostAddress &) { winSock_DataArrival(bytes); });
}

frmCorvidel::~frmCorvidel() = default;

int frmCorvidel::endStartUp(const QString &message, int exitCode)
{
    QApplication::restoreOverrideCursor();
    st.gtMsgBox = {QStringLiteral("screen"), msgicon::Information, message, QStringLiteral("&OK"), QString(),
                   QString(), 0};
    st.msgBox->ownBox(st.gtMsgBox);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return exitCode;
}

int frmCorvidel::Form_Load()
{
    if (!m_instance.tryAcquire()) {
        st.msgBox->standardBox(QStringLiteral("Corvidel is already loaded...\r\rClick the Corvidel icon in your "
                                              "system tray."),
                               QStringLiteral("Corvidel"), MessageBox::Icon::Exclamation);
        return 1;
    }
    HourglassPointer hourglass;
    hide();

    const QColor firstColour = fromColorRef(st.glColor[0]);
    rtfMsgOut->setTextColor(firstColour);
    rtfMsgIn->setTextColor(firstColour);

    lvMsg->clear();
    const auto tpp = modGeneral::twipsPerPixel(this);
    const struct
    {
        const char *caption;
        int twips;
    } columns[] = {{"Msg Stamp", 1430}, {"Msg File", 1660}, {"Msg From", 1400}, {"Msg To", 1430}, {"Msg Group", 1600}};
    QStringList captions;
    for (const auto &c : columns)
        captions << QString::fromLatin1(c.caption);
    lvMsg->setColumnCount(int(captions.size()));
    lvMsg->setHeaderLabels(captions);
    for (int i = 0; i < int(std::size(columns)); ++i)
        lvMsg->setColumnWidth(i, modGeneral::twipsToPixels(columns[i].twips, tpp.x));

    setWindowState(Qt::WindowMinimized);
    st.gbFirstActivate = true;
    lblMsgUser->setFrameShape(QFrame::NoFrame);

    const StartUpOutcome outcome = loadStationSettings(st, m_options);
    const int exitCode = startUpExitCode(outcome.stop);
    switch (outcome.stop) {
    case StartUpStop::None:
        break;
    case StartUpStop::MissingLocalIni:
        qCCritical(lcCorvidel).noquote() << "No Corvidel.ini found; looked at:" << outcome.searched.join(u", ");
        return endStartUp(startUpMessage(outcome.stop), exitCode);
    case StartUpStop::DataFolderMissing:
        qCCritical(lcCorvidel).noquote() << "The data folder" << st.gsDataPath << "named in" << st.gsLocalIni
                                         << "does not exist";
        return exitCode;
    case StartUpStop::DataPathUndefined:
        return endStartUp(startUpMessage(outcome.stop), exitCode);
    case StartUpStop::PortInvalid:
        if (outcome.fault)
            qCCritical(lcCorvidel).noquote() << outcome.fault.description;
        return endStartUp(startUpMessage(outcome.stop), exitCode);
    }

    // The station's own profile and the window layout it asks for come next, once the
    // profile files exist: GetUserSettings, then the work area, then SetUsrForm.
    readWorkArea();

    setUpEndpoint();
    modGeneral::CenterForm(this, QStringLiteral("Screen"), nullptr, &st);
    // Administrator stations purge expired messages and apply the editor defaults here.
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
    if (!m_winSock->bind(port)) {
        qCWarning(lcCorvidel) << "Cannot bind UDP port" << port << "- this station will not receive messages";
        return;
    }
    m_winSock->setUp();
}

void frmCorvidel::winSock_DataArrival(const QByteArray &bytes)
{
    const ParsedDatagram datagram = ParsedDatagram::fromBytes(bytes);
    if (datagram.isEmpty())
        return;
    // Deciding and acting on datagrams comes with the receiving station.
    qCDebug(lcCorvidel).noquote() << "datagram:" << datagram.text();
}

} // namespace corvidel
