// The Global Configuration page and the backup of the shared files, over a real data folder.

#include "ConsoleFixture.h"

#include "TestSupport.h"
#include "directory/ConsoleRules.h"
#include "platform/FileLock.h"
#include "platform/ProfileFile.h"
#include "settings/modCorvidel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

constexpr int Yes = 2;

class GlobalConfig : public ::testing::Test, public ConsoleFixture
{
public:
    QString sysIni() const { return folder.data() + QStringLiteral("/CorvidelSys.ini"); }
    QString setting(const char *section, const char *key) const
    {
        QString value;
        getPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(key), QString(), value, 256,
                                sysIni());
        return value;
    }
    QStringList rowTexts(const QTreeWidget *list) const
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.append(list->topLevelItem(i)->text(0) + QLatin1Char('/') + list->topLevelItem(i)->text(1));
        return out;
    }
};

TEST(GlobalConfigRules, PortAndRetentionTakeWholeNumbersInRangeOnly)
{
    struct Case
    {
        const char *text;
        qint64 min, max;
        bool ok;
    } cases[] = {
        {"5891", 1, 65535, true}, {" 5891 ", 1, 65535, true}, {"58a1", 1, 65535, false},
        {"0", 1, 65535, false},   {"65536", 1, 65535, false}, {"+5", 1, 65535, false},
        {"5.8", 1, 65535, false}, {"1e3", 1, 65535, false},   {"", 0, 999, false},
        {"0", 0, 999, true},      {"-1", 0, 999, false},      {"1000", 0, 999, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(console::isWholeNumber(QString::fromLatin1(c.text), c.min, c.max), c.ok) << c.text;
}

TEST(GlobalConfigRules, BackupGenerationsCountTo999AndStartAgain)
{
    const char *cases[][2] = {{"", "001"},    {"001", "002"}, {"041", "042"}, {"998", "999"},
                              {"999", "001"}, {"abc", "001"}, {" 7 ", "008"}};
    for (const auto &c : cases)
        EXPECT_EQ(console::nextBackupGeneration(QString::fromLatin1(c[0])), QString::fromLatin1(c[1]))
            << c[0];
}

TEST_F(GlobalConfig, APortThatIsNoNumberIsRefusedBeforeThePasswordsAreLookedAt)
{
    withConsole([&](frmCorvidelSystem &c) {
        c.TabStrip->setCurrentWidget(c.fraSystem);
        EXPECT_FALSE(c.cmdGlobalUpdate->isEnabled());
        EXPECT_EQ(c.txtAppPort->text(), QStringLiteral("47391"));
        // Both password boxes start empty: a stored password is never shown.
        EXPECT_TRUE(c.txtUsrPassword->text().isEmpty());
        c.txtAppPort->setText(QStringLiteral("58a1"));
        EXPECT_TRUE(c.cmdGlobalUpdate->isEnabled());
        c.txtUsrPassword->setText(QStringLiteral("one"));
        c.txtUsrPasswordConfirm->setText(QStringLiteral("two"));
        c.cmdGlobalUpdate->click();
        ASSERT_EQ(station->box.shown().size(), 1);
        EXPECT_EQ(station->box.shown()[0].text, QStringLiteral("UPD Socket must be a numeric value"));
        EXPECT_EQ(station->box.shown()[0].ownIcon, 3);
        EXPECT_EQ(c.focusWidget(), c.txtAppPort);
        EXPECT_EQ(c.txtAppPort->selectedText(), QStringLiteral("58a1"));

        // Then the passwords, compared exactly.
        c.txtAppPort->setText(QStringLiteral("47391"));
        c.txtUsrPassword->setText(QStringLiteral("Raven7"));
        c.txtUsrPasswordConfirm->setText(QStringLiteral("raven7"));
        c.cmdGlobalUpdate->click();
        ASSERT_EQ(station->box.shown().size(), 2);
        EXPECT_EQ(station->box.shown()[1].text, QStringLiteral("Password did not confirmed."));
        EXPECT_EQ(c.focusWidget(), c.txtUsrPassword);

        c.txtUsrPassword->clear();
        c.txtUsrPasswordConfirm->clear();
        c.txtRetention->clear();
        c.cmdGlobalUpdate->click();
        ASSERT_EQ(station->box.shown().size(), 3);
        EXPECT_EQ(station->box.shown()[2].text, QStringLiteral("Msg Retention Days must be a numeric value"));
        EXPECT_EQ(c.focusWidget(), c.txtRetention);
    });
    EXPECT_EQ(station->box.shown().size(), 3);
    EXPECT_EQ(setting("WinSock", "Port"), QStringLiteral("47391"));
    EXPECT_TRUE(setting("Main", "Password").isEmpty());
    EXPECT_EQ(setting("MsgRetention", "Days"), QStringLiteral("7"));
}

TEST_F(GlobalConfig, APasswordIsStoredOnlyAsAHashAndEmptyBoxesKeepIt)
{
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        c.txtUsrPassword->setText(QStringLiteral("Raven7"));
        EXPECT_FALSE(c.cmdGlobalUpdate->isEnabled()) << "typing the password alone enables nothing";
        c.txtUsrPasswordConfirm->setText(QStringLiteral("Raven7"));
        EXPECT_TRUE(c.cmdGlobalUpdate->isEnabled());
        c.cmdGlobalUpdate->click();
        EXPECT_FALSE(c.cmdGlobalUpdate->isEnabled());
        EXPECT_TRUE(c.txtUsrPassword->text().isEmpty());
    });
    const QString stored = setting("Main", "Password");
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(readAll(sysIni()).contains("Raven7"));

    // Left empty, the boxes keep it; the box "Remove the password" clears it.
    station->box.answerNext(Yes);
    withConsole(
        [&](frmCorvidelSystem &c) {
            c.txtRetention->setText(QStringLiteral("9"));
            c.cmdGlobalUpdate->click();
        },
        QStringLiteral("Raven7"));
    EXPECT_EQ(setting("Main", "Password"), stored);
    EXPECT_EQ(setting("MsgRetention", "Days"), QStringLiteral("9"));
    station->box.answerNext(Yes);
    withConsole(
        [&](frmCorvidelSystem &c) {
            c.chkRemovePassword->click();
            EXPECT_TRUE(c.cmdGlobalUpdate->isEnabled());
            c.cmdGlobalUpdate->click();
        },
        QStringLiteral("Raven7"));
    EXPECT_TRUE(setting("Main", "Password").isEmpty());
    EXPECT_TRUE(withConsole([](frmCorvidelSystem &) {}));
}

TEST_F(GlobalConfig, APasswordOfBlanksIsRefusedAndOneWithBlanksIsStoredAsThePromptComparesIt)
{
    withConsole([&](frmCorvidelSystem &c) {
        c.txtUsrPassword->setText(QStringLiteral("   "));
        c.txtUsrPasswordConfirm->setText(QStringLiteral("   "));
        EXPECT_TRUE(c.cmdGlobalUpdate->isEnabled());
        c.cmdGlobalUpdate->click();
        ASSERT_EQ(station->box.shown().size(), 1);
        EXPECT_EQ(station->box.shown()[0].text, QStringLiteral("A password of blanks only cannot be used."));
        EXPECT_EQ(station->box.shown()[0].ownIcon, 3);
        EXPECT_EQ(c.focusWidget(), c.txtUsrPassword);
        EXPECT_EQ(c.txtUsrPassword->selectedText(), QStringLiteral("   "));
    });
    EXPECT_EQ(station->box.shown().size(), 1) << "nothing was asked";
    EXPECT_TRUE(setting("Main", "Password").isEmpty());

    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        c.txtUsrPassword->setText(QStringLiteral(" Raven 7 "));
        c.txtUsrPasswordConfirm->setText(QStringLiteral(" Raven 7 "));
        c.cmdGlobalUpdate->click();
    });
    EXPECT_TRUE(setting("Main", "Password").startsWith(QStringLiteral("$argon2id$")));
    // The prompt takes exactly what was typed in the boxes, blanks and all.
    EXPECT_FALSE(withConsole([](frmCorvidelSystem &) {}, QStringLiteral("Raven 7")));
    EXPECT_FALSE(withConsole([](frmCorvidelSystem &) {}, QStringLiteral(" Raven 7")));
    EXPECT_TRUE(withConsole([](frmCorvidelSystem &) {}, QStringLiteral(" Raven 7 ")));
}

// While no system password is stored, the page says so at its top and its button leads to
// the password box; once one is stored the notice goes.
TEST_F(GlobalConfig, WithoutAPasswordThePageSaysSoAndOffersToSetOne)
{
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        c.TabStrip->setCurrentWidget(c.fraSystem);
        auto *notice = c.findChild<QWidget *>(QStringLiteral("fraNoPassword"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisibleTo(c.fraSystem));
        auto *set = notice->findChild<QPushButton *>(QStringLiteral("cmdSetPassword"));
        ASSERT_NE(set, nullptr);
        set->click();
        EXPECT_EQ(QApplication::focusWidget(), c.txtUsrPassword);
        c.txtUsrPassword->setText(QStringLiteral("Raven7"));
        c.txtUsrPasswordConfirm->setText(QStringLiteral("Raven7"));
        c.cmdGlobalUpdate->click();
        EXPECT_FALSE(notice->isVisibleTo(c.fraSystem));
    });
    withConsole(
        [&](frmCorvidelSystem &c) {
            EXPECT_FALSE(c.findChild<QWidget *>(QStringLiteral("fraNoPassword"))->isVisibleTo(c.fraSystem));
        },
        QStringLiteral("Raven7"));
}

TEST_F(GlobalConfig, ComputerNameAsProfileTypeChangesTheListsHeadersAndNotItsRows)
{
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        const QStringList rows = rowTexts(c.lvUsr);
        c.optProfile[1]->click();
        EXPECT_TRUE(c.cmdGlobalUpdate->isEnabled());
        c.optDefUsrMode[0]->click();
        c.cmdGlobalUpdate->click();
        ASSERT_EQ(station->box.shown().size(), 1);
        EXPECT_EQ(station->box.shown()[0].text, QStringLiteral("Update global system configuration?"));
        EXPECT_EQ(c.lvUsr->headerItem()->text(0), QStringLiteral("Computer"));
        EXPECT_EQ(c.lvUsr->headerItem()->text(1), QStringLiteral("Description"));
        EXPECT_EQ(c.lblUsr->text(), QStringLiteral("Computer"));
        EXPECT_EQ(rowTexts(c.lvUsr), rows);
        // The cleared profile editor shows the new default.
        EXPECT_TRUE(c.optUsrMode[0]->isChecked());
    });
    EXPECT_EQ(station->st.gsProfileType, QStringLiteral("computer"));
    EXPECT_EQ(setting("Profile", "Type"), QStringLiteral("computer"));
    EXPECT_EQ(setting("UsrDefault", "Mode"), QStringLiteral("admin"));
}

TEST_F(GlobalConfig, NoAndCancelPutTheSavedValuesBack)
{
    station->box.answerNext(1);
    withConsole([&](frmCorvidelSystem &c) {
        c.optTime[1]->click();
        c.txtAppPort->setText(QStringLiteral("4000"));
        c.chkDefUsrList->click();
        c.cmdGlobalUpdate->click();
        EXPECT_TRUE(c.optTime[0]->isChecked());
        EXPECT_EQ(c.txtAppPort->text(), QStringLiteral("47391"));
        // No leaves the new-user defaults as they are; Cancel puts them back too.
        EXPECT_FALSE(c.chkDefUsrList->isChecked());
        EXPECT_FALSE(c.cmdGlobalUpdate->isEnabled());
        c.cmdGlobalCancel->click();
        EXPECT_TRUE(c.chkDefUsrList->isChecked());

        // Get Current takes effect at once, before any Update.
        c.cmdCurrentPc->click();
        EXPECT_EQ(c.txtSchedulerPc->text(), QStringLiteral("pc-ann"));
        EXPECT_EQ(station->st.gsSchedulerPc, QStringLiteral("pc-ann"));
        EXPECT_EQ(c.focusWidget(), c.txtSchedulerPc);
        EXPECT_TRUE(c.cmdGlobalUpdate->isEnabled());
    });
    EXPECT_EQ(setting("WinSock", "Port"), QStringLiteral("47391"));
}

TEST_F(GlobalConfig, AMissingNewUserDefaultIsWrittenBackWhenTheConsoleOpens)
{
    ASSERT_FALSE(removePrivateProfileString(QStringLiteral("UsrDefault"), QStringLiteral("Mode"), sysIni()));
    ASSERT_TRUE(setting("UsrDefault", "Mode").isEmpty());
    withConsole([&](frmCorvidelSystem &c) { EXPECT_TRUE(c.optDefUsrMode[1]->isChecked()); });
    EXPECT_EQ(setting("UsrDefault", "Mode"), QStringLiteral("client"));
}

TEST_F(GlobalConfig, TheControlCodeIsAHashedSettingWhoseDefaultIsWrittenBack)
{
    withConsole([](frmCorvidelSystem &) {});
    const QString stored = setting("Main", "ControlCode");
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(modCorvidel::ControlCodeMatches(stored, QStringLiteral("quintel")));

    withConsole([&](frmCorvidelSystem &c) {
        c.txtCtlCode->setText(QStringLiteral("Magpie"));
        c.txtCtlCodeConfirm->setText(QStringLiteral("magpie"));
        c.cmdGlobalUpdate->click();
        EXPECT_EQ(station->box.shown().last().text, QStringLiteral("Control password did not confirmed."));
        c.txtCtlCodeConfirm->setText(QStringLiteral("Magpie"));
        station->box.answerNext(Yes);
        c.cmdGlobalUpdate->click();
    });
    const QString changed = setting("Main", "ControlCode");
    EXPECT_TRUE(modCorvidel::ControlCodeMatches(changed, QStringLiteral("Magpie")));
    EXPECT_FALSE(modCorvidel::ControlCodeMatches(changed, QStringLiteral("quintel")));
    EXPECT_FALSE(readAll(sysIni()).contains("Magpie"));
}

// --- Backup ---

TEST_F(GlobalConfig, TheFirstBackupIsGenerationOneAndAMissingFileIsNamed)
{
    // No schedule file in this folder.
    ASSERT_FALSE(QFile::exists(folder.data() + QStringLiteral("/CorvidelSch.dat")));
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    EXPECT_EQ(setting("Main", "Backup"), QStringLiteral("001"));
    const QString dir = folder.data() + QStringLiteral("/Backup/");
    EXPECT_EQ(readAll(dir + QStringLiteral("CorvidelUsr.dat.001")), usrBytes());
    EXPECT_EQ(readAll(dir + QStringLiteral("CorvidelGrp.dat.001")), grpBytes());
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("CorvidelSch.dat.001")));
    // The settings copy already holds the new number.
    EXPECT_TRUE(readAll(dir + QStringLiteral("CorvidelSys.ini.001")).contains("Backup=001"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files),
              (QStringList{"CorvidelGrp.dat.001", "CorvidelSys.ini.001", "CorvidelUsr.dat.001"}));
    ASSERT_EQ(station->box.shown().size(), 1);
    const QString text = station->box.shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Backup data files have been created in the ")));
    EXPECT_TRUE(text.contains(QStringLiteral("CorvidelSch.dat (file not found)")));
    EXPECT_FALSE(text.contains(QStringLiteral("CorvidelUsr.dat")));
}

TEST_F(GlobalConfig, AfterGeneration999TheNextOverwritesGenerationOne)
{
    writeAll(folder.data() + QStringLiteral("/CorvidelSch.dat"), "schedule");
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("Main"), QStringLiteral("Backup"),
                                           QStringLiteral("999"), sysIni()));
    const QString dir = folder.data() + QStringLiteral("/Backup/");
    QDir().mkpath(dir);
    writeAll(dir + QStringLiteral("CorvidelSch.dat.001"), "an old generation, longer than the new one");
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    EXPECT_EQ(setting("Main", "Backup"), QStringLiteral("001"));
    EXPECT_EQ(readAll(dir + QStringLiteral("CorvidelSch.dat.001")), QByteArray("schedule"));
    ASSERT_EQ(station->box.shown().size(), 1);
    EXPECT_EQ(station->box.shown()[0].text,
              QStringLiteral("Backup data files have been created in the shared Corvidel\\backup folder."));
    // No temporary copy is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 4);
}

TEST_F(GlobalConfig, ACopyThatCannotBeWrittenIsNamedAndLeavesNoPartialFile)
{
    // A folder where the copy of the profile file should go: the rename into place fails.
    const QString dir = folder.data() + QStringLiteral("/Backup/");
    QDir().mkpath(dir + QStringLiteral("CorvidelUsr.dat.001/inside"));
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    ASSERT_EQ(station->box.shown().size(), 1);
    EXPECT_TRUE(station->box.shown()[0].text.contains(QStringLiteral("CorvidelUsr.dat (")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("CorvidelGrp.dat.001")));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("CorvidelUsr.dat.001.tmp")));
}

TEST_F(GlobalConfig, AnIncompleteBackupIsAFailureAndTheCounterStaysUntilOneIsComplete)
{
    writeAll(folder.data() + QStringLiteral("/CorvidelSch.dat"), "schedule");
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("Main"), QStringLiteral("Backup"),
                                           QStringLiteral("004"), sysIni()));
    // A folder where the copy of the group file should go: its rename into place fails.
    const QString dir = folder.data() + QStringLiteral("/Backup/");
    QDir().mkpath(dir + QStringLiteral("CorvidelGrp.dat.005/inside"));
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    EXPECT_EQ(setting("Main", "Backup"), QStringLiteral("004"));
    ASSERT_EQ(station->box.shown().size(), 1);
    const QString text = station->box.shown()[0].text;
    EXPECT_EQ(station->box.shown()[0].ownIcon, msgicon::Exclamation);
    EXPECT_FALSE(text.contains(QStringLiteral("have been created"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("The data files could not all be backed up in the shared Corvidel\\backup folder.")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("Copied:\rCorvidelUsr.dat\rCorvidelSch.dat\rCorvidelSys.ini\r\r")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Not copied:\rCorvidelGrp.dat ("))) << text.toStdString();
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("The backup counter was not moved on: the next backup makes this "
                                     "generation again.")));
    // The copies that were made are whole; the settings copy names its generation.
    EXPECT_EQ(readAll(dir + QStringLiteral("CorvidelUsr.dat.005")), usrBytes());
    EXPECT_TRUE(readAll(dir + QStringLiteral("CorvidelSys.ini.005")).contains("Backup=005"));

    // With the obstacle gone the same generation is made again, and only then counted.
    QDir(dir + QStringLiteral("CorvidelGrp.dat.005")).removeRecursively();
    station->box.clear();
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    EXPECT_EQ(setting("Main", "Backup"), QStringLiteral("005"));
    EXPECT_EQ(readAll(dir + QStringLiteral("CorvidelGrp.dat.005")), grpBytes());
    ASSERT_EQ(station->box.shown().size(), 1);
    EXPECT_EQ(station->box.shown()[0].text,
              QStringLiteral("Backup data files have been created in the shared Corvidel\\backup folder."));
}

TEST_F(GlobalConfig, ASourceThatIsGoneLeavesNoCopyOfAnEarlierRoundInItsGeneration)
{
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("Main"), QStringLiteral("Backup"),
                                           QStringLiteral("999"), sysIni()));
    const QString dir = folder.data() + QStringLiteral("/Backup/");
    QDir().mkpath(dir);
    writeAll(dir + QStringLiteral("CorvidelSch.dat.001"), "the schedule of 999 backups ago");
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    EXPECT_EQ(setting("Main", "Backup"), QStringLiteral("001"));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("CorvidelSch.dat.001")));
}

TEST_F(GlobalConfig, ABackupWaitsForOneThatAnotherConsoleRunsAndCopiesNothingMeanwhile)
{
    // Another console's backup holds the backup byte of the profile file.
    const int fd = ::open(QFile::encodeName(usrPath()).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileLock other;
    ASSERT_FALSE(other.acquire(fd, usrPath(), 0, FileLock::BackupLockByte));
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    other.release();
    ::close(fd);
    EXPECT_EQ(setting("Main", "Backup"), QString());
    EXPECT_FALSE(QFile::exists(folder.data() + QStringLiteral("/Backup")));
    ASSERT_EQ(station->box.shown().size(), 1);
    const QString text = station->box.shown()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("locked by another station"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Not copied:\rCorvidelUsr.dat\r"))) << text.toStdString();

    // Once it is done, the next backup goes through.
    station->box.clear();
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    EXPECT_EQ(setting("Main", "Backup"), QStringLiteral("001"));
}

// --- Backup on a share that is full or read-only: a tmpfs of its own (tests/admin/small-share.sh)

class SmallShare : public GlobalConfig
{
protected:
    void SetUp() override
    {
        share = qEnvironmentVariable("CORVIDEL_SMALL_SHARE");
        if (share.isEmpty())
            GTEST_SKIP() << "needs the tmpfs share that small-share.sh mounts (as root, through ctest)";
        ASSERT_TRUE(folder.data().startsWith(share)) << folder.data().toStdString();
    }
    // Fills the share, then frees `leave` bytes of it.
    void fill(qint64 leave)
    {
        const QByteArray name = QFile::encodeName(share + QStringLiteral("/filler"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(64 * 1024, 'f');
        qint64 size = 0;
        for (ssize_t n; (n = ::write(fd, block.constData(), size_t(block.size()))) > 0;)
            size += n;
        ASSERT_EQ(errno, ENOSPC);
        ASSERT_EQ(::ftruncate(fd, qMax<qint64>(0, size - leave)), 0);
        ::close(fd);
    }
    // The data folder made read-only where it is mounted: bound onto itself, read-only.
    void readOnly(bool on)
    {
        const QByteArray data = QFile::encodeName(folder.data());
        if (!on) {
            ASSERT_EQ(::umount(data.constData()), 0) << strerror(errno);
            return;
        }
        ASSERT_EQ(::mount(data.constData(), data.constData(), nullptr, MS_BIND, nullptr), 0)
            << strerror(errno);
        ASSERT_EQ(::mount(nullptr, data.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
            << strerror(errno);
    }
    QString share;
};

TEST_F(SmallShare, ABackupOnAFullShareNamesWhatWasAndWasNotCopiedAndIsNotCounted)
{
    // Larger than the room left; the three others fit.
    writeAll(folder.data() + QStringLiteral("/CorvidelSch.dat"), QByteArray(200 * 1024, 's'));
    fill(64 * 1024);
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    EXPECT_EQ(setting("Main", "Backup"), QString());
    ASSERT_EQ(station->box.shown().size(), 1);
    const QString text = station->box.shown()[0].text;
    EXPECT_FALSE(text.contains(QStringLiteral("have been created"))) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Copied:\rCorvidelUsr.dat\rCorvidelGrp.dat\rCorvidelSys.ini\r\r")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Not copied:\rCorvidelSch.dat (No space left on device")))
        << text.toStdString();
    const QString dir = folder.data() + QStringLiteral("/Backup/");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files),
              (QStringList{"CorvidelGrp.dat.001", "CorvidelSys.ini.001", "CorvidelUsr.dat.001"}));

    // Room again: generation 001 is made whole, and counted.
    QFile::remove(share + QStringLiteral("/filler"));
    station->box.clear();
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    EXPECT_EQ(setting("Main", "Backup"), QStringLiteral("001"));
    EXPECT_EQ(readAll(dir + QStringLiteral("CorvidelSch.dat.001")).size(), 200 * 1024);
    ASSERT_EQ(station->box.shown().size(), 1);
    EXPECT_TRUE(
        station->box.shown()[0].text.startsWith(QStringLiteral("Backup data files have been created")));
}

TEST_F(SmallShare, ABackupOnAReadOnlyShareCopiesNothingAndSaysSo)
{
    readOnly(true);
    withConsole([&](frmCorvidelSystem &c) { c.cmdBackup->click(); });
    readOnly(false);
    EXPECT_EQ(setting("Main", "Backup"), QString());
    EXPECT_FALSE(QFile::exists(folder.data() + QStringLiteral("/Backup")));
    ASSERT_EQ(station->box.shown().size(), 1);
    const QString text = station->box.shown()[0].text;
    EXPECT_FALSE(text.contains(QStringLiteral("have been created"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("frmCorvidelSystem BackupFiles Error # ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Permission denied ("))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Copied:")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Not copied:\rCorvidelUsr.dat\rCorvidelGrp.dat\rCorvidelSch.dat\rCorvidelSys.ini\r\r")))
        << text.toStdString();
}

} // namespace
