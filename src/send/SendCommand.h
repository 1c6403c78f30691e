#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

class QByteArray;
class QIODevice;
class QTextStream;

namespace corvidel::send {

// corvidel-send's exit statuses, as its manual page lists them.
enum ExitCode {
    Sent = 0,
    Failed = 1,                // the datagrams could not be sent (or the document helper started)
    BadArguments = 2,          // the command line, or the message it names, is unusable
    NoSuchRecipient = 3,       // a login or group named is not in the user or group file
    DataFolderUnreachable = 4, // no settings, no data folder, or its files cannot be read or written
    KeyRefused = 5,            // the user's signing key exists but cannot be used
    ReceiptsIncomplete = 6,    // --wait-read ran out before every recipient had read the message
};

enum class Source { Text, RtfFile, Markdown, StandardInput };

struct Request
{
    QString configFile;
    QStringList users;  // logins (or computer names), as given
    QStringList groups; // group names or numbers, without the "@"
    Source source = Source::StandardInput;
    QString text; // --text
    QString file; // --file or --markdown
    QString from; // the name on the "From:" line; empty for the user's own signature
    int waitReadSeconds = -1;
};

// Reads the command line (program name first). Returns false with the reason in `error`;
// `helpOrVersion` gets the text to print instead of sending when one of those was asked for.
bool parseArguments(const QStringList &arguments, Request &request, QString &error, QString &helpOrVersion);

// The message read from where the request says, and the message file made of it.
class MessageBody
{
public:
    virtual ~MessageBody() = default;
    // Reads the message; returns the reason it cannot be had, or empty.
    virtual QString compose(const Request &request, QIODevice &input) = 0;
    // The message file's RTF: the message with the "From:" line appended.
    virtual QByteArray rtf(const QString &fromLine) = 0;
};

// Text and standard input, written with Qt Core only.
std::unique_ptr<MessageBody> plainBody();

// Markdown and RTF files need a text document, so Qt Gui: they are sent by a helper program,
// corvidel-send with the document's part, started in place of the plain one with the same
// command line. The plain program thus never loads Qt Gui.
bool needsDocument(Source source);
inline constexpr char kDocumentHelper[] = "corvidel-send-document";
// The helper beside the program in a build tree, else in ../libexec/corvidel/ of an
// installation; empty when there is none.
QString documentHelper(const QString &executableDir);
// The folder of the corvidel-send program for a program in `executableDir`: the helper, when
// installed in libexec/corvidel/, answers for bin/ beside it (settings and translations are
// found from there).
QString programDir(const QString &executableDir);

// What a message may be at most, read from a file or standard input: a message is small.
inline constexpr qint64 kMaxInputBytes = 16 * 1024 * 1024;
// Reads up to the bound; false when there is more.
bool readBounded(QIODevice &device, QByteArray &bytes);

// Sends the message: writes the message file as a station's send does, then broadcasts its
// "usr" and "grp" datagrams, signed with the user's key when there is one. `input` is read for
// Source::StandardInput. Errors go to `err`, the sent file's name to `out`. Nothing is left in
// the data folder when it fails.
int run(const Request &request, MessageBody &body, const QString &executableDir, QIODevice &input,
        QTextStream &out, QTextStream &err);

} // namespace corvidel::send
