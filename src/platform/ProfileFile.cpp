#include "ProfileFile.h"

#include "FileLock.h"
#include "SafeFile.h"
#include "Windows1252.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Blanks here are spaces and tabs, as the classic profile code skips them.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// The section name of a header line "[name]", or nothing when the line is no header.
std::optional<QStringView> headerName(QStringView line)
{
    const QStringView t = trimBlanks(line);
    if (t.isEmpty() || t.front() != QLatin1Char('['))
        return std::nullopt;
    // "[name" without its "]" is an ordinary line, so a damaged line never opens a section.
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimBlanks(t.mid(1, close - 1));
}

// The key name of an entry line "key=value", or nothing when the line has no "=".
std::optional<QStringView> keyName(QStringView line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return trimBlanks(line.left(eq));
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileFile ProfileFile::parse(const QByteArray &bytes)
{
    ProfileFile pf;
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    // A UTF-8 byte-order mark, as some editors write, is no part of the first line.
    pf.m_bom = bytes.startsWith("\xEF\xBB\xBF");
    qsizetype start = pf.m_bom ? 3 : 0;
    while (start < n) {
        qsizetype i = start;
        while (i < n && p[i] != '\n' && p[i] != '\r')
            ++i;
        Line line;
        line.text = windows1252::decode(p + start, i - start);
        if (i < n) {
            if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') {
                line.ending = kCrLf;
                i += 2;
            } else {
                line.ending = QByteArray(1, p[i]);
                ++i;
            }
        }
        pf.m_lines.append(std::move(line));
        start = i;
    }
    return pf;
}

QByteArray ProfileFile::serialize() const
{
    QByteArray out;
    if (m_bom)
        out += "\xEF\xBB\xBF";
    for (const Line &l : m_lines) {
        out += windows1252::encode(l.text);
        out += l.ending;
    }
    return out;
}

qsizetype ProfileFile::findSection(const QString &section) const
{
    const QStringView want = trimBlanks(section);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto name = headerName(m_lines[i].text);
        if (name && sameName(*name, want))
            return i;
    }
    return -1;
}

qsizetype ProfileFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && !headerName(m_lines[i].text))
        ++i;
    return i;
}

qsizetype ProfileFile::findKey(qsizetype header, const QString &key) const
{
    const QStringView want = trimBlanks(key);
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto name = keyName(m_lines[i].text);
        if (name && sameName(*name, want))
            return i;
    }
    return -1;
}

std::optional<QString> ProfileFile::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype k = findKey(header, key);
    if (k < 0)
        return std::nullopt;
    const QString &text = m_lines[k].text;
    QStringView v = trimBlanks(QStringView(text).mid(text.indexOf(QLatin1Char('=')) + 1));
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.toString();
}

QList<QString> ProfileFile::keys(const QString &section) const
{
    QList<QString> out;
    const qsizetype header = findSection(section);
    if (header < 0)
        return out;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (const auto name = keyName(m_lines[i].text); name && !name->isEmpty())
            out.append(name->toString());
    }
    return out;
}

void ProfileFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString entry = trimBlanks(key).toString() + QLatin1Char('=') + value;
    // A last line without its line end gets one before anything follows it.
    auto terminateLast = [this] {
        if (!m_lines.isEmpty() && m_lines.last().ending.isEmpty())
            m_lines.last().ending = kCrLf;
    };
    const qsizetype header = findSection(section);
    if (header < 0) {
        terminateLast();
        m_lines.append({QLatin1Char('[') + trimBlanks(section).toString() + QLatin1Char(']'), kCrLf});
        m_lines.append({entry, kCrLf});
        return;
    }
    if (const qsizetype k = findKey(header, key); k >= 0) {
        m_lines[k].text = entry;
        if (m_lines[k].ending.isEmpty())
            m_lines[k].ending = kCrLf;
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay.
    qsizetype at = sectionEnd(header);
    while (at > header + 1 && trimBlanks(m_lines[at - 1].text).isEmpty())
        --at;
    if (at == m_lines.size())
        terminateLast();
    else if (m_lines[at - 1].ending.isEmpty())
        m_lines[at - 1].ending = kCrLf;
    m_lines.insert(at, {entry, kCrLf});
}

void ProfileFile::remove(const QString &section, const QString &key)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return;
    if (trimBlanks(key).isEmpty()) {
        m_lines.remove(header, sectionEnd(header) - header);
        return;
    }
    if (const qsizetype k = findKey(header, key); k >= 0)
        m_lines.removeAt(k);
}

int getPrivateProfileString(const QString &section, const QString &key, const QString &def, QString &returned,
                            int nSize, const QString &file, Fault *fault, ProfileScope scope)
{
    std::optional<QString> found;
    QByteArray bytes;
    Fault readFault;
    if (scope == ProfileScope::Shared) {
        const QFileInfo info(file);
        readFault = safefile::readRegularFileIn(info.absolutePath(), info.fileName(), MaxProfileBytes, bytes);
        if (readFault.number == errnum::FileNotFound)
            readFault = {};
        else if (!readFault)
            found = ProfileFile::parse(bytes).value(section, key);
    } else if (QFile f(file); f.open(QIODevice::ReadOnly)) {
        found = ProfileFile::parse(f.read(MaxProfileBytes)).value(section, key);
    }
    if (fault)
        *fault = readFault;
    QString v = found ? *found : def;
    if (!found) {
        qsizetype e = v.size();
        while (e > 0 && isBlank(v[e - 1]))
            --e;
        v.truncate(e);
    }
    if (nSize <= 0) {
        returned.clear();
        return 0;
    }
    if (v.size() > nSize - 1)
        v.truncate(nSize - 1);
    returned = v;
    return int(v.size());
}

namespace {

Fault errnoFault(int err, const QString &what, const QString &path)
{
    Fault f = Fault::fromErrno(err);
    f.description += QStringLiteral(" (") + what + path + QLatin1Char(')');
    return f;
}

// Closes the descriptor with its lock released first.
struct LockedFile
{
    int fd = -1;
    FileLock lock;
    ~LockedFile()
    {
        lock.release();
        if (fd >= 0)
            ::close(fd);
    }
};

// Names and values go into the file as lines: a line break would add lines of its own, a "="
// in a key or a "]" in a section would read back as something else.
Fault checkText(const QString &section, const QString &key, const QString *value)
{
    auto hasBreak = [](const QString &s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    };
    QString what;
    if (hasBreak(section) || section.contains(QLatin1Char(']')))
        what = QStringLiteral("section name");
    else if (hasBreak(key) || key.contains(QLatin1Char('=')))
        what = QStringLiteral("key name");
    else if (value && hasBreak(*value))
        what = QStringLiteral("value");
    if (what.isEmpty())
        return {};
    return {errnum::InvalidProcedureCall,
            QStringLiteral("Invalid procedure call or argument: the %1 of [%2] %3 holds a line break or a "
                           "character the settings file cannot hold")
                .arg(what, section.simplified(), key.simplified())};
}

// The whole file from the start; a read that ends before the file's length is an error, and
// so is a file larger than any settings file of ours.
Fault readWhole(int fd, const QString &path, QByteArray &bytes)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return errnoFault(errno, QString(), path);
    const Fault tooLarge{errnum::PathFileAccessError,
                         QStringLiteral("File too large (") + path + QLatin1Char(')')};
    if (st.st_size > MaxProfileBytes)
        return tooLarge;
    bytes.clear();
    char buf[16384];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errnoFault(errno, QStringLiteral("reading "), path);
        if (n == 0)
            break;
        bytes.append(buf, n);
        at += n;
        if (at > MaxProfileBytes)
            return tooLarge;
    }
    if (at < st.st_size)
        return {errnum::DeviceIoError,
                QStringLiteral("Device I/O error (short read of ") + path + QLatin1Char(')')};
    return {};
}

bool writeWhole(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool refusedHere(int err)
{
    return err == EACCES || err == EPERM || err == EROFS || err == EXDEV;
}

enum class Replaced { Yes, NotHere };

// Replaces `path` by a new file holding `bytes`, with the mode and group of `original`. When
// the folder refuses that (read-only folder, a group we may not give), says NotHere and leaves
// everything as it was, so the caller writes in place rather than lose other users' access.
Replaced replaceFile(const QString &path, const struct stat &original, const QByteArray &bytes, Fault &fault)
{
    const QFileInfo info(path);
    QByteArray tmpl =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int tmp = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (tmp < 0) {
        if (refusedHere(errno))
            return Replaced::NotHere;
        fault = errnoFault(errno, QStringLiteral("creating a file beside "), path);
        return Replaced::Yes;
    }
    auto drop = [&] {
        ::close(tmp);
        ::unlink(tmpl.constData());
    };
    struct stat made
    {
    };
    if (::fstat(tmp, &made) != 0 ||
        (made.st_gid != original.st_gid && ::fchown(tmp, uid_t(-1), original.st_gid) != 0) ||
        ::fchmod(tmp, original.st_mode & 07777) != 0) {
        drop();
        return Replaced::NotHere;
    }
    if (!writeWhole(tmp, bytes) || ::fdatasync(tmp) != 0) {
        fault = errnoFault(errno, QStringLiteral("writing "), path);
        drop();
        return Replaced::Yes;
    }
    if (::rename(tmpl.constData(), QFile::encodeName(path).constData()) != 0) {
        const int err = errno;
        drop();
        if (refusedHere(err))
            return Replaced::NotHere;
        fault = errnoFault(err, QStringLiteral("replacing "), path);
        return Replaced::Yes;
    }
    ::close(tmp);
    return Replaced::Yes;
}

// Reads, changes and writes the file under a lock on the file itself. The lock lives on the
// inode, and a replacement brings a new inode: a station that got the lock of a file another
// station has meanwhile replaced opens the path again. Only "no such file" starts from empty
// (the file is then created, shared as the data folder is, and locked); any other failure to
// open or read writes nothing.
template<typename Change>
Fault rewriteProfile(const QString &file, bool create, Change change)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        LockedFile f;
        Fault fault;
        // A link inside the folder is written through to its target; one out of it is refused.
        QString path;
        f.fd = safefile::openRegularFileIn(folder, info.fileName(), create, fault, &path);
        if (f.fd < 0)
            return !create && fault.number == errnum::FileNotFound ? Fault{} : fault;
        const QByteArray name = QFile::encodeName(path);
        const int left = int(qMax<qint64>(0, FileLock::DefaultWaitMs - waited.elapsed()));
        if (Fault lockFault = f.lock.acquire(f.fd, path, left))
            return lockFault;
        struct stat held
        {
        };
        struct stat now
        {
        };
        if (::fstat(f.fd, &held) != 0)
            return errnoFault(errno, QString(), path);
        if (::lstat(name.constData(), &now) != 0 || now.st_ino != held.st_ino || now.st_dev != held.st_dev) {
            if (waited.elapsed() >= FileLock::DefaultWaitMs)
                return {errnum::PermissionDenied, QStringLiteral("Permission denied: ") + path +
                                                      QStringLiteral(" keeps being replaced")};
            continue;
        }

        QByteArray before;
        if (Fault readFault = readWhole(f.fd, path, before))
            return readFault;
        ProfileFile pf = ProfileFile::parse(before);
        change(pf);
        const QByteArray after = pf.serialize();
        if (after == before && held.st_size == before.size())
            return {};
        if (replaceFile(path, held, after, fault) == Replaced::Yes)
            return fault;
        // In place: the same inode keeps owner, group and mode; a shorter text is cut after
        // it is written.
        if (!writeWhole(f.fd, after) ||
            (after.size() < before.size() && ::ftruncate(f.fd, after.size()) != 0) || ::fdatasync(f.fd) != 0)
            return errnoFault(errno, QStringLiteral("writing "), path);
        return {};
    }
}

} // namespace

Fault writePrivateProfileString(const QString &section, const QString &key, const QString &value,
                                const QString &file)
{
    if (Fault bad = checkText(section, key, &value))
        return bad;
    return rewriteProfile(file, true, [&](ProfileFile &pf) { pf.setValue(section, key, value); });
}

Fault updatePrivateProfileString(const QString &section, const QString &key,
                                 const std::function<QString(const QString &current)> &next, const QString &file,
                                 QString *written)
{
    if (Fault bad = checkText(section, key, nullptr))
        return bad;
    Fault badValue;
    QString value;
    const Fault fault = rewriteProfile(file, true, [&](ProfileFile &pf) {
        value = next(pf.value(section, key).value_or(QString()));
        if (!(badValue = checkText(section, key, &value)))
            pf.setValue(section, key, value);
    });
    if (fault || badValue)
        return fault ? fault : badValue;
    if (written)
        *written = value;
    return {};
}

Fault removePrivateProfileString(const QString &section, const QString &key, const QString &file)
{
    if (Fault bad = checkText(section, key, nullptr))
        return bad;
    return rewriteProfile(file, false, [&](ProfileFile &pf) { pf.remove(section, key); });
}

} // namespace corvidel
