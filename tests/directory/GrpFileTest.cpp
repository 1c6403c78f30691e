/*
 * Tests the group file of 32 fixed records of 23 bytes each: a two-digit number, a 20-character
 * name and a carriage return. The file is reached through GrpRecLst (load), GrpRecUpd (save),
 * grpRecListDefined, grpRecCount and grpRecWrite. The checks cover loading, which creates the file
 * when it is missing or empty; a probe mode that only reports emptiness; saves that rewrite only
 * changed records; short files; file errors; and record numbers out of range. Expected bytes are
 * built with grpRecord, so a test compares whole files rather than parsed values.
 */
#include "directory/GrpFile.h"
#include "RecordBytes.h"
#include "TestSupport.h"
#include "platform/ErrorReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::grpRecord;
using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

// Zero-pads to two digits, for example 3 gives "03" and 32 stays "32".
QByteArray no(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

// The file as creation leaves it, with the names given in place of the blanks.
QByteArray grpFile(const QMap<int, QByteArray> &names)
{
    QByteArray out;
    for (int n = 1; n <= 32; ++n)
        out += grpRecord(no(n), names.value(n, n == 1 ? "All Users" : ""));
    return out;
}

QStringList initialNames()
{
    QStringList names(32);
    names[0] = QStringLiteral("All Users");
    return names;
}

class GrpFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The path is built from dir, which is declared first and so exists before this initialiser
    // runs.
    QString path = grpFilePath(dir.path());

    QStringList load()
    {
        QStringList names;
        const Fault fault = GrpRecLst(path, names);
        EXPECT_FALSE(fault) << fault.description.toStdString();
        return names;
    }
};

TEST_F(GrpFileTest, LoadingFromNothingCreatesThe32Records)
{
    const QByteArray fixture =
        readAll(QStringLiteral(CORVIDEL_SOURCE_DIR "/tests/fixtures/directory/CorvidelGrp-created.dat"));
    // 736 is 32 records of 23 bytes.
    ASSERT_EQ(fixture.size(), 736);
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "missing file");
        QFile::remove(path);
        if (empty)
            writeAll(path, {});
        EXPECT_EQ(load(), initialNames());
        const QByteArray file = readAll(path);
        EXPECT_EQ(file, fixture);
        EXPECT_EQ(file.size(), 736);
        // The first and last records show the layout: the name is padded to 20 characters, then a
        // carriage return.
        EXPECT_EQ(file.left(23), QByteArray("01All Users           \r"));
        EXPECT_EQ(file.right(23), QByteArray("32                    \r"));
    }
    // Loading an existing file writes nothing.
    EXPECT_EQ(load(), initialNames());
    EXPECT_EQ(readAll(path), fixture);
}

// Read ahead of knowing whether the console opens: an empty or missing file is only said so.
TEST_F(GrpFileTest, AskedWhetherEmptyItCreatesNothing)
{
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "empty file" : "missing file");
        QFile::remove(path);
        if (exists)
            writeAll(path, {});
        // The names list is pre-filled so the test can show that the probe clears it.
        QStringList names{QStringLiteral("stale")};
        bool empty = false;
        EXPECT_FALSE(GrpRecLst(path, names, &empty));
        EXPECT_TRUE(empty);
        EXPECT_TRUE(names.isEmpty());
        // The probe neither creates a missing file nor fills an empty one.
        EXPECT_EQ(QFileInfo::exists(path), exists);
        EXPECT_EQ(QFileInfo(path).size(), 0);
    }
    const QStringList created = load();
    bool empty = true;
    QStringList names;
    EXPECT_FALSE(GrpRecLst(path, names, &empty));
    EXPECT_FALSE(empty);
    EXPECT_EQ(names, created);
}

TEST_F(GrpFileTest, SavingRewritesOnlyTheRenamedGroupsTrimmedAndCut)
{
    // Records a rewrite would change: a stray byte after the name, a missing carriage return.
    QByteArray before = grpFile({{3, "Sales"}, {7, "Support"}, {9, "Old name"}});
    // Offset 2*23+21 is the 20th name byte of group 3. That stray byte loads as the euro sign
    // after 14 padding spaces.
    before[2 * 23 + 21] = '\x80';
    // Offset 6*23+22 is group 7's carriage return, replaced here by a line feed.
    before[6 * 23 + 22] = '\n';
    writeAll(path, before);
    const QStringList loaded = load();
    EXPECT_EQ(loaded[2], QStringLiteral("Sales") + QString(14, QLatin1Char(' ')) + QStringLiteral("\u20AC"));

    QStringList edited = loaded;
    edited[4] = QStringLiteral("Warehouse   ");
    // Leading spaces are trimmed and the name is cut to 20 characters. "A name much longer t" is
    // exactly 20.
    edited[8] = QStringLiteral("  A name much longer than twenty");
    // An identical name counts as unchanged, so groups 3 and 7 keep their odd bytes and only
    // groups 5 and 9 are rewritten.
    edited[6] = QStringLiteral("Support"); // unchanged
    ASSERT_FALSE(GrpRecUpd(path, loaded, edited));

    QByteArray expected = before;
    expected.replace(4 * 23, 23, grpRecord("05", "Warehouse"));
    expected.replace(8 * 23, 23, grpRecord("09", "A name much longer t"));
    EXPECT_EQ(readAll(path), expected);

    const QStringList reloaded = load();
    EXPECT_EQ(reloaded[4], QStringLiteral("Warehouse"));
    EXPECT_EQ(reloaded[8], QStringLiteral("A name much longer t"));
}

TEST_F(GrpFileTest, ClearedGroupLeavesTheDefinedListButKeepsItsNumberGaps)
{
    writeAll(path, grpFile({{2, "Sales"}, {5, "Support"}, {32, "Last"}}));
    QList<GrpRecEntry> defined;
    // Only groups with a name are listed, each paired with its two-digit number, so the gaps in
    // the numbering are kept.
    ASSERT_FALSE(grpRecListDefined(path, defined));
    EXPECT_EQ(defined, (QList<GrpRecEntry>{{QStringLiteral("All Users"), QStringLiteral("01")},
                                           {QStringLiteral("Sales"), QStringLiteral("02")},
                                           {QStringLiteral("Support"), QStringLiteral("05")},
                                           {QStringLiteral("Last"), QStringLiteral("32")}}));

    const QStringList loaded = load();
    QStringList edited = loaded;
    // A name of spaces only trims to blank, which clears group 5 on disk and drops it from the
    // defined list.
    edited[4] = QStringLiteral("   ");
    ASSERT_FALSE(GrpRecUpd(path, loaded, edited));
    EXPECT_EQ(readAll(path), grpFile({{2, "Sales"}, {32, "Last"}}));
    ASSERT_FALSE(grpRecListDefined(path, defined));
    EXPECT_EQ(defined, (QList<GrpRecEntry>{{QStringLiteral("All Users"), QStringLiteral("01")},
                                           {QStringLiteral("Sales"), QStringLiteral("02")},
                                           {QStringLiteral("Last"), QStringLiteral("32")}}));
}

// A file with fewer than 32 records (never written by the system) is read as far as it goes;
// loading does not extend it, and saving a group past its end fills the groups between as
// creation would, so that every record still sits at its own offset.
struct ShortCase
{
    const char *name;
    QByteArray stored;
    QStringList names;    // the first three names read
    QByteArray afterSave; // the file after naming group 4 "New"
};

class GrpShortFile : public GrpFileTest, public ::testing::WithParamInterface<ShortCase>
{
};

TEST_P(GrpShortFile, ReadsWhatIsThereAndFillsGapsOnSave)
{
    const ShortCase &c = GetParam();
    writeAll(path, c.stored);
    int count = 0;
    ASSERT_FALSE(grpRecCount(path, count));
    // A partial record counts as a whole one. Two full records give (46+22)/23 = 2, and 23+5 bytes
    // give (28+22)/23 = 2.
    EXPECT_EQ(count, int((c.stored.size() + 22) / 23));

    const QStringList loaded = load();
    ASSERT_EQ(loaded.size(), 32);
    EXPECT_EQ(loaded.mid(0, 3), c.names);
    // Records past the end of the file load as empty names, and the loaded list is still 32
    // entries long.
    EXPECT_EQ(loaded.mid(3), QStringList(29));
    EXPECT_EQ(readAll(path), c.stored);

    QStringList edited = loaded;
    edited[3] = QStringLiteral("New");
    ASSERT_FALSE(GrpRecUpd(path, loaded, edited));
    EXPECT_EQ(readAll(path), c.afterSave);
}

// The partial record "02Sal" is padded to 20 name characters and given its carriage return on
// save. Group 3 is then filled as creation would, and "New" lands in record 4.
INSTANTIATE_TEST_SUITE_P(Cases, GrpShortFile,
                         ::testing::Values(ShortCase{"two_records",
                                                     grpRecord("01", "Everyone") + grpRecord("02", "Sales"),
                                                     {"Everyone", "Sales", ""},
                                                     grpRecord("01", "Everyone") + grpRecord("02", "Sales") +
                                                         grpRecord("03", "") + grpRecord("04", "New")},
                                           ShortCase{"ends_inside_record_2",
                                                     grpRecord("01", "All Users") + QByteArray("02Sal"),
                                                     {"All Users", "Sal", ""},
                                                     grpRecord("01", "All Users") + QByteArray("02Sal") +
                                                         QByteArray(17, ' ') + '\r' + grpRecord("03", "") +
                                                         grpRecord("04", "New")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GrpFileTest, FileErrorsAreReportedAsTheConsoleGroupProcedures)
{
    // A directory with the file's name makes both the load and the save fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CorvidelGrp.dat")));
    QStringList names;
    const Fault loadFault = GrpRecLst(path, names);
    ASSERT_TRUE(loadFault);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(errorReportText(GrpRecLstWhere, loadFault.number, loadFault.description),
              QStringLiteral("frmCorvidelSystem GrpRecLst Error #  %1\r%2")
                  .arg(loadFault.number)
                  .arg(loadFault.description));

    QStringList edited = initialNames();
    edited[1] = QStringLiteral("Sales");
    const Fault saveFault = GrpRecUpd(path, initialNames(), edited);
    ASSERT_TRUE(saveFault);
    EXPECT_TRUE(
        errorReportText(GrpRecUpdWhere, saveFault.number, saveFault.description)
            .startsWith(QStringLiteral("frmCorvidelSystem GrpRecUpd Error #  %1\r").arg(saveFault.number)));
}

TEST_F(GrpFileTest, GroupNumbersOutsideOneTo32AreRefused)
{
    for (int grpNo : {0, 33}) {
        SCOPED_TRACE(grpNo);
        // Numbers 0 and 33 are refused with BadRecordNumber before anything is written, so the
        // file is never created.
        EXPECT_EQ(grpRecWrite(path, grpNo, GrpRec::initialRecord(1)).number, BadRecordNumber);
    }
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
