/*
 * Checks MessageIndex as a list in arrival order. stampOf writes a date-time as fourteen digits,
 * add returns the new entry's position, and find matches the file name with its letter case.
 * Removing an entry moves the later ones down by one.
 */
#include "protocol/MessageIndex.h"

#include <gtest/gtest.h>

using namespace corvidel;

TEST(MessageIndex, KeepsArrivalOrderAndFindsFilesExactly)
{
    MessageIndex index;
    EXPECT_EQ(MessageIndex::stampOf(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("20240102030405"));
    const QString a = QStringLiteral("20240101000001.rtf");
    const QString b = QStringLiteral("20240101000002.rtf");
    EXPECT_EQ(
        index.add({QStringLiteral("20240102030405"), a, QStringLiteral("admin"), QStringLiteral("pc07"), {}}),
        0);
    EXPECT_EQ(
        index.add({QStringLiteral("20240102030406"), b, QStringLiteral("admin"), {}, QStringLiteral("xo")}),
        1);
    EXPECT_EQ(index.find(b), 1);
    EXPECT_EQ(index.find(QStringLiteral("20240101000002.RTF")), -1);
    index.removeAt(0);
    ASSERT_EQ(index.count(), 1);
    EXPECT_EQ(index.at(0).group, QStringLiteral("xo"));
    EXPECT_TRUE(index.removeAllByFile(a).isEmpty());
    // After removeAt(0), b sits at position 0, so 0 is the one position reported.
    EXPECT_EQ(index.removeAllByFile(b), QList<qsizetype>{0});
    EXPECT_TRUE(index.isEmpty());
}
