// The user defaults dialog over a real profile file.
#include "dialogs/ColorGrid.h"
#include "dialogs/frmCorvidelUsrDefaults.h"

#include "TestSupport.h"

#include "directory/UsrFile.h"
#include "directory/UsrRec.h"
#include "platform/ScriptedMessageBox.h"
#include "settings/Station.h"
#include "settings/UserProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

class UsrDefaults : public testing::Test
{
protected:
    void SetUp() override
    {
        // XDG_DATA_DIRS is saved here and put back in TearDown, because the fixture points it at
        // the temporary "site" folder so the dialog finds the site's sounds under corvidel/sounds
        // there.
        savedDataDirs = qgetenv("XDG_DATA_DIRS");
        st.gsDataPath = dir.filePath(QStringLiteral("data"));
        // The program folder ends in a slash because names are appended to it directly, both here
        // and in the expected played path.
        st.gsAppPath = dir.filePath(QStringLiteral("app")) + QLatin1Char('/');
        const QString site = dir.filePath(QStringLiteral("site/corvidel/sounds"));
        for (const QString &d : {st.gsDataPath, st.gsAppPath, site})
            ASSERT_TRUE(QDir().mkpath(d));
        qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("site")).toLocal8Bit());
        // Chime.wav sits in both the program folder and the site folder so the list can be checked
        // to show that name once. readme.txt checks that other files are left out of the sound
        // list.
        for (const char *name : {"Corvidel.wav", "Chime.wav"})
            writeAll(st.gsAppPath + QLatin1String(name), "RIFF");
        writeAll(QDir(site).filePath(QStringLiteral("Site.wav")), "RIFF");
        writeAll(QDir(site).filePath(QStringLiteral("Chime.wav")), "RIFF");
        writeAll(st.gsAppPath + QStringLiteral("readme.txt"), "not a sound");
        st.gsUserName = QStringLiteral("ann");
        mainSize.setEditable(true);
    }
    void TearDown() override { qputenv("XDG_DATA_DIRS", savedDataDirs); }

    QString usrPath() const { return usrFilePath(st.gsDataPath); }

    // Ann's record with the given preferences, loaded into the station.
    UsrRec profile(const QString &sndType, const QString &wav, const QString &size, const QString &colour,
                   const QString &bold = QStringLiteral("f"), const QString &italic = QStringLiteral("f"))
    {
        // freeRecord(1) gives a full record, and every preference the dialog shows is then
        // overwritten. The write and the "get" both return a fault that tests false on success.
        // After the "get", the station holds the record's values before any dialog is built. The
        // record is returned so a test can compare the file bytes after only its own fields
        // change.
        UsrRec r = UsrRec::freeRecord(1);
        r.Mode = QStringLiteral("a");
        r.Notify = QStringLiteral("p");
        r.Groups1 = QStringLiteral("xoxooooooooooooo");
        r.Groups2 = QStringLiteral("oooxoooooooooooo");
        r.SndList = QStringLiteral("y");
        r.FrmSiz = QStringLiteral("s");
        r.Login = QStringLiteral("ann");
        r.Desc = QStringLiteral("Ann Example");
        r.SndType = sndType;
        r.WavFile = wav;
        r.FontSize = size;
        r.FontColor = colour;
        r.Bold = bold;
        r.Italic = italic;
        EXPECT_FALSE(usrRecWrite(usrPath(), 1, r));
        EXPECT_FALSE(modCorvidel::gsUserData(st, QStringLiteral("get")));
        return r;
    }

    // The 1-based numbers of the swatches that draw a frame. A test expects one number when the
    // colour matches a table entry, and none otherwise.
    static QList<int> framed(const ColorGrid &grid)
    {
        QList<int> out;
        for (int i = 1; i <= ColorGrid::Count; ++i) {
            if (grid.swatch(i)->isFramed())
                out << i;
        }
        return out;
    }

    QTemporaryDir dir;
    QByteArray savedDataDirs;
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("ann"), QStringLiteral("pc01")}};
    QComboBox mainSize;
    QStringList played;
    // The player records paths instead of making a sound, so tests can check what Play chose. An
    // empty path is what the dialog passes for "None".
    frmCorvidelUsrDefaults::Player player = [this](const QString &path) { played << path; };
};

TEST_F(UsrDefaults, OpensWithTheProfilesValues)
{
    profile(QStringLiteral("u"), QStringLiteral("Chime.wav"), QString(), QStringLiteral("128"),
            QStringLiteral("t"));
    // With the station's size cleared, the dialog must show 10 and also write "10" back into the
    // station.
    st.gsUsrFontSize.clear(); // a record without a size
    frmCorvidelUsrDefaults dialog(st, nullptr, &mainSize, player);
    EXPECT_EQ(dialog.comFontSize->currentText(), QStringLiteral("10"));
    EXPECT_EQ(st.gsUsrFontSize, QStringLiteral("10"));
    EXPECT_EQ(dialog.txtExample->font().pointSize(), 10);
    EXPECT_TRUE(dialog.chkBold->isChecked());
    EXPECT_TRUE(dialog.txtExample->font().bold());
    EXPECT_FALSE(dialog.chkItalic->isChecked());
    // 128 is (128, 0, 0), the fifth colour of the table.
    EXPECT_EQ(framed(*dialog.grid), QList<int>{5});
    EXPECT_EQ(dialog.exampleColour(), 128u);
    EXPECT_TRUE(dialog.optSndType[1]->isChecked());
    EXPECT_EQ(dialog.comWavFil->currentText(), QStringLiteral("Chime.wav"));
    // "None", the program's sounds, then the site's (a name of the program's once only).
    QStringList sounds;
    for (int i = 0; i < dialog.comWavFil->count(); ++i)
        sounds << dialog.comWavFil->itemText(i);
    EXPECT_EQ(sounds, (QStringList{"None", "Chime.wav", "Corvidel.wav", "Site.wav"}));
}

TEST_F(UsrDefaults, AColourMatchingNoSwatchFramesNone)
{
    // 12345 matches no swatch, so no swatch is framed and the example text falls back to colour 0.
    profile(QStringLiteral("g"), QStringLiteral("None"), QStringLiteral("12"), QStringLiteral("12345"));
    frmCorvidelUsrDefaults dialog(st, nullptr, &mainSize, player);
    EXPECT_TRUE(framed(*dialog.grid).isEmpty());
    EXPECT_EQ(dialog.exampleColour(), 0u);
    EXPECT_EQ(dialog.txtExample->font().pointSize(), 12);
    EXPECT_TRUE(dialog.optSndType[0]->isChecked());
}

TEST_F(UsrDefaults, OkWritesThePreferenceFieldsAndNothingElse)
{
    // Gone.wav exists in neither sound folder, so the test can check that the dialog keeps it
    // rather than dropping it.
    UsrRec expected =
        profile(QStringLiteral("u"), QStringLiteral("Gone.wav"), QStringLiteral("10"), QStringLiteral("0"));
    frmCorvidelUsrDefaults dialog(st, nullptr, &mainSize, player);
    dialog.show();
    // The dialog must be exposed before mouse clicks on a swatch or on OK reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A sound that is not in the folders still shows, and is kept.
    EXPECT_EQ(dialog.comWavFil->currentText(), QStringLiteral("Gone.wav"));
    dialog.optSndType[0]->click();
    dialog.chkItalic->click();
    QTest::mouseClick(dialog.grid->swatch(11), Qt::LeftButton);
    // Clicking swatch 11 moves the frame away from the record's colour. On OK the dialog stores
    // that swatch's value, which the test expects to be 255.
    EXPECT_EQ(framed(*dialog.grid), QList<int>{11});
    dialog.comFontSize->setCurrentText(QStringLiteral("14"));
    EXPECT_EQ(dialog.txtExample->font().pointSize(), 14);
    EXPECT_TRUE(dialog.txtExample->font().italic());

    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(st.gbUsrUpdate);
    EXPECT_EQ(mainSize.currentText(), QStringLiteral("14"));
    EXPECT_EQ(st.glFontColor, 255u);

    // Only these four fields may differ from what profile() wrote. The untouched WavFile
    // "Gone.wav" and every other field must come back byte for byte.
    expected.SndType = QStringLiteral("g");
    expected.FontSize = QStringLiteral("14");
    expected.FontColor = QStringLiteral("255");
    expected.Italic = QStringLiteral("t");
    EXPECT_EQ(readAll(usrPath()), expected.toBytes());
    // A successful OK shows no message box.
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(UsrDefaults, UsersStoresU)
{
    UsrRec expected =
        profile(QStringLiteral("g"), QStringLiteral("None"), QStringLiteral("10"), QStringLiteral("0"));
    frmCorvidelUsrDefaults dialog(st, nullptr, &mainSize, player);
    dialog.show();
    // The second option stores "u"; the first stores "g", as the previous test shows.
    dialog.optSndType[1]->click();
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    expected.SndType = QStringLiteral("u");
    EXPECT_EQ(readAll(usrPath()), expected.toBytes());
}

TEST_F(UsrDefaults, AFontSizeTheRecordCannotKeepIsRefused)
{
    profile(QStringLiteral("g"), QStringLiteral("None"), QStringLiteral("10"), QStringLiteral("0"));
    const QByteArray before = readAll(usrPath());
    // The refused inputs cover too small, too large, three digits, not a number, a fraction, a
    // leading space and empty. Each one gets a fresh dialog and a cleared box, so exactly one
    // message is expected per input.
    for (const char *typed : {"5", "73", "100", "big", "1.5", " 12", ""}) {
        box.clear();
        frmCorvidelUsrDefaults dialog(st, nullptr, &mainSize, player);
        dialog.show();
        dialog.comFontSize->setCurrentText(QLatin1String(typed));
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        ASSERT_EQ(box.shown().size(), 1) << typed;
        EXPECT_EQ(box.shown()[0].text,
                  QStringLiteral("The font size must be a whole number from 6 to 72..."));
        // After the refusal the dialog stays open, nothing is marked for update, and the file is
        // unchanged.
        EXPECT_TRUE(dialog.isVisible()) << typed;
        EXPECT_FALSE(st.gbUsrUpdate);
        EXPECT_EQ(readAll(usrPath()), before) << typed;
    }
}

TEST_F(UsrDefaults, LeavingWithoutOkWritesNothing)
{
    profile(QStringLiteral("g"), QStringLiteral("None"), QStringLiteral("10"), QStringLiteral("0"));
    const QByteArray before = readAll(usrPath());
    // The three ways to leave are 0 for Cancel, 1 for Escape and 2 for Alt+F4. Each must reject
    // the dialog and hide it.
    for (int how = 0; how < 3; ++how) {
        frmCorvidelUsrDefaults dialog(st, nullptr, &mainSize, player);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Cancel must hold the focus when the dialog opens.
        EXPECT_EQ(dialog.focusWidget(), dialog.cmdCancel);
        // Bold is toggled but never saved, so the station's gsUsrBold must still be "f"
        // afterwards.
        dialog.chkBold->click();
        if (how == 0)
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::keyClick(&dialog, Qt::Key_F4, Qt::AltModifier);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << how;
        EXPECT_FALSE(dialog.isVisible()) << how;
    }
    EXPECT_EQ(readAll(usrPath()), before);
    EXPECT_FALSE(st.gbUsrUpdate);
    EXPECT_EQ(st.gsUsrBold, QStringLiteral("f"));
}

TEST_F(UsrDefaults, PlayPlaysTheChosenSoundOrTheBeepForNone)
{
    profile(QStringLiteral("g"), QStringLiteral("None"), QStringLiteral("10"), QStringLiteral("0"));
    frmCorvidelUsrDefaults dialog(st, nullptr, &mainSize, player);
    dialog.show();
    // Gone.wav is in no folder, so Play adds nothing for it and three paths are expected. "None"
    // gives an empty path. The site sound resolves to its full path in the site folder.
    for (const char *name : {"None", "Chime.wav", "Site.wav", "Gone.wav"}) {
        dialog.comWavFil->setCurrentText(QLatin1String(name));
        QTest::mouseClick(dialog.cmdPlay, Qt::LeftButton);
    }
    EXPECT_EQ(played, (QStringList{QString(), st.gsAppPath + QStringLiteral("Chime.wav"),
                                   dir.filePath(QStringLiteral("site/corvidel/sounds/Site.wav"))}));
}

} // namespace
