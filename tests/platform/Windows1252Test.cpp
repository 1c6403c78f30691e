#include "platform/Windows1252.h"

#include <gtest/gtest.h>

using namespace corvidel;

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(windows1252::encode(windows1252::decode(all)), all);
}

TEST(Windows1252, TheRangeThatDiffersFromLatin1)
{
    struct Case
    {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {{0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x91, 0x2018}, {0x92, 0x2019},
                          {0x93, 0x201C}, {0x94, 0x201D}, {0x96, 0x2013}, {0x97, 0x2014}, {0x9F, 0x0178},
                          {0x81, 0x0081}, {0x8D, 0x008D}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
    for (const Case &c : cases) {
        EXPECT_EQ(windows1252::decodeByte(c.byte).unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(static_cast<unsigned char>(windows1252::encodeChar(QChar(c.unicode))), c.byte)
            << int(c.byte);
    }
}

TEST(Windows1252, CharactersItCannotHoldBecomeQuestionMarks)
{
    EXPECT_EQ(windows1252::encode(QStringLiteral("a\u0100b\u4e2d")), QByteArray("a?b?"));
}
