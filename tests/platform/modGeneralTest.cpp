#include "platform/modGeneral.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::modGeneral;

TEST(Identity, NamesAreLowerCaseAndTheHostStopsAtItsFirstDot)
{
    const Identity id{QStringLiteral("JSmith"), QStringLiteral("PC07.Office.Example")};
    EXPECT_EQ(GetUser(id), QStringLiteral("jsmith"));
    EXPECT_EQ(GetComputer(id), QStringLiteral("pc07"));
}

TEST(Paths, AppPathIsTheProgramFolderWhenItHoldsTheProgramFiles)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    QDir(dir.path()).mkpath(QStringLiteral("share/corvidel"));
    const QString bin = dir.filePath(QStringLiteral("bin"));
    // An installed program: its files are in ../share/corvidel.
    EXPECT_EQ(GetAppPath(bin), dir.filePath(QStringLiteral("share/corvidel/")));
    // A build tree: the files sit beside the program.
    corvidel::test::writeAll(bin + QStringLiteral("/Corvidel.wav"), "RIFF");
    EXPECT_EQ(GetAppPath(bin), bin + QLatin1Char('/'));
    EXPECT_EQ(GetWindowsDir(bin + QLatin1Char('/')), bin + QStringLiteral("/agents/"));
    EXPECT_EQ(GetWindowsDir(QString()), QString());
}

TEST(Paths, FileAndFolderTests)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f.txt"));
    corvidel::test::writeAll(file, "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(DirExists(dir.path()));
    EXPECT_TRUE(DirExists(file)); // a plain file counts for the folder test too
    EXPECT_FALSE(DirExists(dir.filePath(QStringLiteral("none"))));
    EXPECT_FALSE(FileExists(QString()));
}

TEST(Text, NullsAndBlanks)
{
    QString s = QStringLiteral("name");
    s.append(QChar(0)).append(QStringLiteral("junk"));
    EXPECT_EQ(StripNulls(s), QStringLiteral("name"));
    EXPECT_EQ(s, QStringLiteral("name"));
    EXPECT_EQ(TrimNulls(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(TrimNulls(QString()), QString());
    QString withNul = QStringLiteral(" a");
    withNul.append(QChar(0)).append(QStringLiteral("b "));
    EXPECT_EQ(TrimNulls(withNul).size(), 3);
}

TEST(Text, DayNames)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"2026-12-13", "Sun"},
        {"12/14/2026", "Mon"},
        {"19 Dec 2026", "Sat"},
        {"20261216", "Wed"},
        {"12/13/2026 10:05 PM", "Sun"},
        {"12/13/2026 22:05:30", "Sun"},
        {"2026-12-13T22:05:30", "Sun"},
        {"3/1/2027", "Mon"},
        // Two-digit years: 00 to 29 are this century, 30 to 99 the last, in any year.
        {"12/13/26", "Sun"},         // 2026
        {"01/01/29", "Mon"},         // 2029
        {"01/01/30", "Wed"},         // 1930
        {"12/13/99 7:00 am", "Mon"}, // 1999
    };
    for (const auto &c : cases) {
        QString d = QString::fromLatin1(c.in);
        EXPECT_FALSE(SetDayName(d)) << c.in;
        EXPECT_EQ(d, QString::fromLatin1(c.out)) << c.in;
    }
    for (const char *text : {"13/01/2026", "12/13/2026 25:00", "12/13/2026 later", "12/13"}) {
        QString notDate = QString::fromLatin1(text);
        EXPECT_EQ(SetDayName(notDate).number, errnum::TypeMismatch) << text;
    }
    QString bad = QStringLiteral("not a date");
    const Fault f = SetDayName(bad);
    EXPECT_EQ(f.number, errnum::TypeMismatch);
    EXPECT_EQ(bad, QStringLiteral("not a date"));
}

TEST(Password, OldScramblingSetsAndClearsTheTopBit)
{
    QString s = QStringLiteral("abc");
    PasswordEncrypt(s);
    EXPECT_EQ(s, QStringLiteral("\u00e1\u00e2\u00e3")); // bytes E1 E2 E3 in Windows-1252
    PasswordDecode(s);
    EXPECT_EQ(s, QStringLiteral("abc"));

    // A character already above 127 does not survive: it comes back as another one.
    QString high = QStringLiteral("\u00e9");
    PasswordEncrypt(high);
    EXPECT_EQ(high, QStringLiteral("\u00e9"));
    PasswordDecode(high);
    EXPECT_EQ(high, QStringLiteral("i"));
}
