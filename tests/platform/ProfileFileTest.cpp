#include "platform/ProfileFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

const QByteArray kSample = "; shared settings\r\n"
                           "[WinSock]\r\n"
                           "  Port =  5891  \r\n"
                           "\r\n"
                           "[Main]\r\n"
                           "Password=\"quoted value\"\r\n"
                           "Single='x'\r\n"
                           "Lone=\"half\r\n"
                           "Empty=\r\n"
                           "Long=abcdefghij\r\n"
                           "[Other]\r\n"
                           "Port=1\r\n";

struct ReadCase
{
    const char *name;
    const char *section;
    const char *key;
    const char *def;
    int size;
    const char *expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ProfileRead, ReadsWithClassicSemantics)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("CorvidelSys.ini"));
    writeAll(file, kSample);
    const ReadCase &c = GetParam();
    QString out = QStringLiteral("stale");
    const int n = getPrivateProfileString(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                          QString::fromLatin1(c.def), out, c.size, file);
    EXPECT_EQ(out, QString::fromLatin1(c.expected));
    EXPECT_EQ(n, out.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(ReadCase{"plain", "WinSock", "Port", "", 7, "5891"},
                      ReadCase{"otherCase", "winsock", "PORT", "", 7, "5891"},
                      ReadCase{"blanksAroundName", " WinSock ", " Port ", "", 7, "5891"},
                      ReadCase{"mixedCase", "winSOCK", "port", "", 7, "5891"},
                      ReadCase{"doubleQuotes", "Main", "Password", "", 64, "quoted value"},
                      ReadCase{"singleQuotes", "Main", "Single", "", 64, "x"},
                      ReadCase{"unmatchedQuoteKept", "Main", "Lone", "", 64, "\"half"},
                      ReadCase{"emptyValueNotDefault", "Main", "Empty", "dflt", 64, ""},
                      ReadCase{"missingKeyDefault", "Main", "Nothing", "dflt  ", 64, "dflt"},
                      ReadCase{"missingSection", "Nowhere", "Port", "", 64, ""},
                      ReadCase{"cutToBufferLessOne", "Main", "Long", "", 7, "abcdef"},
                      ReadCase{"bufferOfOne", "Main", "Long", "", 1, ""},
                      ReadCase{"otherSectionKey", "Other", "Port", "", 7, "1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProfileFile, MissingFileReadsAsEmptyOrDefault)
{
    QTemporaryDir dir;
    QString out;
    EXPECT_EQ(getPrivateProfileString(QStringLiteral("A"), QStringLiteral("B"), QString(), out, 10,
                                      dir.filePath(QStringLiteral("none.ini"))),
              0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(getPrivateProfileString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d"), out, 10,
                                      dir.filePath(QStringLiteral("none.ini"))),
              1);
    EXPECT_EQ(out, QStringLiteral("d"));
}

TEST(ProfileFile, WriteCreatesFileAndSection)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.ini"));
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("WinSock"), QStringLiteral("Port"),
                                           QStringLiteral("5891"), file));
    EXPECT_EQ(readAll(file), QByteArray("[WinSock]\r\nPort=5891\r\n"));
}

TEST(ProfileFile, WriteTouchesOnlyItsLine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.ini"));
    const QByteArray before = "; keep me\n[A]\nx = 1\n\n[B]\r\ny=2\r\n; tail comment";
    writeAll(file, before);

    // The rewritten line keeps its own line end; new lines get CR LF.
    ASSERT_FALSE(
        writePrivateProfileString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("9"), file));
    EXPECT_EQ(readAll(file), QByteArray("; keep me\n[A]\nX=9\n\n[B]\r\ny=2\r\n; tail comment"));

    // A new key goes after the section's last entry, before the blank line.
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("A"), QStringLiteral("z"), QString(), file));
    EXPECT_EQ(readAll(file), QByteArray("; keep me\n[A]\nX=9\nz=\r\n\n[B]\r\ny=2\r\n; tail comment"));

    // A new section is appended; the unterminated last line gets its line end first.
    ASSERT_FALSE(
        writePrivateProfileString(QStringLiteral("C"), QStringLiteral("k"), QStringLiteral("v"), file));
    EXPECT_EQ(readAll(file),
              QByteArray("; keep me\n[A]\nX=9\nz=\r\n\n[B]\r\ny=2\r\n; tail comment\r\n[C]\r\nk=v\r\n"));
}

TEST(ProfileFile, EmptyValueIsWrittenAndReadEmpty)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("e.ini"));
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QString(), file));
    QString out = QStringLiteral("x");
    EXPECT_EQ(
        getPrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d"), out, 9, file),
        0);
    EXPECT_EQ(readAll(file), QByteArray("[S]\r\nk=\r\n"));
}

TEST(ProfileFile, Windows1252TextSurvivesAWrite)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("w.ini"));
    const QString text = QStringLiteral("caf\u00e9 \u20ac5");
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), text, file));
    EXPECT_EQ(readAll(file), QByteArray("[S]\r\nk=caf\xe9 \x80"
                                        "5\r\n"));
    QString out;
    getPrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QString(), out, 64, file);
    EXPECT_EQ(out, text);
}

TEST(ProfileFile, FailedWriteLeavesTheFileAlone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ro.ini"));
    writeAll(file, "[S]\r\nk=1\r\n");
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Fault f =
        writePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2"), file);
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(f.isError());
    EXPECT_EQ(readAll(file), QByteArray("[S]\r\nk=1\r\n"));
}

TEST(ProfileFile, RemoveKeyAndSection)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.ini"));
    writeAll(file, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    ASSERT_FALSE(removePrivateProfileString(QStringLiteral("a"), QStringLiteral("X"), file));
    EXPECT_EQ(readAll(file), QByteArray("[A]\r\ny=2\r\n[B]\r\nz=3\r\n"));
    ASSERT_FALSE(removePrivateProfileString(QStringLiteral("A"), QString(), file));
    EXPECT_EQ(readAll(file), QByteArray("[B]\r\nz=3\r\n"));
}

} // namespace
