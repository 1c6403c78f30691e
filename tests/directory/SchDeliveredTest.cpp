#include "directory/SchDelivered.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;

namespace {

due::Occurrence occurrence(int recNo, QDate day)
{
    SchRecEntry e;
    e.recNo = recNo;
    e.rec.Schedule = QStringLiteral("Daily");
    e.rec.Time = QStringLiteral("12:00");
    e.rec.MsgFile = QStringLiteral("a.rtf");
    return {e, day, QDateTime(day, QTime(12, 0)), due::occurrenceKey(e, day)};
}

QList<int> recNos(const QList<due::Occurrence> &os)
{
    QList<int> out;
    for (const due::Occurrence &o : os)
        out << o.entry.recNo;
    return out;
}

TEST(SchDelivered, AnOccurrenceIsClaimedByOneHostOnlyAndOldOnesAreDropped)
{
    QTemporaryDir dir;
    const QString data = dir.path();
    const QDate today(2026, 12, 14);
    const QDateTime now(today, QTime(12, 0, 1));
    QList<due::Occurrence> claimed, already;

    // A missing file holds nothing: everything is this host's.
    ASSERT_FALSE(delivered::claim(data, {occurrence(1, today), occurrence(2, today.addDays(-30))},
                                  QStringLiteral("one"), now, claimed, already));
    EXPECT_EQ(recNos(claimed), (QList<int>{1, 2}));
    EXPECT_TRUE(already.isEmpty());

    // Another host, later: what the first claimed is not its to send.
    ASSERT_FALSE(delivered::claim(data, {occurrence(1, today), occurrence(3, today)}, QStringLiteral("two"),
                                  now.addSecs(120), claimed, already));
    EXPECT_EQ(recNos(claimed), QList<int>{3});
    EXPECT_EQ(recNos(already), QList<int>{1});

    QHash<QString, delivered::Entry> entries;
    ASSERT_FALSE(delivered::load(data, entries));
    EXPECT_EQ(entries.value(occurrence(1, today).key).host, QStringLiteral("one"));
    EXPECT_EQ(entries.value(occurrence(3, today).key).host, QStringLiteral("two"));
    EXPECT_EQ(entries.value(occurrence(3, today).key).at, now.addSecs(120));
    // Too old to fall due again: gone at the next writing.
    EXPECT_FALSE(entries.contains(occurrence(2, today.addDays(-30)).key));
}

TEST(SchDelivered, ARecordThatCannotBeReadClaimsNothing)
{
    QTemporaryDir dir;
    // A folder in the file's place: neither read nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CorvidelSch.done")));
    QList<due::Occurrence> claimed, already;
    EXPECT_TRUE(delivered::claim(dir.path(), {occurrence(1, QDate(2026, 12, 14))}, QStringLiteral("one"),
                                 QDateTime(QDate(2026, 12, 14), QTime(12, 0)), claimed, already));
    EXPECT_TRUE(claimed.isEmpty());
}

} // namespace
