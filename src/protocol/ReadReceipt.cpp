/*
 * Builds, parses and records read receipts, and sends one when a message is shown.
 * ReceiptSender::shown checks its per-file memory and the ReadReceipts setting, builds the text,
 * signs it and sends it after the endpoint set-up. A heard datagram goes through parse;
 * concernsSent then decides whether record writes it into the sent messages file.
 */
#include "ReadReceipt.h"

#include "Endpoint.h"
#include "Outgoing.h"
#include "SentMessages.h"
#include "platform/ProfileFile.h"
#include "settings/modCorvidel.h"

namespace corvidel {

namespace receipt {

datagram::Built build(const QString &sender, const QString &reader, const QString &messageFile)
{
    datagram::Built out;
    const QStringList fields{QString(Keyword), datagram::trimBlanks(sender), datagram::trimBlanks(reader),
                             datagram::trimBlanks(messageFile)};
    // Every field, the keyword included, must be non-empty after trimming and free of '|', the
    // separator; a single bad field faults the whole receipt.
    for (const QString &f : fields) {
        if (f.contains(QLatin1Char('|')) || f.isEmpty()) {
            out.fault = {errnum::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")};
            return out;
        }
    }
    out.text = fields.join(QLatin1Char('|'));
    return out;
}

std::optional<Receipt> parse(const ParsedDatagram &datagram)
{
    if (datagram.keyword() != Keyword || datagram.fieldCount() < 4)
        return std::nullopt;
    // Sender and reader are normalized for comparison with gsUserName; the file keeps its case.
    Receipt r{datagram::normalizedName(datagram.field(1)), datagram::normalizedName(datagram.field(2)),
              datagram::trimBlanks(datagram.field(3))};
    if (r.sender.isEmpty() || r.reader.isEmpty() || !datagram::isPlainMessageFileName(r.file))
        return std::nullopt;
    return r;
}

bool enabled(const Station &st)
{
    QString value;
    getPrivateProfileString(QStringLiteral("Messages"), QStringLiteral("ReadReceipts"),
                            QStringLiteral("true"), value, 8, modCorvidel::SysIniPath(st));
    // An absent key yields the default "true"; only "false", in any case and with surrounding
    // blanks, turns receipts off.
    return value.trimmed().toLower() != QLatin1String("false");
}

bool concernsSent(const Station &st, const Receipt &receipt, signing::Check check)
{
    // Unsigned and badly signed receipts still pass here; only stale and replayed ones are
    // refused.
    return receipt.sender == st.gsUserName && check != signing::Check::Stale &&
           check != signing::Check::Replayed;
}

bool record(const Station &st, const Receipt &receipt, signing::Check check, const QString &sentMessagesPath)
{
    if (!concernsSent(st, receipt, check))
        return false;
    bool changed = false;
    SentMessages::update(
        sentMessagesPath,
        [&](SentMessages &sent) {
            // The lambda returns whether noteReceipt changed anything; only a Verified check marks
            // the reading as verified.
            return sent.noteReceipt(receipt.file, receipt.reader, st.now(),
                                    check == signing::Check::Verified);
        },
        &changed);
    return changed;
}

} // namespace receipt

bool ReceiptSender::shown(const QString &file, const QString &sender)
{
    const QString name = datagram::trimBlanks(file);
    // A file already receipted in this run gets no second receipt; with receipts disabled nothing
    // is sent or remembered.
    if (m_sent.contains(name) || !receipt::enabled(m_st))
        return false;
    const datagram::Built d = receipt::build(sender, m_st.gsUserName, name);
    if (d.fault || !m_endpoint.isBound())
        return false;
    m_endpoint.setUp();
    // Only a send that reached at least one broadcast address is remembered, so a failed one is
    // tried again the next time the message is shown.
    if (!m_endpoint.send(signForSending(m_st, d.text)))
        return false;
    m_sent.insert(name);
    m_order.push_back(name);
    // Forgets the oldest names first once more than MaxRemembered are held; a forgotten file gets
    // a receipt again if shown again.
    while (m_order.size() > MaxRemembered) {
        m_sent.remove(m_order.front());
        m_order.pop_front();
    }
    return true;
}

} // namespace corvidel
