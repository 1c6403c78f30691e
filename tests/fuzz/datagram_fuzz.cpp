// Arbitrary bytes as a received datagram: parsing, every typed read and the addressing
// decisions must neither crash nor disagree with the split they are built on. Opens no
// sockets.

#include "platform/ScriptedMessageBox.h"
#include "platform/Signing.h"
#include "protocol/Datagram.h"
#include "protocol/Receiver.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

using namespace corvidel;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// A key the fuzzer cannot know: nothing it makes may pass for signed by it.
static signing::Verifier &verifier()
{
    static signing::Verifier v = [] {
        signing::KeyPair key;
        const QString path = QStringLiteral("/tmp/corvidel-fuzz-%1.key").arg(::getpid());
        signing::createKeyFile(path, true, key);
        std::remove(path.toLocal8Bit().constData());
        return signing::Verifier({{key.publicKey, QString()}});
    }();
    return v;
}

// A station in every group, trusting that key.
static Station &station()
{
    static ScriptedMessageBox box;
    static Station st = [] {
        Station s(box, Identity{QStringLiteral("pc07"), QStringLiteral("host07")},
                  [] { return QDateTime::fromSecsSinceEpoch(1797000000); });
        s.gsUserName = QStringLiteral("pc07");
        s.gsUsrGroups = QString(datagram::GroupFlagCount, QLatin1Char('x'));
        return s;
    }();
    return st;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The signature field: taken off whole or not at all, and never verified.
    QByteArray unsignedPart;
    const signing::Check signature = verifier().check(bytes, 1797000000, unsignedPart);
    check(signature != signing::Check::Verified && signature != signing::Check::Replayed);
    check(bytes.startsWith(unsignedPart));
    check(signature == signing::Check::Unsigned ? unsignedPart == bytes : bytes.at(unsignedPart.size()) == '|');

    // Nothing the fuzzer makes is carried out, nor counted as a control command with an error.
    const ParsedDatagram received = ParsedDatagram::fromBytes(unsignedPart);
    static const MessageIndex noMessages;
    const receive::Decision decision =
        receive::decide(station(), received, noMessages, {signature, true, true, false});
    check(!std::holds_alternative<receive::Control>(decision));
    if (received.command() == Command::Ctu || received.command() == Command::Ctg)
        check(!std::holds_alternative<receive::FieldFault>(decision) &&
              !std::holds_alternative<receive::StrayFieldFault>(decision));
    const ParsedDatagram d = ParsedDatagram::fromBytes(bytes);

    // Every byte is one character, and the text goes back to the same bytes.
    check(d.text().size() == bytes.size());
    if (bytes.size() <= datagram::MaxBytes) {
        QByteArray again;
        check(!datagram::encode(d.text(), again));
        check(again == bytes);
    }

    if (d.isEmpty()) {
        check(bytes.isEmpty() && d.fieldCount() == 0);
        return 0;
    }
    check(d.fieldCount() == d.text().count(QLatin1Char('|')) + 1);
    check(d.fields().join(QLatin1Char('|')) == d.text());
    check(d.keyword() == datagram::trimBlanks(d.field(0)));
    check(d.checkFields().isError() == (d.fieldCount() < d.requiredFieldCount()));

    // The typed reads, whatever the command.
    const QString reads[] = {d.recipient(),   d.groupFlags(),  d.sender(),
                             d.messageFile(), d.schedulerPc(), d.actionKeyword()};
    for (const QString &r : reads)
        check(!r.contains(QLatin1Char('|')));
    (void)d.action();
    (void)datagram::isPlainMessageFileName(d.messageFile());

    QString arg;
    for (qsizetype n = 0; n < 8; ++n)
        check(d.actionArgument(n, arg).isError() == (n < 3 || n >= d.fieldCount()));
    MsgBoxArguments box;
    if (!d.msgBoxArguments(box))
        check(box.type >= -1 && box.type <= 3);
    AgentArguments agent;
    (void)d.agentArguments(agent);

    // Addressing against a few station states, and a name built from the input itself.
    const QString names[] = {QStringLiteral("pc07"), d.recipient(), QString()};
    const QString groups[] = {QString(datagram::GroupFlagCount, QLatin1Char('x')), d.groupFlags(), QString()};
    for (const QString &name : names) {
        for (const QString &own : groups) {
            const bool addressed = d.addresses(name, own);
            if (d.command() == Command::Pur)
                check(addressed);
            if (d.command() == Command::Unknown || d.command() == Command::Sch)
                check(!addressed);
        }
        (void)d.namesScheduler(name);
    }
    if ((d.command() == Command::Usr || d.command() == Command::Ctu) && d.hasField(1))
        check(d.addresses(d.recipient(), QString()));

    // What a builder makes of the parsed fields parses back to the same reads.
    if (d.command() == Command::Usr && !d.checkFields()) {
        const datagram::Built built = datagram::usr(d.recipient(), d.sender(), d.messageFile());
        if (built) {
            const ParsedDatagram again = ParsedDatagram::parse(built.text);
            check(again.recipient() == d.recipient() && again.messageFile() == d.messageFile());
        }
    }
    return 0;
}
