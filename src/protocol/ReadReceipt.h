#pragma once

#include "Datagram.h"
#include "settings/Station.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <deque>
#include <optional>

namespace corvidel {

class Endpoint;

// Read receipts: "rcp|<sender of the message>|<reader>|<message file>", signed as every
// datagram a station sends when it has a key. Stations that predate it ignore the keyword, as
// they ignore any keyword they do not know.
namespace receipt {

inline constexpr QLatin1String Keyword{"rcp"};

datagram::Built build(const QString &sender, const QString &reader, const QString &messageFile);

struct Receipt
{
    QString sender; // trimmed, lower-cased
    QString reader; // trimmed, lower-cased
    QString file;   // trimmed, case kept
};

// A receipt's fields, when the datagram is a well-formed one naming a plain file name.
std::optional<Receipt> parse(const ParsedDatagram &datagram);

// [Messages] ReadReceipts of CorvidelSys.ini: a site turns receipts off with "false". Read
// only: an absent key means on, and nothing is written back.
bool enabled(const Station &st);

// Whether a receipt heard concerns the user's sent messages at all: it names this station's
// user as sender and is neither stale nor replayed.
bool concernsSent(const Station &st, const Receipt &receipt, signing::Check check);

// A receipt heard by the station that sent the message: kept with the user's sent messages.
// Signed by a trusted key, fresh and first seen, it marks the reader as having read it; unsigned
// or badly signed, as unverified; stale or replayed, it changes nothing. Returns whether the
// sent messages changed. (A station hands receipts to its ReceiptRecorder instead.)
bool record(const Station &st, const Receipt &receipt, signing::Check check, const QString &sentMessagesPath);

} // namespace receipt

// What a station says when a message is shown to its user: one receipt per message file, no
// more however often it is shown again.
class ReceiptSender
{
public:
    static constexpr size_t MaxRemembered = 1024;

    ReceiptSender(Station &st, Endpoint &endpoint) : m_st(st), m_endpoint(endpoint) {}

    // The message `file` from `sender` is on the user's screen. Returns whether a receipt went out.
    bool shown(const QString &file, const QString &sender);

private:
    Station &m_st;
    Endpoint &m_endpoint;
    QSet<QString> m_sent;
    std::deque<QString> m_order;
};

} // namespace corvidel
