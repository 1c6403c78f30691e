#include "Receiver.h"

#include "platform/modGeneral.h"

#include <optional>

namespace corvidel::receive {

namespace {

// Network text in a log line: control characters written as escapes, so a name cannot forge
// lines of its own.
QString printable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Whether the file's latest entry arrived within the duplicate window of `now`; either way
// round, so that a clock set back does not turn one message into two.
bool listedJustNow(const MessageIndex &index, const QString &file, const QDateTime &now)
{
    for (qsizetype i = index.count() - 1; i >= 0; --i) {
        const MessageEntry &e = index.at(i);
        if (e.file != file)
            continue;
        const QDateTime listed = QDateTime::fromString(e.stamp, QStringLiteral("yyyyMMddHHmmss"));
        return listed.isValid() && qAbs(listed.secsTo(now)) <= DuplicateWindowSecs;
    }
    return false;
}

Decision newMessage(const Station &st, const ParsedDatagram &d, const MessageIndex &index, const QString &to,
                    const QString &group, const Authenticity &auth)
{
    const QString file = d.messageFile();
    if (!datagram::isPlainMessageFileName(file))
        return UnsafeFileName{file};
    // A signed message whose very signature was seen before is the same datagram come again
    // (a relay and a directed broadcast both carry it, or a relay hands it on after an outage),
    // however late: never a second, "unverified" copy.
    if (listedJustNow(index, file, st.now()) || auth.check == signing::Check::Replayed)
        return Duplicate{file};
    NewMessage m;
    m.entry = {MessageIndex::stampOf(st.now()), file, d.sender(), to, group};
    m.unverified = auth.stationTrustsKeys && auth.check != signing::Check::Verified;
    m.showNow = st.gsShowRecent != QLatin1String("false") || index.isEmpty();
    m.sound = alertSound(st);
    m.notify = notifyMode(st.gsNotifyMode);
    return m;
}

// Only a verified command of a key trusted for control, not this station's own, is counted and
// carried out; anything else addressed here is refused with a line in the log, whatever its
// fields.
std::optional<Decision> refusedControl(const Station &st, const ParsedDatagram &d, const Authenticity &auth)
{
    const bool controlSigned = auth.check == signing::Check::Verified && auth.controlAllowed;
    if (controlSigned && !auth.ownCommand)
        return std::nullopt;
    if (!d.hasField(1) || !d.addresses(st.gsUserName, st.gsUsrGroups))
        return Ignore{};
    if (auth.ownCommand)
        return ControlIgnored{};
    if (auth.check == signing::Check::Verified)
        return ControlRefused{d.actionKeyword(), signing::Check::MessagesOnly};
    return ControlRefused{d.actionKeyword(), auth.check};
}

Decision control(const Station &st, const ParsedDatagram &d)
{
    if (!d.addresses(st.gsUserName, st.gsUsrGroups))
        return Ignore{};
    Control c;
    c.action = d.action();
    c.actionKeyword = d.actionKeyword();
    for (qsizetype n = 3; n < d.fieldCount(); ++n)
        c.arguments.append(datagram::trimBlanks(d.field(n)));
    return c;
}

} // namespace

AlertSound alertSound(const Station &st)
{
    AlertSound s;
    if (st.gsUsrWavFile == QLatin1String("None")) {
        s.beep = true;
        return s;
    }
    if (st.gsUsrWavFile.size() < 4) {
        s.fault = {errnum::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")};
        return s;
    }
    s.name = st.gsUsrWavFile.chopped(4);
    s.path = modGeneral::SoundFilePath(st.gsAppPath, s.name + QLatin1String(".wav"));
    return s;
}

NotifyMode notifyMode(const QString &gsNotifyMode)
{
    if (gsNotifyMode == QLatin1String("p"))
        return NotifyMode::Popup;
    if (gsNotifyMode == QLatin1String("f"))
        return NotifyMode::Flash;
    return NotifyMode::None;
}

Decision decide(Station &st, const ParsedDatagram &d, const MessageIndex &index, const Authenticity &auth)
{
    switch (d.command()) {
    case Command::Empty:
    case Command::Unknown:
        return Ignore{};
    case Command::Sch:
        return d.namesScheduler(st.gsSchedulerPc) ? Decision(SchedulerActive{}) : Decision(Ignore{});
    case Command::Ctu:
    case Command::Ctg:
        if (auto refused = refusedControl(st, d, auth))
            return *refused;
        break;
    default:
        break;
    }
    // A short datagram is a fault only for the station it names.
    if (Fault f = d.checkFields()) {
        const bool named =
            d.command() != Command::Pur && d.hasField(1) && d.addresses(st.gsUserName, st.gsUsrGroups);
        return named ? Decision(FieldFault{f}) : Decision(StrayFieldFault{f, d.text()});
    }

    switch (d.command()) {
    case Command::Usr:
        if (!d.addresses(st.gsUserName, st.gsUsrGroups))
            return Ignore{};
        return newMessage(st, d, index, d.recipient(), QString(), auth);
    case Command::Grp:
        if (!d.addresses(st.gsUserName, st.gsUsrGroups))
            return Ignore{};
        return newMessage(st, d, index, QString(), d.groupFlags(), auth);
    case Command::Ctu:
    case Command::Ctg:
        return control(st, d);
    case Command::Pur: {
        const QString file = d.messageFile();
        if (!datagram::isPlainMessageFileName(file))
            return UnsafeFileName{file};
        return Purge{file};
    }
    default:
        return Ignore{};
    }
}

QString describe(const Decision &decision)
{
    struct
    {
        QString operator()(const Ignore &) const { return QStringLiteral("ignored"); }
        QString operator()(const FieldFault &f) const
        {
            return QStringLiteral("too few fields (error %1)").arg(f.fault.number);
        }
        QString operator()(const StrayFieldFault &f) const
        {
            return QStringLiteral("too few fields (error %1) in a datagram not for this station: %2")
                .arg(f.fault.number)
                .arg(printable(f.text));
        }
        QString operator()(const NewMessage &m) const
        {
            return QStringLiteral("new message %1 from %2%3")
                .arg(printable(m.entry.file), printable(m.entry.from),
                     m.unverified ? QStringLiteral(" (unverified sender)") : QString());
        }
        QString operator()(const Duplicate &d) const
        {
            return QStringLiteral("duplicate of %1 dropped").arg(printable(d.file));
        }
        QString operator()(const UnsafeFileName &u) const
        {
            return QStringLiteral("unsafe message file name dropped: %1").arg(printable(u.file));
        }
        QString operator()(const Purge &p) const
        {
            return QStringLiteral("purge of %1").arg(printable(p.file));
        }
        QString operator()(const SchedulerActive &) const { return QStringLiteral("scheduler is active"); }
        QString operator()(const Control &c) const
        {
            return QStringLiteral("control action \"%1\" from a trusted key").arg(printable(c.actionKeyword));
        }
        QString operator()(const ControlRefused &c) const
        {
            return QStringLiteral("control action \"%1\" refused: %2")
                .arg(printable(c.actionKeyword), signing::describe(c.check));
        }
        QString operator()(const ControlIgnored &) const
        {
            return QStringLiteral("this station's own control command, not carried out here as asked");
        }
    } visitor;
    return std::visit(visitor, decision);
}

} // namespace corvidel::receive
