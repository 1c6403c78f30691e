/*
 * Implements corvidel-send. parseArguments turns the command line into a Request. run then loads
 * the station settings, the user settings and an optional signing key, and checks every recipient.
 * After that it composes the body, claims and writes the message file, and marks it. It builds
 * send-list datagrams for users and then for groups, signs and sends them on the station's UDP
 * port, and records the sent message. Finally it may wait for signed read receipts. Each failure
 * maps to an exit status. Once the file is written, a failure before any datagram goes out removes
 * it. needsDocument separates the RTF and Markdown sources from the text and standard-input
 * sources that plainBody handles.
 */
#include "SendCommand.h"

#include "InstantMessageMark.h"
#include "MessageFile.h"
#include "MessageStamp.h"
#include "PlainRtf.h"
#include "SendList.h"
#include "directory/GrpFile.h"
#include "directory/UsrFile.h"
#include "platform/MessageBox.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "protocol/Outgoing.h"
#include "protocol/ReadReceipt.h"
#include "protocol/SentMessages.h"
#include "settings/StartUp.h"
#include "settings/Station.h"
#include "settings/UserProfile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <optional>

namespace corvidel::send {

namespace {

// Gives this file's free functions a tr() under the context "corvidel::send".
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(corvidel::send)
};

constexpr auto kPrefix = "corvidel-send: ";

// The option objects are kept together so parseArguments can register them and later read values
// through the same objects.
struct Options
{
    QCommandLineOption config{QStringLiteral("config"),
                              Tr::tr("Use this local Corvidel.ini and look nowhere else."), Tr::tr("file")};
    QCommandLineOption to{QStringLiteral("to"),
                          Tr::tr("A login to send to, or @ and a group's name or number; may be repeated."),
                          Tr::tr("login|@group")};
    QCommandLineOption text{QStringLiteral("text"), Tr::tr("The message as plain text."), Tr::tr("text")};
    QCommandLineOption file{QStringLiteral("file"), Tr::tr("The message as an RTF file."),
                            Tr::tr("message.rtf")};
    QCommandLineOption markdown{QStringLiteral("markdown"),
                                Tr::tr("The message as a Markdown file (\"-\": standard input)."),
                                Tr::tr("file")};
    QCommandLineOption from{QStringLiteral("from"), Tr::tr("The name on the message's From line."),
                            Tr::tr("name")};
    QCommandLineOption waitRead{QStringLiteral("wait-read"),
                                Tr::tr("Wait this many seconds for every recipient to read the message."),
                                Tr::tr("seconds")};

    void addTo(QCommandLineParser &parser)
    {
        parser.setApplicationDescription(
            Tr::tr("Sends a Corvidel message from a script. Without --text, --file or --markdown the "
                   "message is read from standard input."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({config, to, text, file, markdown, from, waitRead});
    }
};

// Text and standard input: the file is written without a text document.
class PlainBody : public MessageBody
{
public:
    // Returns an empty string on success and a message to print otherwise. --text is taken as
    // given, while standard input is read with a size limit and decoded as UTF-8.
    QString compose(const Request &request, QIODevice &input) override
    {
        if (request.source == Source::Text) {
            m_text = request.text;
        } else {
            QByteArray bytes;
            if (!readBounded(input, bytes))
                return Tr::tr("The message on standard input is too long.");
            m_text = QString::fromUtf8(bytes);
        }
        // Emptiness is judged on the split paragraphs, joined and trimmed, so input made only of
        // spaces, line breaks or paragraph separators is refused.
        if (plainParagraphs(m_text).join(QLatin1Char('\n')).trimmed().isEmpty())
            return Tr::tr("The message is empty.");
        return {};
    }

    QByteArray rtf(const QString &fromLine) override { return plainMessageRtf(m_text, fromLine); }

private:
    QString m_text;
};

// The group numbers named, or the names not found.
QList<int> groupNumbers(const QStringList &named, const QList<GrpRecEntry> &defined, QStringList &unknown)
{
    QList<int> numbers;
    for (const QString &group : named) {
        const QString wanted = group.trimmed();
        int found = 0;
        for (const GrpRecEntry &entry : defined) {
            if (entry.name.compare(wanted, Qt::CaseInsensitive) == 0 || entry.grpNo.trimmed() == wanted) {
                found = entry.grpNo.trimmed().toInt();
                break;
            }
        }
        if (found >= 1 && found <= datagram::GroupFlagCount)
            numbers.append(found);
        else
            unknown.append(QLatin1Char('@') + group);
    }
    return numbers;
}

void markAsInstantMessage(const QString &path)
{
    // The marker uses markHidden, and the local loop runs the retry timer. Its outcome is not
    // checked: the send goes on either way.
    InstantMessageMarker marker(path);
    QEventLoop loop;
    QObject::connect(&marker, &InstantMessageMarker::finished, &loop, &QEventLoop::quit);
    marker.start();
    // finished may already have been emitted inside start. Without this check, exec would wait for
    // a quit that never comes.
    if (!marker.isFinished())
        loop.exec();
}

// Waits for the receipts of `file`: each reader is printed as its receipt comes. Only a receipt
// signed by a trusted key, fresh and first seen, counts; others are named as unverified.
int waitForReaders(Station &st, Endpoint &endpoint, const QString &file, QSet<QString> waiting, int seconds,
                   QTextStream &out, QTextStream &err)
{
    signing::TrustedKeysFile keys(signing::trustedKeysPath(st.gsLocalIni));
    QStringList problems;
    // Problems with the trusted keys file are printed but do not stop the wait.
    keys.refresh(problems);
    for (const QString &p : std::as_const(problems))
        err << kPrefix << p << Qt::endl;
    signing::Verifier verifier(keys.keys());
    if (!verifier.hasTrustedKeys())
        err << kPrefix << Tr::tr("No trusted keys in %1: no receipt can be verified.").arg(keys.path())
            << Qt::endl;

    QSet<QString> unverified;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&endpoint, &Endpoint::datagramReceived, &loop, [&](const QByteArray &bytes) {
        QByteArray unsignedPart;
        // The current time lets the verifier judge freshness. The receipt is parsed from the part
        // that check hands back.
        const signing::Check check = verifier.check(bytes, st.now().toSecsSinceEpoch(), unsignedPart);
        const std::optional<receipt::Receipt> r = receipt::parse(ParsedDatagram::fromBytes(unsignedPart));
        // Receipts from other senders, for other files, or from readers no longer awaited are
        // ignored. Because counted readers leave waiting, a repeated receipt is ignored too.
        if (!r || r->sender != st.gsUserName || r->file.compare(file, Qt::CaseInsensitive) != 0 ||
            !waiting.contains(r->reader))
            return;
        if (check != signing::Check::Verified) {
            // An unverified reader is named once and stays in waiting, so a later verified receipt
            // from the same reader still counts.
            if (!unverified.contains(r->reader)) {
                unverified.insert(r->reader);
                out << Tr::tr("%1: unverified receipt (%2), not counted")
                           .arg(r->reader, signing::describe(check))
                    << Qt::endl;
            }
            return;
        }
        waiting.remove(r->reader);
        out << Tr::tr("%1 read it at %2")
                   .arg(r->reader, QLocale::c().toString(st.now(), QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            << Qt::endl;
        if (waiting.isEmpty())
            loop.quit();
    });
    // With no readers to wait for, the deadline and the loop are skipped and the result is Sent.
    if (!waiting.isEmpty()) {
        deadline.start(std::chrono::seconds(seconds));
        loop.exec();
    }
    if (waiting.isEmpty())
        return Sent;
    QStringList missing = waiting.values();
    // Sorted so the list of missing readers prints in a stable order.
    missing.sort();
    err << kPrefix << Tr::tr("Not read by: %1").arg(missing.join(QStringLiteral(", "))) << Qt::endl;
    return ReceiptsIncomplete;
}

} // namespace

bool readBounded(QIODevice &device, QByteArray &bytes)
{
    // Reading one byte past the limit separates input of exactly kMaxInputBytes, which is
    // accepted, from anything longer.
    bytes = device.read(kMaxInputBytes + 1);
    return bytes.size() <= kMaxInputBytes;
}

bool needsDocument(Source source)
{
    return source == Source::RtfFile || source == Source::Markdown;
}

std::unique_ptr<MessageBody> plainBody()
{
    return std::make_unique<PlainBody>();
}

QString documentHelper(const QString &executableDir)
{
    const QDir dir(executableDir);
    // Looks beside the executable first, then in ../libexec/corvidel. The first candidate that is
    // executable is returned, cleaned. Otherwise the result is empty.
    for (const QString &candidate :
         {dir.filePath(QLatin1String(kDocumentHelper)),
          dir.filePath(QStringLiteral("../libexec/corvidel/") + QLatin1String(kDocumentHelper))}) {
        if (::access(QFile::encodeName(candidate).constData(), X_OK) == 0)
            return QDir::cleanPath(candidate);
    }
    return {};
}

QString programDir(const QString &executableDir)
{
    const QDir dir(executableDir);
    QDir parent(dir);
    // Run from libexec/corvidel with a ../../bin beside it, the programs are looked for in that
    // bin. Any other location returns the executable's own folder.
    if (dir.dirName() == QLatin1String("corvidel") && parent.cdUp() &&
        parent.dirName() == QLatin1String("libexec") &&
        QFileInfo(dir.filePath(QStringLiteral("../../bin"))).isDir())
        return QDir::cleanPath(dir.filePath(QStringLiteral("../../bin")));
    return executableDir;
}

bool parseArguments(const QStringList &arguments, Request &request, QString &error, QString &helpOrVersion)
{
    QCommandLineParser parser;
    Options o;
    o.addTo(parser);
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    // Help and version return true with helpOrVersion set and the request unfilled. The caller
    // prints that text instead of sending.
    if (parser.isSet(QStringLiteral("help"))) {
        helpOrVersion = parser.helpText();
        return true;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        helpOrVersion = QCoreApplication::applicationName() + QLatin1Char(' ') +
                        QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return true;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = Tr::tr("Unexpected argument: %1").arg(parser.positionalArguments().constFirst());
        return false;
    }
    request.configFile = parser.value(o.config);
    for (const QString &to : parser.values(o.to)) {
        // Recipients are trimmed. An empty name, or "@" alone, is an error, and a repeated name is
        // kept only once, compared case-insensitively.
        const QString name = to.trimmed();
        // A recipient named twice gets the message once.
        if (name.startsWith(QLatin1Char('@')) && name.size() > 1) {
            if (!request.groups.contains(name.mid(1), Qt::CaseInsensitive))
                request.groups.append(name.mid(1));
        } else if (!name.isEmpty() && !name.startsWith(QLatin1Char('@'))) {
            if (!request.users.contains(name, Qt::CaseInsensitive))
                request.users.append(name);
        } else {
            error = Tr::tr("--to needs a login or @ and a group.");
            return false;
        }
        // This check runs after the name is stored, but the false result means the request is not
        // used.
        if (name.contains(QLatin1Char('|'))) {
            error = Tr::tr("A recipient cannot contain \"|\": %1").arg(name);
            return false;
        }
    }
    if (request.users.isEmpty() && request.groups.isEmpty()) {
        error = Tr::tr("Name at least one recipient with --to.");
        return false;
    }
    // The sources exclude each other. When none is given, the message comes from standard input.
    const int sources = int(parser.isSet(o.text)) + int(parser.isSet(o.file)) + int(parser.isSet(o.markdown));
    if (sources > 1) {
        error = Tr::tr("Give only one of --text, --file and --markdown.");
        return false;
    }
    if (parser.isSet(o.text)) {
        request.source = Source::Text;
        request.text = parser.value(o.text);
    } else if (parser.isSet(o.file)) {
        request.source = Source::RtfFile;
        request.file = parser.value(o.file);
    } else if (parser.isSet(o.markdown)) {
        request.source = Source::Markdown;
        request.file = parser.value(o.markdown);
    } else {
        request.source = Source::StandardInput;
    }
    request.from = parser.value(o.from);
    if (request.from.contains(QLatin1Char('\n')) || request.from.contains(QLatin1Char('\r'))) {
        error = Tr::tr("--from must be one line.");
        return false;
    }
    if (parser.isSet(o.waitRead)) {
        bool ok = false;
        // Negative values are refused here. run waits for receipts only when this value is 0 or
        // more.
        request.waitReadSeconds = parser.value(o.waitRead).toInt(&ok);
        if (!ok || request.waitReadSeconds < 0) {
            error = Tr::tr("--wait-read needs a number of seconds.");
            return false;
        }
    }
    return true;
}

int run(const Request &request, MessageBody &body, const QString &executableDir, QIODevice &input,
        QTextStream &out, QTextStream &err)
{
    ConsoleMessageBox box;
    Station st(box);

    // Every reason settings could not be loaded ends with DataFolderUnreachable, each with its own
    // message.
    const StartUpOutcome outcome = loadStationSettings(st, {request.configFile, executableDir});
    switch (outcome.stop) {
    case StartUpStop::None:
        break;
    case StartUpStop::MissingLocalIni:
        err << kPrefix
            << Tr::tr("No Corvidel.ini found; looked at: %1").arg(outcome.searched.join(QStringLiteral(", ")))
            << Qt::endl;
        return DataFolderUnreachable;
    case StartUpStop::DataFolderMissing:
        err << kPrefix
            << Tr::tr("The data folder %1 named in %2 cannot be reached.").arg(st.gsDataPath, st.gsLocalIni)
            << Qt::endl;
        return DataFolderUnreachable;
    case StartUpStop::DataPathUndefined:
    case StartUpStop::PortInvalid:
        err << kPrefix << translatedStartUpMessage(outcome.stop) << Qt::endl;
        if (outcome.fault)
            err << outcome.fault.description << Qt::endl;
        return DataFolderUnreachable;
    }
    if (const Fault f = modCorvidel::GetUserSettings(st)) {
        err << kPrefix << Tr::tr("The user file cannot be read: %1").arg(f.description) << Qt::endl;
        return DataFolderUnreachable;
    }

    const QString keyPath = signing::defaultKeyPath();
    // The key is optional. A key file that exists but cannot be loaded stops the send with
    // KeyRefused, and with no file signingKey is left as it is.
    if (QFileInfo::exists(keyPath)) {
        signing::KeyPair key;
        if (const Fault f = signing::loadKeyFile(keyPath, key)) {
            err << kPrefix << Tr::tr("The signing key cannot be used: %1").arg(f.description) << Qt::endl;
            return KeyRefused;
        }
        st.signingKey = key;
    }

    // Every recipient is checked before anything is written.
    QStringList unknown;
    QList<SendRow> userRows;
    const QString usrPath = usrFilePath(st.gsDataPath);
    for (const QString &login : request.users) {
        int recNo = 0;
        if (const Fault f = usrRecFind(usrPath, login, recNo)) {
            err << kPrefix << Tr::tr("The user file cannot be read: %1").arg(f.description) << Qt::endl;
            return DataFolderUnreachable;
        }
        // A record number of 0 means the login is not in the user file. Found logins are kept
        // trimmed and in lower case with their record number.
        if (recNo == 0)
            unknown.append(login);
        else
            userRows.append({login.trimmed().toLower(), QString::number(recNo), true});
    }
    QList<int> groups;
    if (!request.groups.isEmpty()) {
        QList<GrpRecEntry> defined;
        const QString grpPath = grpFilePath(st.gsDataPath);
        if (const Fault f = grpRecListDefined(grpPath, defined)) {
            err << kPrefix << Tr::tr("The group file cannot be read: %1").arg(f.description) << Qt::endl;
            return DataFolderUnreachable;
        }
        // A site that never listed its groups has only the first, as a station would make it.
        if (defined.isEmpty() && !QFileInfo::exists(grpPath))
            defined.append({QStringLiteral("All Users"), QStringLiteral("1")});
        groups = groupNumbers(request.groups, defined, unknown);
    }
    if (!unknown.isEmpty()) {
        err << kPrefix << Tr::tr("No such user or group: %1").arg(unknown.join(QStringLiteral(", ")))
            << Qt::endl;
        return NoSuchRecipient;
    }

    // The body is composed only after every recipient is known and before the port is bound or any
    // file is written.
    if (const QString problem = body.compose(request, input); !problem.isEmpty()) {
        err << kPrefix << problem << Qt::endl;
        return BadArguments;
    }

    Endpoint endpoint;
    // The port is bound before the file is claimed, so a busy port leaves nothing behind to
    // remove.
    if (!endpoint.bind(portNumber(st.gsPort))) {
        err << kPrefix << Tr::tr("Cannot use UDP port %1.").arg(st.gsPort) << Qt::endl;
        return Failed;
    }

    // The file as the send dialog writes it: an exclusive name, the "From:" line, RTF.
    QDateTime stamp = st.now();
    QString path;
    Fault fault;
    // claimMessageFile may move stamp on by whole seconds. The file name and the From line below
    // both use the moved stamp, so they agree.
    const int fd = claimMessageFile(st.gsMsgPath, st.gsDataPath, stamp, path, fault);
    if (fd < 0) {
        err << kPrefix
            << Tr::tr("Cannot write the message file in %1: %2").arg(st.gsMsgPath, fault.description)
            << Qt::endl;
        return DataFolderUnreachable;
    }
    st.gsMsgFile = messageFileName(stamp);
    const QString signature = request.from.isEmpty() ? st.gsSignature : request.from.trimmed();
    if (const Fault f = writeMessageFile(body.rtf(fromLine(signature, stamp, st.gsTimeFormat)), fd, path)) {
        // A file that could not be written in full is removed so no station is told of it.
        QFile::remove(path);
        err << kPrefix << Tr::tr("Cannot write the message file %1: %2").arg(path, f.description) << Qt::endl;
        return DataFolderUnreachable;
    }
    markAsInstantMessage(path);

    QStringList datagrams;
    bool any = true;
    if (!userRows.isEmpty()) {
        st.gsMsgCmd = QStringLiteral("usr");
        fault = BuildSendList(st, userRows, any);
        // The first entry of each send list is skipped, and only the rest are used as datagrams.
        datagrams += st.gsSendList.mid(1);
    }
    if (!fault && !groups.isEmpty()) {
        QList<SendRow> groupRows;
        for (int n : groups)
            groupRows.append({QString(), QString::number(n), true});
        st.gsMsgCmd = QStringLiteral("grp");
        fault = BuildSendList(st, groupRows, any);
        datagrams += st.gsSendList.mid(1);
    }
    // Empty entries are dropped. If nothing is left, the message has nobody to go to and the file
    // is removed.
    datagrams.removeAll(QString());
    if (fault || datagrams.isEmpty()) {
        QFile::remove(path);
        err << kPrefix << Tr::tr("The message cannot be addressed: %1").arg(fault.description) << Qt::endl;
        return BadArguments;
    }

    endpoint.setUp();
    int sent = 0;
    for (const QString &d : std::as_const(datagrams))
        sent += endpoint.send(signForSending(st, d)) ? 1 : 0;
    if (sent == 0) {
        // Nobody was told of it: the file goes again.
        QFile::remove(path);
        err << kPrefix << Tr::tr("The message could not be sent on UDP port %1.").arg(st.gsPort) << Qt::endl;
        return Failed;
    }
    // The file name goes to standard output once at least one datagram has gone out.
    out << st.gsMsgFile << Qt::endl;
    // Kept with the user's sent messages, where a station shows who has read it.
    QString file;
    QStringList readers;
    // The readers derived from the datagrams are recorded with the sent message and become the set
    // awaited by --wait-read.
    if (const Fault f = recipientsOf(usrPath, datagrams, file, readers)) {
        err << kPrefix << Tr::tr("The user file cannot be read: %1").arg(f.description) << Qt::endl;
        return DataFolderUnreachable;
    }
    // Failing to record the sent message is only a warning, since the message has already gone.
    if (const Fault f = SentMessages::recordSent(SentMessages::defaultPath(), st.gsMsgFile, stamp, readers))
        err << kPrefix << Tr::tr("The sent message is not kept: %1").arg(f.description) << Qt::endl;
    // A partial send keeps the file and its record, but ends with Failed and no wait for receipts.
    if (sent < datagrams.size()) {
        err << kPrefix << Tr::tr("Only %1 of %2 datagrams could be sent.").arg(sent).arg(datagrams.size())
            << Qt::endl;
        return Failed;
    }
    if (request.waitReadSeconds < 0)
        return Sent;
    return waitForReaders(st, endpoint, st.gsMsgFile, QSet<QString>(readers.cbegin(), readers.cend()),
                          request.waitReadSeconds, out, err);
}

} // namespace corvidel::send
