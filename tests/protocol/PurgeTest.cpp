// The purge of expired message files, on real files in a temporary folder.

#include "protocol/Purge.h"
#include "TestSupport.h"
#include "directory/SchFile.h"
#include "platform/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;

namespace {

// A station whose clock stays at the given time, with its data folder in a fresh temporary
// directory and a Messages folder inside it. dir and box are declared before st, so both exist
// when st's constructor takes box and when the body reads dir.
struct PurgeStation
{
    explicit PurgeStation(const QDateTime &now)
        : st(box, Identity{QStringLiteral("admin"), QStringLiteral("host")}, [now] { return now; })
    {
        st.gsDataPath = dir.path();
        st.gsMsgPath = dir.filePath(QStringLiteral("Messages"));
        QDir().mkpath(st.gsMsgPath);
    }

    // The settings file goes in the data folder, not in Messages. Days is written exactly as
    // given, so a value that is no number can be tried too.
    void setRetention(const QByteArray &days)
    {
        test::writeAll(dir.filePath(QStringLiteral("CorvidelSys.ini")),
                       "[MsgRetention]\r\nDays=" + days + "\r\n");
    }

    void create(const QString &name) { test::writeAll(QDir(st.gsMsgPath).filePath(name), "{\\rtf1 x}"); }

    QStringList remaining() const
    {
        // Hidden files are listed too, so a surviving dot file still shows. The names are sorted
        // so the result can be compared with a sorted list.
        return QDir(st.gsMsgPath).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    ScriptedMessageBox box;
    Station st;
};

// 08:30 on 25 March 2024. With seven days the cutoff is 20240318, so a file whose leading date is
// the 18th or earlier expires, whatever its time of day.
const QDateTime k25th(QDate(2024, 3, 25), QTime(8, 30));

} // namespace

TEST(Purge, OnThe25thWithSevenDaysTheFilesOfThe18thAndEarlierGo)
{
    PurgeStation station(k25th);
    station.setRetention("7");
    const QStringList expired = {
        QStringLiteral("20231231235959.rtf"),   QStringLiteral("20240318000000.rtf"),
        QStringLiteral("20240318235959.rtf"),
        QStringLiteral("20240301 minutes.rtf"), // a saved name that starts with a date
        QStringLiteral("20240302000000.RTF"),   // the extension is matched in any case
    };
    const QStringList kept = {
        QStringLiteral("20240319000000.rtf"),
        QStringLiteral("20240325083000.rtf"),
        QStringLiteral("report.rtf"),
        QStringLiteral("00000000000000.rtf"),
        QStringLiteral("20240230000000.rtf"), // no such date
        QStringLiteral("2024031.rtf"),        // too short
        QStringLiteral("20240101000000.txt"),
        // Dot files are enumerated (hidden files included) but do not start with a date.
        QStringLiteral(".20240101000000.rtf"),
    };
    for (const QString &name : expired + kept)
        station.create(name);

    QStringList announced;
    // The callback receives each file name as it is purged.
    const purge::Result result =
        purge::PurgeMsgFiles(station.st, [&](const QString &name) { announced.append(name); });

    EXPECT_FALSE(result.fault.isError());
    // The test does not fix the order of deletion, so both lists are sorted before they are
    // compared.
    QStringList expectedPurged = expired;
    expectedPurged.sort();
    QStringList purged = result.purged;
    purged.sort();
    EXPECT_EQ(purged, expectedPurged);
    // The callback hears the names in the same order as result.purged lists them.
    EXPECT_EQ(announced, result.purged);
    QStringList expectedKept = kept;
    expectedKept.sort();
    EXPECT_EQ(station.remaining(), expectedKept);
}

TEST(Purge, RetentionComesFromTheSharedSettingsWithItsDefault)
{
    struct Row
    {
        const char *iniDays; // nullptr: no settings file at all
        const char *expectedDays;
        QStringList purged;
    };
    const QString the17th = QStringLiteral("20240317120000.rtf");
    const QString the18th = QStringLiteral("20240318120000.rtf");
    const QString the24th = QStringLiteral("20240324120000.rtf");
    const QString the25th = QStringLiteral("20240325000000.rtf");
    // With no settings file the retention falls back to 7 and is stored in gsRetentionDays. With 8
    // days the cutoff is 20240317, so only the 17th goes. With 1 day the cutoff is 20240324. With
    // 0 days the cutoff is the 25th itself, so even the file stamped at midnight that day goes.
    const Row rows[] = {
        {nullptr, "7", {the17th, the18th}},
        {"8", "8", {the17th}},
        {"1", "1", {the17th, the18th, the24th}},
        {"0", "0", {the17th, the18th, the24th, the25th}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.expectedDays);
        PurgeStation station(k25th);
        if (row.iniDays)
            station.setRetention(row.iniDays);
        for (const QString &name : {the17th, the18th, the24th, the25th})
            station.create(name);
        const purge::Result result = purge::PurgeMsgFiles(station.st);
        EXPECT_EQ(station.st.gsRetentionDays, QString::fromLatin1(row.expectedDays));
        EXPECT_EQ(result.purged, row.purged);
        for (const QString &name : row.purged)
            EXPECT_FALSE(QFile::exists(QDir(station.st.gsMsgPath).filePath(name)));
    }
}

// A Days value that is no number gives a TypeMismatch fault, and nothing is deleted, not even a
// file more than four years old.
TEST(Purge, ARetentionThatIsNoNumberDeletesNothing)
{
    PurgeStation station(k25th);
    station.setRetention("week");
    station.create(QStringLiteral("20200101000000.rtf"));
    const purge::Result result = purge::PurgeMsgFiles(station.st);
    EXPECT_EQ(result.fault.number, errnum::TypeMismatch);
    EXPECT_TRUE(result.purged.isEmpty());
    EXPECT_EQ(station.remaining(), QStringList{QStringLiteral("20200101000000.rtf")});
}

TEST(Purge, TheDateIsComparedAsTextWithoutLeadingZeros)
{
    struct Row
    {
        const char *name;
        const char *cutoff;
        bool expired;
    };
    const Row rows[] = {
        {"20240318000000.rtf", "20240318", true},
        {"20240319000000.rtf", "20240318", false},
        {"19991231235959.rtf", "20240318", true},
        {"99991231000000.rtf", "20240318", false},
        // A year before 1000 loses its leading zero and then sorts as text: against a cutoff
        // in the 2000s the years 999 and 99 never expire, the year 19 does.
        {"09990101000000.rtf", "20240318", false},
        {"00990101000000.rtf", "20240318", false},
        {"00190101000000.rtf", "20240318", true},
        {"report.rtf", "20240318", false},
        {"2024-03-01.rtf", "20240318", false},
    };
    // For example, the year 19 turns into text starting 190101. That sorts before 20240318 because
    // '1' comes before '2', so it expires. The year 99 turns into 990101, which sorts after the
    // cutoff, so it is kept.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(purge::isExpired(QString::fromLatin1(row.name), QString::fromLatin1(row.cutoff)),
                  row.expired);
    }
    // The cutoff is today minus the retention days, written as yyyyMMdd. 5 March minus 7 crosses
    // back through 29 February of the leap year 2024 and lands on 27 February.
    EXPECT_EQ(purge::cutoffFor(QDate(2024, 3, 25), 7), QStringLiteral("20240318"));
    EXPECT_EQ(purge::cutoffFor(QDate(2024, 3, 5), 7), QStringLiteral("20240227"));
}

// All three files are well past the cutoff, so only the schedule entries keep weekly and drill.
// The second entry names the drill file in lower case and still protects it.
TEST(Purge, AFileASchedulesNamesIsNeverPurged)
{
    PurgeStation station(k25th);
    station.setRetention("7");
    const QString weekly = QStringLiteral("20240101000000.rtf"); // an instant file a schedule sends
    const QString drill = QStringLiteral("20240102 FireDrill.rtf");
    const QString other = QStringLiteral("20240103000000.rtf");
    for (const QString &name : {weekly, drill, other})
        station.create(name);
    SchEntry e{QStringLiteral("Daily"), {}, QStringLiteral("09:00"), QStringLiteral("Usr"),
               QStringLiteral("admin"), weekly, {}};
    QList<int> recNos;
    // SchRecAdd returns false on success. The records go into the schedule file in the data
    // folder, and the purge reads that file.
    ASSERT_FALSE(SchRecAdd(schFilePath(station.st.gsDataPath), schRecordsForEntry(e, {{1, QStringLiteral("alice")}}),
                           recNos));
    // Named in another letter case: a case-blind share finds it all the same.
    e.msgFile = QStringLiteral("20240102 firedrill.rtf");
    ASSERT_FALSE(SchRecAdd(schFilePath(station.st.gsDataPath), schRecordsForEntry(e, {{1, QStringLiteral("alice")}}),
                           recNos));

    const purge::Result result = purge::PurgeMsgFiles(station.st);
    EXPECT_FALSE(result.fault.isError());
    EXPECT_EQ(result.purged, QStringList{other});
    EXPECT_EQ(station.remaining(), (QStringList{weekly, drill}));

    // A schedule that cannot be read keeps everything.
    station.create(other);
    // A folder put in the schedule file's place means the schedule exists but cannot be read. The
    // purge then deletes nothing, and weekly, drill and the re-created other all remain.
    QFile::remove(schFilePath(station.st.gsDataPath));
    ASSERT_TRUE(QDir().mkdir(schFilePath(station.st.gsDataPath)));
    EXPECT_TRUE(purge::PurgeMsgFiles(station.st).purged.isEmpty());
    EXPECT_EQ(station.remaining().size(), 3);
}
