#include "ProfileFile.h"

#include "Windows1252.h"

#include <QFile>
#include <QSaveFile>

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
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    const QStringView inner = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return trimBlanks(inner);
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
    qsizetype start = 0;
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
                            int nSize, const QString &file)
{
    std::optional<QString> found;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        found = ProfileFile::parse(f.readAll()).value(section, key);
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

template<typename Change>
Fault rewriteProfile(const QString &file, Change change)
{
    ProfileFile pf;
    {
        QFile f(file);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                return Fault::fileError(file, f.error(), f.errorString());
            pf = ProfileFile::parse(f.readAll());
        }
    }
    change(pf);

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return Fault::fileError(file, out.error(), out.errorString());
    out.write(pf.serialize());
    if (!out.commit())
        return Fault::fileError(file, out.error(), out.errorString());
    return {};
}

} // namespace

Fault writePrivateProfileString(const QString &section, const QString &key, const QString &value,
                                const QString &file)
{
    return rewriteProfile(file, [&](ProfileFile &pf) { pf.setValue(section, key, value); });
}

Fault removePrivateProfileString(const QString &section, const QString &key, const QString &file)
{
    return rewriteProfile(file, [&](ProfileFile &pf) { pf.remove(section, key); });
}

} // namespace corvidel
