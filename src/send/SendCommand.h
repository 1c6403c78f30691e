#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QIODevice;
class QTextDocument;
class QTextStream;

namespace corvidel::send {

// corvidel-send's exit statuses, as its manual page lists them.
enum ExitCode {
    Sent = 0,
    Failed = 1,                // the datagrams could not be sent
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

// Sends the message: writes the message file as a station's send does, then broadcasts its
// "usr" and "grp" datagrams, signed with the user's key when there is one. `input` is read for
// Source::StandardInput. Errors go to `err`, the sent file's name to `out`. Nothing is left in
// the data folder when it fails.
int run(const Request &request, const QString &executableDir, QIODevice &input, QTextStream &out,
        QTextStream &err);

// Markdown to the document the message file is written from: headings, emphasis, lists and
// links as the writer saves them.
void setMarkdown(QTextDocument &doc, const QString &markdown);

} // namespace corvidel::send
