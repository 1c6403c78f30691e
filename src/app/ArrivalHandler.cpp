// Reception: the path of one datagram from the endpoint to the window, top to bottom:
// signature, parse, decision, store, show (or a control command carried out).
#include "ArrivalHandler.h"

#include "ArrivalWindow.h"
#include "MessageStore.h"

#include "protocol/Datagram.h"
#include "protocol/Outgoing.h"
#include "protocol/ReadReceipt.h"
#include "protocol/ReceiptRecorder.h"
#include "protocol/Receiver.h"
#include "protocol/SentMessages.h"

namespace corvidel {

ArrivalHandler::ArrivalHandler(Station &station, ArrivalWindow &window)
    : st(station), m_window(window), m_control(station, window, m_arrivalReports)
{}

ArrivalHandler::~ArrivalHandler() = default;

void ArrivalHandler::loadTrustedKeys()
{
    m_trustedKeys = signing::TrustedKeysFile(signing::trustedKeysPath(st.gsLocalIni));
    refreshTrustedKeys();
    const QString memory = signing::defaultMemoryPath();
    if (const Fault f = m_verifier.openMemory(memory, st.now().toSecsSinceEpoch()))
        qCWarning(lcCorvidel).noquote()
            << "The memory of accepted commands" << memory
            << "cannot be read; commands signed before now are refused:" << f.description;
}

void ArrivalHandler::refreshTrustedKeys()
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

void ArrivalHandler::winSock_DataArrival(const QByteArray &bytes)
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
            connect(m_receiptRecorder.get(), &ReceiptRecorder::recorded, this,
                    [this] { m_window.showSentMessagesChanged(); });
        }
        m_receiptRecorder->post(r->file, r->reader, st.now(), auth.check == signing::Check::Verified);
        return;
    }
    static const MessageIndex noMessages;
    MessageStore *const store = m_window.builtMessageStore();
    const receive::Decision decision =
        receive::decide(st, datagram, store ? store->index() : noMessages, auth);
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
        if (store)
            store->purge(purge->file);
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
        m_control.carryOut(control->action, datagram);
        return;
    }
    if (std::holds_alternative<receive::ControlIgnored>(decision) && auth.check == signing::Check::Verified) {
        // Not done here, but another copy of it must not be done later either.
        if (const Fault f = m_verifier.keep())
            qCWarning(lcCorvidel).noquote()
                << "The memory of accepted commands cannot be written:" << f.description;
    }
    if (std::holds_alternative<receive::SchedulerActive>(decision)) {
        // Only an open editor shows it; one opened later asks again.
        m_window.showSchedulerActive();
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
    m_window.messageStore().listNewMessage(*message);
    if (message->sound.fault) {
        m_arrivalReports.post(QStringLiteral("frmCorvidel DataArrival"), message->sound.fault);
        return;
    }
    m_window.alertNewMessage(*message);
}

void ArrivalHandler::winSock_ReadDrained()
{
    // From the event loop rather than inside the read: the endpoint listens again by then, and
    // the box's own event loop goes on receiving.
    if (m_arrivalReports.hasPending())
        QMetaObject::invokeMethod(
            this, [this] { m_arrivalReports.showPending(*st.msgBox); }, Qt::QueuedConnection);
}

} // namespace corvidel
