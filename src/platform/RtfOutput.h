#pragma once

#include <QByteArray>
#include <QStringView>

#include <utility>

namespace corvidel {

// RTF bytes as this program writes them (the document writer and corvidel-send's plain text
// alike, so both give the same file): a control word's delimiting space only where the next
// byte would run into it, text escaped for Windows-1252 readers.
class RtfOutput
{
public:
    void word(const char *name);
    void word(const char *name, int value);
    // Bytes that end any control word before them themselves.
    void raw(const char *bytes);
    void literal(char c);
    // RTF's specials escaped, controls dropped, above 127 the Windows-1252 byte where there is
    // one, else \uN with '?' for readers without Unicode.
    void text(QStringView s);

    QByteArray &bytes() { return m_bytes; }
    // Starts a piece written apart (a font name, say) with no control word before it.
    void swapBytes(QByteArray &other)
    {
        std::swap(m_bytes, other);
        m_needSpace = false;
    }

private:
    QByteArray m_bytes;
    bool m_needSpace = false;
};

} // namespace corvidel
