/*
 * Tests RecipientPicker, which lists groups or users read from record files and switches the Send
 * and Select/Clear buttons on and off as rows are chosen. The PickerTest fixture points a Station
 * at a temporary data directory and writes group and user records there through the directory
 * helpers. It then builds a shown picker that has a disabled Send button attached. Rows and header
 * sections are clicked with QTest at their on-screen positions, so the picker reacts through its
 * real signal handling. rowsOf, selectedOf and namesOf turn the tree widget into plain values for
 * comparison. PickerModes checks the headings, option captions and gsMsgCmd keyword for each
 * variant and list.
 */
#include "widgets/RecipientPicker.h"

#include "directory/GrpFile.h"
#include "directory/UsrFile.h"
#include "platform/ScriptedMessageBox.h"
#include "settings/Station.h"

#include "ModalDriver.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace corvidel;
using Variant = RecipientPicker::Variant;

namespace {

// text is column 0, desc is column 1 and tag is the item's TagRole data. The defaulted == lets
// EXPECT_EQ compare whole vectors.
struct Row
{
    QString text;
    QString desc;
    QString tag;
    bool operator==(const Row &) const = default;
};

// Found by argument-dependent lookup in this namespace, so a failed comparison prints the three
// strings instead of raw bytes.
void PrintTo(const Row &r, std::ostream *os)
{
    *os << "{" << r.text.toStdString() << ", " << r.desc.toStdString() << ", " << r.tag.toStdString() << "}";
}

std::vector<Row> rowsOf(const QTreeWidget &list)
{
    std::vector<Row> rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list.topLevelItem(i);
        rows.push_back({item->text(0), item->text(1), item->data(0, RecipientPicker::TagRole).toString()});
    }
    return rows;
}

QStringList selectedOf(const QTreeWidget &list)
{
    QStringList names;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (list.topLevelItem(i)->isSelected())
            names.append(list.topLevelItem(i)->text(0));
    return names;
}

QStringList namesOf(const QTreeWidget &list)
{
    QStringList names;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        names.append(list.topLevelItem(i)->text(0));
    return names;
}

class PickerTest : public testing::Test
{
protected:
    // Each test gets its own temporary directory and so its own files. The asserts treat a false
    // return from the record helpers as success.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        st.gsDataPath = dir.path();
        st.gsProfileType = QStringLiteral("login");
        // The group file as the console creates it: 32 records, group 1 "All Users".
        QStringList names;
        ASSERT_FALSE(GrpRecLst(grpFilePath(dir.path()), names));
    }

    // The record number becomes the row's tag, padded to three digits (record 5 gives "005").
    void addUser(int recNo, const QString &login, const QString &desc, const QString &sndList)
    {
        UsrRec rec = UsrRec::freeRecord(recNo);
        rec.Mode = QStringLiteral("client");
        rec.Login = login;
        rec.Desc = desc;
        rec.SndList = sndList;
        ASSERT_FALSE(usrRecWrite(usrFilePath(dir.path()), recNo, rec));
    }

    // Records are numbered from 1 in the order given. Each description starts with "Desk of",
    // which the find test uses to show that descriptions are not searched.
    void addUsers(const QStringList &logins)
    {
        int n = 0;
        for (const QString &login : logins)
            addUser(++n, login, QStringLiteral("Desk of ") + login, QStringLiteral("y"));
    }

    // The group's tag is the two-digit number, so group 3 gives "03".
    void nameGroup(int grpNo, const QString &name)
    {
        ASSERT_FALSE(grpRecWrite(grpFilePath(dir.path()), grpNo, GrpRec{GrpRec::groupNumber(grpNo), name}));
    }

    // Assigning a new picker destroys the previous one, and the old cmdSend with it, because the
    // button is the picker's child. Send starts disabled so the tests can see when the picker
    // turns it on. The picker is resized and shown so that visualItemRect gives real positions to
    // click.
    RecipientPicker &makePicker(Variant variant)
    {
        picker = std::make_unique<RecipientPicker>(st, variant);
        cmdSend = new QPushButton(QStringLiteral("&Send"), picker.get());
        cmdSend->setEnabled(false);
        picker->setSendButton(cmdSend);
        picker->resize(400, 400);
        picker->show();
        return *picker;
    }

    // Pass Qt::ControlModifier to toggle a row instead of replacing the selection.
    void clickRow(int row, Qt::KeyboardModifiers mods = {})
    {
        QTreeWidget *list = picker->lvSend;
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
    }

    void clickHeader(int column)
    {
        QHeaderView *header = picker->lvSend->header();
        // This is the middle of the section: a column at 0 that is 100 pixels wide is clicked at x
        // = 50.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    QTemporaryDir dir;
    ScriptedMessageBox box;
    // Message boxes raised through st go to the scripted box, so box.shown() reveals any
    // unexpected dialog.
    Station st{box, Identity{QStringLiteral("admin"), QStringLiteral("pc0")}};
    std::unique_ptr<RecipientPicker> picker;
    QPushButton *cmdSend = nullptr;
};

// Only a lowercase "y" send flag and a non-blank login qualify, so bob ("Y"), carl (no flag) and
// the blank login are left out. Dora's description is trimmed.
TEST_F(PickerTest, UserListHoldsOnlyProfilesOnTheSendListWithALogin)
{
    addUser(1, QStringLiteral("ann"), QStringLiteral("Ann Archer"), QStringLiteral("y"));
    addUser(2, QStringLiteral("bob"), QStringLiteral("Bob Upper"), QStringLiteral("Y"));
    addUser(3, QStringLiteral("carl"), QStringLiteral("Carl Blank"), QString());
    addUser(4, QStringLiteral("   "), QStringLiteral("No Login"), QStringLiteral("y"));
    addUser(5, QStringLiteral("dora"), QStringLiteral("  Dora Desk  "), QStringLiteral("y"));

    RecipientPicker &p = makePicker(Variant::SendDialog);
    p.chooseList(1);

    EXPECT_EQ(
        rowsOf(*p.lvSend),
        (std::vector<Row>{{QStringLiteral("ann"), QStringLiteral("Ann Archer"), QStringLiteral("001")},
                          {QStringLiteral("dora"), QStringLiteral("Dora Desk"), QStringLiteral("005")}}));
    EXPECT_TRUE(selectedOf(*p.lvSend).isEmpty());
    EXPECT_EQ(st.gsMsgCmd, QStringLiteral("usr"));

    // ShowUsers appends: the rows already there stay.
    QTreeWidget bare;
    modCorvidel::ShowUsers(st, bare);
    modCorvidel::ShowUsers(st, bare);
    // Two qualifying users listed twice give 4 rows.
    EXPECT_EQ(bare.topLevelItemCount(), 4);
    EXPECT_TRUE(box.shown().isEmpty());
}

// Only named groups appear, sorted by name with names trimmed and kept literally, so the markup in
// "Night <b>Shift</b>" is not interpreted. The group list has no second heading.
TEST_F(PickerTest, GroupListHoldsNamedGroupsTaggedWithTheirNumbers)
{
    nameGroup(3, QStringLiteral("  Sales  "));
    nameGroup(32, QStringLiteral("Night <b>Shift</b>"));

    RecipientPicker &p = makePicker(Variant::SendDialog);
    p.chooseList(0);

    EXPECT_EQ(rowsOf(*p.lvSend),
              (std::vector<Row>{{QStringLiteral("All Users"), QString(), QStringLiteral("01")},
                                {QStringLiteral("Night <b>Shift</b>"), QString(), QStringLiteral("32")},
                                {QStringLiteral("Sales"), QString(), QStringLiteral("03")}}));
    EXPECT_EQ(st.gsMsgCmd, QStringLiteral("grp"));
    EXPECT_EQ(p.lvSend->headerItem()->text(0), QStringLiteral("Group"));
    EXPECT_EQ(p.lvSend->headerItem()->text(1), QString());
}

// index 0 picks the group list and 1 the user list. profileType switches the user headings between
// Login/Name and Computer/Description. command is the gsMsgCmd expected afterwards.
struct ModeRow
{
    Variant variant;
    int index;
    const char *profileType;
    const char *heading0;
    const char *heading1;
    const char *command;
    const char *option0;
    const char *option1;
    const char *selectAll; // null: no Select All / Clear All
};

class PickerModes : public PickerTest, public testing::WithParamInterface<ModeRow>
{
};

// Without Select/Clear buttons, recipientKind reports "Grp" for the group list and "Usr" for the
// user list.
TEST_P(PickerModes, HeadingsKeywordsAndCaptions)
{
    const ModeRow &m = GetParam();
    addUsers({QStringLiteral("ann")});
    st.gsProfileType = QString::fromLatin1(m.profileType);

    RecipientPicker &p = makePicker(m.variant);
    p.chooseList(m.index);

    EXPECT_EQ(p.lvSend->headerItem()->text(0), QString::fromLatin1(m.heading0));
    EXPECT_EQ(p.lvSend->headerItem()->text(1), QString::fromLatin1(m.heading1));
    EXPECT_EQ(st.gsMsgCmd, QString::fromLatin1(m.command));
    EXPECT_EQ(p.optSndType[0]->text(), QString::fromLatin1(m.option0));
    EXPECT_EQ(p.optSndType[1]->text(), QString::fromLatin1(m.option1));
    EXPECT_EQ(p.optSndType[0]->objectName(), QStringLiteral("optSndType_0"));
    EXPECT_EQ(p.optSndType[1]->objectName(), QStringLiteral("optSndType_1"));
    if (m.selectAll) {
        ASSERT_NE(p.cmdSelect[1], nullptr);
        EXPECT_EQ(p.cmdSelect[0]->text(), QStringLiteral("Clea&r All"));
        EXPECT_EQ(p.cmdSelect[1]->text(), QString::fromLatin1(m.selectAll));
    } else {
        EXPECT_EQ(p.cmdSelect[0], nullptr);
        EXPECT_EQ(p.cmdSelect[1], nullptr);
        EXPECT_EQ(p.recipientKind(), m.index == 0 ? QStringLiteral("Grp") : QStringLiteral("Usr"));
    }
}

// LanControl uses the "ctg"/"ctu" keywords and option captions without mnemonics, and
// ScheduleEditor has no Select/Clear buttons.
INSTANTIATE_TEST_SUITE_P(
    Variants, PickerModes,
    testing::Values(
        ModeRow{Variant::SendDialog, 0, "login", "Group", "", "grp", "&Group", "&Login", "Select &All"},
        ModeRow{Variant::SendDialog, 1, "login", "Login", "Name", "usr", "&Group", "&Login", "Select &All"},
        ModeRow{Variant::SendDialog, 1, "computer", "Computer", "Description", "usr", "&Group", "&Login",
                "Select &All"},
        ModeRow{Variant::ScheduleEditor, 0, "login", "Group", "", "grp", "&Group", "&Login", nullptr},
        ModeRow{Variant::ScheduleEditor, 1, "computer", "Computer", "Description", "usr", "&Group", "&Login",
                nullptr},
        ModeRow{Variant::LanControl, 0, "login", "Group", "", "ctg", "Group", "Login", "Selec&t All"},
        ModeRow{Variant::LanControl, 1, "login", "Login", "Name", "ctu", "Group", "Login", "Selec&t All"}));

// Sorting ignores case on both columns. On descriptions, alpha (carl), Bravo (bob), charlie (Ann)
// gives carl, bob, Ann. Each header click clears the selection made before it, but leaves Send as
// the earlier row click set it.
TEST_F(PickerTest, ColumnClicksSortAndUnselectWithoutTouchingSend)
{
    addUser(1, QStringLiteral("carl"), QStringLiteral("alpha"), QStringLiteral("y"));
    addUser(2, QStringLiteral("Ann"), QStringLiteral("charlie"), QStringLiteral("y"));
    addUser(3, QStringLiteral("bob"), QStringLiteral("Bravo"), QStringLiteral("y"));
    RecipientPicker &p = makePicker(Variant::SendDialog);
    p.chooseList(1);
    // Without regard to case, ascending on the name column.
    EXPECT_EQ(namesOf(*p.lvSend), (QStringList{"Ann", "bob", "carl"}));

    clickRow(1);
    ASSERT_TRUE(cmdSend->isEnabled());

    const struct
    {
        int column;
        QStringList order;
    } clicks[] = {
        {0, {"carl", "bob", "Ann"}}, // the sort column again: descending
        {0, {"Ann", "bob", "carl"}}, // and back
        {1, {"carl", "bob", "Ann"}}, // another column: ascending on it
        {1, {"Ann", "bob", "carl"}}, {0, {"Ann", "bob", "carl"}},
    };
    // Row 0 is selected before each click so that the clearing can be seen.
    for (const auto &c : clicks) {
        p.lvSend->topLevelItem(0)->setSelected(true);
        clickHeader(c.column);
        EXPECT_EQ(namesOf(*p.lvSend), c.order) << "column " << c.column;
        EXPECT_TRUE(selectedOf(*p.lvSend).isEmpty());
        EXPECT_TRUE(cmdSend->isEnabled());
    }
}

// Find matches a case-insensitive prefix of the name only. Ascending, the order is abby, Abel,
// xab, zed, so "ab" hits abby. Descending it is zed, xab, Abel, abby, so "aB" hits Abel. "xab"
// never matches because the text is inside the name, not at its start. "Desk" and "00" fail
// because descriptions and tags are not searched.
TEST_F(PickerTest, FindSelectsTheFirstRowInListOrderWhoseNameBeginsWithTheText)
{
    addUsers({QStringLiteral("Abel"), QStringLiteral("xab"), QStringLiteral("abby"), QStringLiteral("zed")});
    RecipientPicker &p = makePicker(Variant::SendDialog);
    p.chooseList(1);
    EXPECT_EQ(p.txtFind->placeholderText(), QStringLiteral("Find a name")) << "the box says what it is for";

    const struct
    {
        bool descending;
        const char *typed;
        QStringList selected;
    } cases[] = {
        {false, "ab", {"abby"}}, {false, "AB", {"abby"}}, {false, "abe", {"Abel"}}, {true, "aB", {"Abel"}},
        {false, "Desk", {}},     {false, "00", {}},       {false, "q", {}},
    };
    for (const auto &c : cases) {
        // A zed at the top means the list is descending. The header is clicked only when that
        // differs from what the case needs.
        if ((p.lvSend->topLevelItem(0)->text(0) == QLatin1String("zed")) != c.descending)
            clickHeader(0);
        p.txtFind->clear();
        QTest::keyClicks(p.txtFind, QString::fromLatin1(c.typed));
        EXPECT_EQ(selectedOf(*p.lvSend), c.selected) << c.typed;
        // A find alone never enables Send.
        EXPECT_FALSE(cmdSend->isEnabled());
    }

    // Enter takes the found row as a click would.
    p.txtFind->clear();
    QTest::keyClicks(p.txtFind, QStringLiteral("ze"));
    QTest::keyClick(p.txtFind, Qt::Key_Return);
    EXPECT_EQ(selectedOf(*p.lvSend), QStringList{"zed"});
    EXPECT_TRUE(cmdSend->isEnabled());
}

// With an empty list, Select All selects nothing, so Clear All and Send stay disabled and Select
// All stays enabled.
TEST_F(PickerTest, SelectAllAndClearAllDriveTheButtons)
{
    RecipientPicker &p = makePicker(Variant::SendDialog);
    p.chooseList(1); // no user file: an empty list
    p.cmdSelect[0]->setEnabled(false);
    p.cmdSelect_Click(1);
    EXPECT_FALSE(p.cmdSelect[0]->isEnabled());
    EXPECT_TRUE(p.cmdSelect[1]->isEnabled());
    EXPECT_FALSE(cmdSend->isEnabled());

    addUsers({QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("carl")});
    p.chooseList(1);
    QTest::mouseClick(p.cmdSelect[1], Qt::LeftButton);
    EXPECT_EQ(selectedOf(*p.lvSend), (QStringList{"ann", "bob", "carl"}));
    EXPECT_TRUE(p.cmdSelect[0]->isEnabled());
    EXPECT_FALSE(p.cmdSelect[1]->isEnabled());
    EXPECT_TRUE(cmdSend->isEnabled());

    QTest::mouseClick(p.cmdSelect[0], Qt::LeftButton);
    EXPECT_TRUE(selectedOf(*p.lvSend).isEmpty());
    EXPECT_FALSE(p.cmdSelect[0]->isEnabled());
    EXPECT_TRUE(p.cmdSelect[1]->isEnabled());
    EXPECT_FALSE(cmdSend->isEnabled());
}

// Sorted, the rows are ann, bob, gil, so row 2 is gil, record 7. Each block replaces the picker
// built by the one before.
TEST_F(PickerTest, ClicksInTheListFollowTheVariant)
{
    addUsers({QStringLiteral("ann"), QStringLiteral("bob")});
    addUser(7, QStringLiteral("gil"), QString(), QStringLiteral("y"));

    {
        RecipientPicker &p = makePicker(Variant::SendDialog);
        p.chooseList(1);
        clickRow(2);
        EXPECT_TRUE(cmdSend->isEnabled());
        EXPECT_TRUE(p.anyRowSelected());
        clickRow(2, Qt::ControlModifier);
        EXPECT_TRUE(selectedOf(*p.lvSend).isEmpty());
        EXPECT_FALSE(cmdSend->isEnabled());
        EXPECT_FALSE(p.anyRowSelected());
    }
    {
        // In LanControl a row click also turns Clear All back on.
        RecipientPicker &p = makePicker(Variant::LanControl);
        p.chooseList(1);
        p.cmdSelect[0]->setEnabled(false); // as the console leaves it before a list is chosen
        clickRow(0);
        EXPECT_TRUE(cmdSend->isEnabled());
        EXPECT_TRUE(p.cmdSelect[0]->isEnabled());
    }
    {
        // In ScheduleEditor a click emits recipientClicked once and reports the record number
        // taken from the tag, while Send is left alone. Ctrl-clicking the same row drops the
        // number to 0.
        RecipientPicker &p = makePicker(Variant::ScheduleEditor);
        QSignalSpy clicked(&p, &RecipientPicker::recipientClicked);
        p.chooseList(1);
        clickRow(2);
        EXPECT_EQ(p.recipientNumber(), 7);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_FALSE(cmdSend->isEnabled()); // the schedule editor's own check decides
        clickRow(2, Qt::ControlModifier);
        EXPECT_EQ(p.recipientNumber(), 0);
    }
}

// Switching to the group list via the radio button resets everything: the find text is emptied,
// only "All Users" is shown because no other group is named, nothing is selected, Send and Clear
// All are disabled, and the keyword becomes "grp".
TEST_F(PickerTest, SwitchingListsEmptiesTheFindBoxAndClearsTheSelection)
{
    addUsers({QStringLiteral("ann"), QStringLiteral("bob")});
    RecipientPicker &p = makePicker(Variant::SendDialog);
    p.chooseList(1);
    QTest::mouseClick(p.cmdSelect[1], Qt::LeftButton);
    p.txtFind->setText(QStringLiteral("b"));
    ASSERT_TRUE(cmdSend->isEnabled());

    QTest::mouseClick(p.optSndType[0], Qt::LeftButton);
    EXPECT_TRUE(p.optSndType[0]->isChecked());
    EXPECT_TRUE(p.txtFind->text().isEmpty());
    EXPECT_EQ(namesOf(*p.lvSend), QStringList{"All Users"});
    EXPECT_TRUE(selectedOf(*p.lvSend).isEmpty());
    EXPECT_FALSE(cmdSend->isEnabled());
    EXPECT_FALSE(p.cmdSelect[0]->isEnabled());
    EXPECT_TRUE(p.cmdSelect[1]->isEnabled());
    EXPECT_EQ(st.gsMsgCmd, QStringLiteral("grp"));
}

} // namespace
