/*
 * Decodes bytes in a Windows code page into UTF-16 text. A CodePage serves 1251 from its own
 * table, 1252 and any number iconv cannot open through the shared Windows-1252 decoder, and every
 * other number through an iconv descriptor opened in the constructor and closed in the destructor.
 * forCharset turns a charset number into the code page number to construct it with.
 */
#include "CodePage.h"

#include "platform/Windows1252.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace corvidel::richtext {

namespace {

// Windows-1251 (Cyrillic), 0x80..0xFF; 0x98 is undefined and keeps its value.
constexpr std::array<char16_t, 128> k1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Tries CPnnn first and then the one other name listed for that number, if any: 10000 tries
// CP10000, then MACINTOSH; returns iconv_t(-1) when none opens.
iconv_t openIconv(int number)
{
    // Code pages iconv may know under another name than CPnnn.
    const QByteArray names[] = {
        "CP" + QByteArray::number(number),
        number == 10000 ? QByteArray("MACINTOSH") : QByteArray(),
        number == 950 ? QByteArray("BIG5") : QByteArray(),
        number == 20127 ? QByteArray("ASCII") : QByteArray(),
        number == 28591 ? QByteArray("ISO-8859-1") : QByteArray(),
        number == 65001 ? QByteArray("UTF-8") : QByteArray(),
    };
    for (const QByteArray &name : names) {
        if (name.isEmpty())
            continue;
        iconv_t cd = iconv_open("UTF-16LE", name.constData());
        if (cd != iconv_t(-1))
            return cd;
    }
    return iconv_t(-1);
}

} // namespace

CodePage::CodePage(int number)
{
    // 1251 never uses iconv: bytes from 0x80 up come from k1251.
    if (number == 1251) {
        m_number = 1251;
        m_high = k1251.data();
        return;
    }
    // Zero, negative and 1252 keep no table and no descriptor, so decode falls back to
    // Windows-1252.
    if (number <= 0 || number == 1252)
        return;
    iconv_t cd = openIconv(number);
    if (cd == iconv_t(-1))
        return; // unknown: read as 1252
    m_number = number;
    m_iconv = cd;
}

CodePage::~CodePage()
{
    if (m_iconv)
        iconv_close(iconv_t(m_iconv));
}

void CodePage::decode(const char *data, qsizetype size, QString &out) const
{
    if (size <= 0)
        return;
    // Without iconv each byte becomes exactly one UTF-16 unit, so the output grows by size and is
    // filled in place; bytes below 0x80 map to themselves.
    if (!m_iconv) {
        const qsizetype start = out.size();
        out.resize(start + size);
        QChar *dst = out.data() + start;
        for (qsizetype i = 0; i < size; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (b < 0x80)
                dst[i] = QChar(char16_t(b));
            else if (m_high)
                dst[i] = QChar(m_high[b - 0x80]);
            else
                dst[i] = windows1252::decodeByte(b);
        }
        return;
    }
    iconv_t cd = iconv_t(m_iconv);
    // Resets any shift state left by an earlier call, since the descriptor is kept across calls.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Four bytes of UTF-16LE per input byte plus slack; should that still run out, iconv reports
    // E2BIG, the part produced is appended and the loop converts the rest into the same buffer.
    QByteArray buffer(size * 4 + 8, Qt::Uninitialized);
    char *in = const_cast<char *>(data);
    size_t inLeft = size_t(size);
    while (inLeft > 0) {
        char *outPtr = buffer.data();
        size_t outLeft = size_t(buffer.size());
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Bytes written divided by two gives UTF-16 units: 6 bytes written appends 3 characters.
        const qsizetype produced = (buffer.size() - qsizetype(outLeft)) / 2;
        out.append(reinterpret_cast<const QChar *>(buffer.constData()), produced);
        if (rc != size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // A byte the code page does not define, or a lead byte without its trail byte.
        out.append(QChar(0xFFFD));
        // Skips exactly one byte after the replacement character and resets the state, so a lone
        // lead byte at the end yields one U+FFFD and ends the loop.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

int CodePage::forCharset(int charset)
{
    // Returns a number for the constructor: 204 gives 1251, served from k1251; 0 gives 1252; 128
    // gives 932, which needs iconv.
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // 1 (default), 2 (symbol) and unknown: the document's code page
    }
}

} // namespace corvidel::richtext
