// The station's reception: each datagram from the endpoint checked, parsed, decided, stored,
// and then shown by the window or carried out by RemoteControl.
#pragma once

#include "RemoteControl.h"
#include "platform/ErrorReport.h"
#include "platform/Signing.h"
#include "settings/Station.h"

#include <QByteArray>
#include <QObject>

#include <memory>

namespace corvidel {

class ArrivalWindow;
class ReceiptRecorder;

// Holds what reception keeps between datagrams: the trusted keys and the memory of accepted
// signatures, the recorder of read receipts and the reports raised during a read. The window
// connects the endpoint to it and shows what it asks for.
class ArrivalHandler : public QObject
{
    Q_OBJECT

public:
    ArrivalHandler(Station &st, ArrivalWindow &window);
    ~ArrivalHandler() override;

    // The trusted keys and the memory of accepted signatures, read once at start-up.
    void loadTrustedKeys();

    // One datagram, as the endpoint read it.
    void winSock_DataArrival(const QByteArray &bytes);
    // After a read: shows the reports its datagrams raised, once reception listens again.
    void winSock_ReadDrained();

private:
    // The trusted keys are read again whenever their file changes.
    void refreshTrustedKeys();

    Station &st;
    ArrivalWindow &m_window;
    signing::Verifier m_verifier;
    signing::TrustedKeysFile m_trustedKeys;
    std::unique_ptr<ReceiptRecorder> m_receiptRecorder;
    // Reports raised by arriving datagrams; a box never stops reception.
    ReportQueue m_arrivalReports;
    RemoteControl m_control;
};

} // namespace corvidel
