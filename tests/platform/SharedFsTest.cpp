/*
 * Checks that the sharedfs helpers create folders and files that take the group of the data folder
 * they sit in, and get group write only where that folder grants it. It also checks that an
 * exclusive open never reuses an existing file. A replaced file is checked to keep its mode and
 * group, to come back as a new inode, and to leave nothing beside it, even when the replace fails.
 * The fixture pins the umask to 022, so each row's expected modes are fixed values.
 */
#include "platform/SharedFs.h"
#include "TestSupport.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace corvidel;

namespace {

// The result of ::stat is not checked. The struct starts zeroed, so a path that cannot be read
// gives zero mode and group, and the comparisons fail instead of reading leftover memory.
struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// One row per mode given to the data folder, with the modes expected on what is made inside it.
struct ShareCase
{
    const char *name;
    mode_t dataMode;
    mode_t dirMode;  // of a folder made in it, under umask 022
    mode_t fileMode; // of a file made in it, under umask 022
};

class SharedFs : public ::testing::TestWithParam<ShareCase>
{
protected:
    // Under umask 022 a plain mkdir with 0777 yields 0755. The 0775 and 0664 expected in the
    // group-writable rows therefore show group write added by the helpers, not inherited from the
    // umask.
    void SetUp() override { oldMask = ::umask(022); }
    void TearDown() override { ::umask(oldMask); }
    mode_t oldMask = 0;
};

TEST_P(SharedFs, WhatIsMadeInTheDataFolderTakesItsGroupAndGroupWrite)
{
    // Without a second group to give, the modes are still checked.
    const gid_t group = test::otherGroup().value_or(::getegid());
    const ShareCase &c = GetParam();
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkdir(data));
    // Passing uid_t(-1) leaves the owner alone and changes only the group. The mode is set after
    // the group, because a change of group may clear a setgid bit, which the 02770 row depends on.
    ASSERT_EQ(::chown(QFile::encodeName(data).constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), c.dataMode), 0);

    const QString messages = data + QStringLiteral("/Messages");
    // The helpers return a Fault that tests as false on success, so ASSERT_FALSE means "made
    // without error".
    ASSERT_FALSE(sharedfs::makeDir(messages, data));
    // Made already: nothing to do, no fault.
    ASSERT_FALSE(sharedfs::makeDir(messages, data));
    EXPECT_EQ(statOf(messages).st_gid, group);
    // In the setgid row the new folder comes out as 02775: Linux copies the setgid bit of a parent
    // folder to folders made in it, and group write is added on top.
    EXPECT_EQ(statOf(messages).st_mode & 07777, c.dirMode);

    Fault fault;
    const QString record = data + QStringLiteral("/CorvidelUsr.dat");
    // openFile returns a descriptor, or -1 with the reason in fault. The data folder argument is
    // the one whose group and mode rules apply.
    const int fd = sharedfs::openFile(record, O_RDWR | O_CREAT, data, fault);
    ASSERT_GE(fd, 0) << fault.description.toStdString();
    ::close(fd);
    const QString settings = data + QStringLiteral("/CorvidelSys.ini");
    // The settings file is written through the profile writer rather than sharedfs directly, yet
    // it must end up with the same group and mode as the other two files.
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("WinSock"), QStringLiteral("Port"),
                                           QStringLiteral("5891"), settings));
    const QString message = messages + QStringLiteral("/minutes.rtf");
    // The message goes into the Messages subfolder, so the rules must also hold one level below
    // the data folder.
    ASSERT_FALSE(sharedfs::replaceFile(message, "{\\rtf1 saved}", data));
    for (const QString &file : {record, settings, message}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(statOf(file).st_gid, group);
        EXPECT_EQ(statOf(file).st_mode & 07777, c.fileMode);
    }
}

// The fourth argument names each instance after its row, so a failure reads as e.g.
// Cases/SharedFs.…/setgidGroupWritable.
INSTANTIATE_TEST_SUITE_P(Cases, SharedFs,
                         ::testing::Values(ShareCase{"groupWritable", 0775, 0775, 0664},
                                           ShareCase{"setgidGroupWritable", 02770, 02775, 0664},
                                           ShareCase{"notGroupWritable", 0755, 0755, 0644}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SharedFsCreate, AnExclusiveCreateNeverOpensAFileThatIsThere)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("20240305150709.rtf"));
    test::writeAll(file, "first");
    Fault fault;
    int err = 0;
    // The optional last argument receives the errno. With O_EXCL on an existing file it is EEXIST,
    // and the file's content stays "first".
    EXPECT_EQ(sharedfs::openFile(file, O_WRONLY | O_CREAT | O_EXCL, dir.path(), fault, &err), -1);
    EXPECT_EQ(err, EEXIST);
    EXPECT_TRUE(fault.isError());
    EXPECT_EQ(test::readAll(file), QByteArray("first"));
}

TEST(SharedFsReplace, AReplacedFileKeepsItsBitsAndGroupAndNothingIsLeftBeside)
{
    const gid_t group = test::otherGroup().value_or(::getegid());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("minutes.rtf"));
    test::writeAll(file, "old message, longer than the new one");
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), uid_t(-1), group), 0);
    // 0604 gives the group nothing but lets others read. No umask or folder rule produces that
    // mode, so finding it afterwards shows the mode was copied from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0604), 0);
    const ino_t oldInode = statOf(file).st_ino;

    ASSERT_FALSE(sharedfs::replaceFile(file, "new", dir.path()));
    EXPECT_EQ(test::readAll(file), QByteArray("new"));
    EXPECT_EQ(statOf(file).st_mode & 07777, mode_t(0604));
    EXPECT_EQ(statOf(file).st_gid, group);
    // A new file took its place: a reader holding the old one still reads it whole.
    EXPECT_NE(statOf(file).st_ino, oldInode);
    // QDir::Hidden is included so a dot-named temporary left by the replace would show up in the
    // listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"minutes.rtf"});
}

TEST(SharedFsReplace, AFailedReplaceReportsAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    // A folder where the file should be: the rename fails.
    const QString target = dir.filePath(QStringLiteral("minutes.rtf"));
    // A folder stands at the target path, so the rename that would complete the replace has to
    // fail.
    ASSERT_TRUE(QDir().mkdir(target));
    const Fault f = sharedfs::replaceFile(target, "new", dir.path());
    EXPECT_TRUE(f.isError());
    EXPECT_TRUE(f.description.contains(target)) << f.description.toStdString();
    // AllEntries with Hidden lists files and folders alike, so any temporary left behind, of
    // either kind, would appear here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"minutes.rtf"});
    // A folder that is not there: nothing made.
    EXPECT_TRUE(
        sharedfs::replaceFile(dir.filePath(QStringLiteral("gone/minutes.rtf")), "new", dir.path()).isError());
}

} // namespace
