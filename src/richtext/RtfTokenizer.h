// The RTF tokenizer: bytes to groups, control words with their parameters, control symbols
// and text, handed one by one to the reader. It also skips the fallback characters of \u.
#pragma once

#include "RtfControlWords.h"

#include <QtGlobal>

#include <algorithm>
#include <string_view>

namespace corvidel::richtext::detail {

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The handler is called directly (no virtual calls: this runs for every token). It provides
// flushBytes(), openGroup(), closeGroup(), documentEnded(), inPicture(), pictureHex(),
// binary(), unicodeSkip(), unicodeChar(), controlWord(), controlSymbol() and addBytes().
class RtfTokenizer
{
public:
    // Limits that keep malformed input cheap: longer words are not known, numbers saturate.
    static constexpr int kMaxWordLength = 32;
    static constexpr int kNumberLimit = 1'000'000'000;

    RtfTokenizer(const char *begin, const char *end) : m_words(controlWords()), m_p(begin), m_end(end) {}

    // Reads up to the end of the document's own group; a trailing NUL or junk after it is left.
    template<class Handler>
    void parse(Handler &h)
    {
        while (m_p < m_end && *m_p != '{')
            ++m_p;
        while (m_p < m_end) {
            const char c = *m_p;
            if (m_skip > 0 && c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n') {
                --m_skip;
                ++m_p;
                continue;
            }
            switch (c) {
            case '{':
                ++m_p;
                h.flushBytes();
                m_skip = 0;
                m_ignorable = false;
                h.openGroup();
                break;
            case '}':
                ++m_p;
                h.flushBytes();
                m_skip = 0;
                m_ignorable = false;
                h.closeGroup();
                if (h.documentEnded())
                    return;
                break;
            case '\\':
                ++m_p;
                control(h);
                break;
            case '\r':
            case '\n':
            case '\0':
                ++m_p;
                break;
            default:
                text(h);
                break;
            }
        }
    }

private:
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    template<class Handler>
    void control(Handler &h)
    {
        if (m_p >= m_end)
            return;
        const char c = *m_p;
        if (!isLetter(c)) {
            ++m_p;
            symbol(h, c);
            return;
        }
        const char *start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        const std::string_view name(start, size_t(std::min<qsizetype>(m_p - start, kMaxWordLength + 1)));
        bool hasParam = false;
        bool negative = false;
        int param = 0;
        if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && *(m_p + 1) >= '0' && *(m_p + 1) <= '9') {
            negative = true;
            ++m_p;
        }
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
            hasParam = true;
            param = param >= kNumberLimit / 10 ? kNumberLimit : param * 10 + (*m_p - '0');
            ++m_p;
        }
        if (negative)
            param = -param;
        if (m_p < m_end && *m_p == ' ')
            ++m_p;

        const auto it = m_words.find(name);
        const Word *word = it == m_words.end() ? nullptr : &it->second;
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        if (word && word->op == Op::Bin) {
            binary(h, hasParam ? param : 0);
            return;
        }
        if (word && word->op == Op::Unicode && m_skip == 0) {
            h.flushBytes();
            m_skip = h.unicodeSkip();
            h.unicodeChar(param);
            return;
        }
        if (m_skip > 0) {
            --m_skip; // a control word stands for one fallback character
            return;
        }
        h.flushBytes();
        h.controlWord(word, hasParam, param, ignorable);
    }

    template<class Handler>
    void symbol(Handler &h, char c)
    {
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_p < m_end && hexValue(*m_p) >= 0) {
                value = value * 16 + hexValue(*m_p);
                ++m_p;
                ++digits;
            }
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            if (digits > 0) {
                const char byte = char(value);
                h.addBytes(&byte, 1);
            }
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        h.flushBytes();
        if (c == '*') {
            m_ignorable = true;
            return;
        }
        h.controlSymbol(c);
        m_ignorable = false;
    }

    template<class Handler>
    void text(Handler &h)
    {
        if (h.inPicture()) {
            m_p = h.pictureHex(m_p, m_end); // hex digits up to the next control or group
            return;
        }
        const char *start = m_p;
        while (m_p < m_end) {
            const auto b = static_cast<unsigned char>(*m_p);
            if (b == '\\' || b == '{' || b == '}' || (b < 0x20 && b != '\t') || b == 0x7F)
                break;
            ++m_p;
        }
        if (m_p == start) {
            ++m_p; // a control byte: ignored
            return;
        }
        m_ignorable = false;
        if (m_skip > 0) {
            // Fallback characters of \u: only as many as \uc says.
            const qsizetype n = std::min<qsizetype>(m_skip, m_p - start);
            m_skip -= int(n);
            start += n;
        }
        h.addBytes(start, m_p - start);
    }

    template<class Handler>
    void binary(Handler &h, int length)
    {
        const qsizetype n = std::clamp<qsizetype>(length, 0, m_end - m_p);
        if (m_skip > 0)
            --m_skip;
        else
            h.binary(m_p, n);
        m_p += n;
    }

    const ControlWordTable &m_words;
    const char *m_p;
    const char *m_end;
    int m_skip = 0;           // fallback characters of \u still to skip
    bool m_ignorable = false; // the last token was \*
};

} // namespace corvidel::richtext::detail
