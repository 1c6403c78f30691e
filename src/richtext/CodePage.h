#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace corvidel::richtext {

// Turns the 8-bit text of an RTF file into Unicode. Windows-1252 and 1251 have tables of
// our own (the common cases, and no converter set-up); other Windows code pages, double-byte
// ones included, go through the C library's iconv. A code page nobody knows reads as 1252.
class CodePage
{
public:
    explicit CodePage(int number = 1252);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    int number() const { return m_number; }
    bool isSingleByte() const { return m_iconv == nullptr; }

    // Appends the text of `size` bytes to `out`.
    void decode(const char *data, qsizetype size, QString &out) const;

    // The code page a font's \fcharset implies, or 0 for "the document's".
    static int forCharset(int charset);

private:
    int m_number = 1252;
    const char16_t *m_high = nullptr; // 0x80..0xFF of a single-byte table
    void *m_iconv = nullptr;
};

} // namespace corvidel::richtext
