/*
 * Turns file-name bytes into QString and back without loss. Bytes outside valid UTF-8 become lone
 * surrogates U+DC80 to U+DCFF, and encode puts those exact bytes back. shown swaps them for U+FFFD
 * for display. listFiles reads a folder with readdir and decodes each entry this way, so listed
 * names reopen the same files.
 */
#include "FileNames.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel::filenames {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// Only bytes 0x80 to 0xFF are ever escaped, since ASCII is always valid.
bool isEscape(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at `p` (at most `left` bytes), or 0.
int validSequence(const unsigned char *p, qsizetype left)
{
    const unsigned char b = p[0];
    int n;
    char32_t cp;
    if (b < 0x80)
        return 1;
    // Lead bytes 0xC0, 0xC1 and 0xF5 upward fall to the else branch and are escaped.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the name fails, so its bytes are escaped one by one.
    if (left < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

QString decode(const QByteArray &raw)
{
    QString out;
    out.reserve(raw.size());
    const auto *p = reinterpret_cast<const unsigned char *>(raw.constData());
    qsizetype i = 0;
    while (i < raw.size()) {
        const int n = validSequence(p + i, raw.size() - i);
        if (n == 0) {
            // Example: a lone byte 0xE9 becomes U+DCE9.
            out += QChar(char16_t(EscapeBase + p[i]));
            ++i;
            continue;
        }
        out += QString::fromUtf8(raw.constData() + i, n);
        i += n;
    }
    return out;
}

QByteArray encode(const QString &name)
{
    // Names without escapes take Qt's own conversion.
    if (!hasRawBytes(name))
        return QFile::encodeName(name);
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscape(name[i]))
            continue;
        out += QStringView(name).mid(from, i - from).toUtf8();
        // U+DCE9 minus 0xDC00 gives back byte 0xE9; the runs between escapes go out as UTF-8.
        out += char(name[i].unicode() - EscapeBase);
        from = i + 1;
    }
    out += QStringView(name).mid(from).toUtf8();
    return out;
}

QString shown(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        // For display only: the result no longer encodes to the original bytes.
        if (isEscape(c))
            c = QChar::ReplacementCharacter;
    }
    return out;
}

bool hasRawBytes(const QString &name)
{
    return std::any_of(name.begin(), name.end(), isEscape);
}

QStringList listFiles(const QString &folder, const QString &suffix, Qt::CaseSensitivity order)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened yields an empty list.
    if (!dir)
        return names;
    const int dirFd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        const QString name = decode(QByteArray(e->d_name));
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        struct stat st;
        // fstatat follows links, so a link to a regular file counts; directories and dangling
        // links are skipped.
        if (::fstatat(dirFd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        names << name;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [order](const QString &a, const QString &b) {
        const int c = a.compare(b, order);
        // Names equal under `order` fall back to code-unit order, so "A.txt" comes before "a.txt"
        // and the result does not depend on readdir's order.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace corvidel::filenames
