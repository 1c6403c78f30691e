#pragma once

#include "Fault.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace corvidel {

// The text of one profile (ini) file, kept line by line as it was read so that a write
// changes only the line it concerns. Text is Windows-1252; names compare without regard to
// letter case; blanks around names and values do not count; one pair of matching quotes
// around a value is removed on reading.
class ProfileFile
{
public:
    static ProfileFile parse(const QByteArray &bytes);
    QByteArray serialize() const;

    // The value of `key` in `section`, or nothing when either is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Sets `key` in `section`: replaces its line, else adds it after the section's last
    // entry, else appends the section. Lines end in CR LF; other lines stay byte for byte.
    void setValue(const QString &section, const QString &key, const QString &value);
    // Removes the key's line; removes the whole section when `key` is empty.
    void remove(const QString &section, const QString &key = QString());

    // The names of the keys of a section, in file order.
    QList<QString> keys(const QString &section) const;

private:
    struct Line
    {
        QString text;      // without its line end
        QByteArray ending; // "\r\n", "\n", "\r" or empty for a last line without one
    };
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString &section) const;
    // One past the section's last line (the next header or the end).
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString &key) const;

    QList<Line> m_lines;
    // A UTF-8 byte-order mark before the first line, kept as it was.
    bool m_bom = false;
};

// The most of a settings file that is read: a few hundred KiB, far beyond any real one.
inline constexpr qint64 MaxProfileBytes = 512 * 1024;

// Where a settings file lives. A shared one (in the data folder, which every user of the site
// can write) is opened only as a regular file inside its own folder once links are resolved,
// never with an open that can block, and only up to MaxProfileBytes; the same holds for every
// write below. A local one is the user's own file and may be a link anywhere.
enum class ProfileScope { Shared, Local };

// The two profile calls with the classic semantics over our own file format code:
//
// Reads `key` of `section` from `file` into `returned`: the value, else `def` less its
// trailing blanks; cut to nSize - 1 characters. A missing file or section reads as missing;
// so does a file that cannot be read, whose fault goes to `fault` when given (a missing file
// is no fault). A UTF-8 byte-order mark at the start is skipped. Returns the number of
// characters returned.
int getPrivateProfileString(const QString &section, const QString &key, const QString &def, QString &returned,
                            int nSize, const QString &file, Fault *fault = nullptr,
                            ProfileScope scope = ProfileScope::Shared);

// Writes `key`=`value` into `section` of `file`, creating the file and the section as
// needed; the file is replaced atomically.
Fault writePrivateProfileString(const QString &section, const QString &key, const QString &value,
                                const QString &file);
// Reads `key` of `section` (empty when missing) and writes what `next` makes of it, under one
// lock, so that two stations counting on the same key never both take the same value.
// `written` receives the value written.
Fault updatePrivateProfileString(const QString &section, const QString &key,
                                 const std::function<QString(const QString &current)> &next,
                                 const QString &file, QString *written = nullptr);
// Removes `key` from `section`, or the whole section when `key` is empty.
Fault removePrivateProfileString(const QString &section, const QString &key, const QString &file);

} // namespace corvidel
