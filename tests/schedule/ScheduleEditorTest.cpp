/*
 * Drives the schedule editor and its calendar as a user would, in a fixture with a scratch data
 * folder, a fixed clock and two bound Endpoints. SetUp writes one message file, lists the empty
 * groups and adds one user. Datagrams that reach the endpoint named scheduler are decoded into
 * queries. Tests open frmCorvidelSchedule, then select records or fill fields through its public
 * widgets and slots. They queue message-box answers in ScriptedMessageBox ahead of the action that
 * asks. They then check the schedule file, the widgets and the number of "sch|pc1" queries.
 * Answers must be queued with answerNext before the click, or no scripted reply is ready when the
 * question is shown.
 */
#include "schedule/frmCorvidelCalendar.h"
#include "schedule/frmCorvidelSchedule.h"

#include "directory/GrpFile.h"
#include "directory/SchFile.h"
#include "directory/UsrFile.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "settings/Station.h"
#include "widgets/RecipientPicker.h"

#include "TestSupport.h"
#include "dialogs/frmCorvidelSaveFile.h"
#include "widgets/ModalDriver.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <ostream>
#include <unistd.h>

using namespace corvidel;

namespace {

// The editor's endpoint binds this port and the scheduler endpoint binds kPort + 1, so both must
// be free when each test starts.
constexpr quint16 kPort = 5891;

class ScheduleEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every path below lies inside the temporary folder, which is removed with the fixture.
        ASSERT_TRUE(dir.isValid());
        st.gsDataPath = dir.path();
        st.gsMsgPath = dir.filePath(QStringLiteral("Messages"));
        ASSERT_TRUE(QDir().mkpath(st.gsMsgPath));
        // One message file, so filMsgFile has an entry to select.
        corvidel::test::writeAll(st.gsMsgPath + QStringLiteral("/a.rtf"), "{\\rtf1 a}");
        st.gsProfileType = QStringLiteral("login");
        st.gsUserName = QStringLiteral("admin");
        st.gsTimeFormat = QStringLiteral("12hr");
        st.gsSchedulerPc = QStringLiteral("pc1");
        // The editor's default date and time follow this fixed clock, which is why tests expect
        // 15:07 (3:07 PM) on a Monday.
        st.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(15, 7)); };
        QStringList names;
        // Each record call here is expected to return false before its output is used; the tests
        // treat false as success.
        ASSERT_FALSE(GrpRecLst(grpFilePath(dir.path()), names));
        int recNo = 0;
        // The single user record; its name is what the picker's first row and the records' SendTo
        // show.
        ASSERT_FALSE(
            UsrRecAdd(usrFilePath(dir.path()),
                      {QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("y"), QStringLiteral("n"),
                       QStringLiteral("alice"), QStringLiteral("Alice"), usrMembership({})},
                      recNo));
        ASSERT_TRUE(endpoint.bind(kPort));
        ASSERT_TRUE(scheduler.bind(kPort + 1));
        // Empty datagrams are ignored; every other one is decoded and appended to queries, which
        // schQueries counts.
        QObject::connect(&scheduler, &Endpoint::datagramReceived, [this](const QByteArray &b) {
            if (!b.isEmpty())
                queries << datagram::decode(b);
        });
    }

    // Adds one Daily 09:00 AM record for the given user, sent by admin. Records are numbered from
    // 1 in the order added, which selectRecords and the deletion test rely on.
    void addDaily(const QString &file, const QString &to)
    {
        SchEntry e;
        e.kind = QStringLiteral("Daily");
        e.time = QStringLiteral("09:00 AM");
        e.type = QStringLiteral("Usr");
        e.sentBy = QStringLiteral("admin");
        e.msgFile = file;
        QList<int> recNos;
        ASSERT_FALSE(SchRecAdd(schFilePath(dir.path()), schRecordsForEntry(e, {{1, to}}), recNos));
    }

    void addRecord(const QString &kind, const QString &time, const QString &file, const QString &date = {})
    {
        // Fields in order: kind, date, time, type, sentBy, msgFile; the recipient is always the
        // one user.
        SchEntry e{kind, date, time, QStringLiteral("Usr"), QStringLiteral("admin"), file, {}};
        QList<int> recNos;
        ASSERT_FALSE(SchRecAdd(schFilePath(dir.path()), schRecordsForEntry(e, {{1, QStringLiteral("alice")}}),
                               recNos));
    }

    // Chooses the message file, the first user and the kind, as a user clicks them.
    void fillEntry(frmCorvidelSchedule &f, const QString &file, int kind)
    {
        for (QListWidgetItem *item : f.filMsgFile->findItems(file, Qt::MatchExactly))
            item->setSelected(true);
        // Picker list 1 is chosen before its first row is selected, then lvSend_Click is called as
        // a click would call it.
        f.picker->chooseList(1);
        f.picker->lvSend->topLevelItem(0)->setSelected(true);
        f.picker->lvSend_Click();
        // kind indexes the type buttons: 0 is Once and 1 is Days, as the date tests show, and 2 is
        // Daily, as UpdateWritesAShownDailySchedule checks.
        f.optSchTyp_Click(kind);
    }

    std::unique_ptr<frmCorvidelSchedule> open()
    {
        // The editor shares the fixture's Station and endpoint. Showing it lets the visibility and
        // key tests work.
        auto f = std::make_unique<frmCorvidelSchedule>(st, endpoint);
        f->show();
        return f;
    }

    void selectRecords(frmCorvidelSchedule &f, const QList<int> &recNos)
    {
        for (int i = 0; i < f.lvSchedule->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = f.lvSchedule->topLevelItem(i);
            // Column 0 of each row carries its record number under UserRole. Selection alone
            // drives the editor, which fills the fields when one record is selected.
            if (recNos.contains(item->data(0, Qt::UserRole).toInt()))
                item->setSelected(true);
        }
    }

    // The sch queries that reached the scheduler's port so far.
    int schQueries()
    {
        // The condition never holds, so waitFor runs its full 200 ms and any datagrams already
        // sent can arrive before they are counted.
        corvidel::test::waitFor([] { return false; }, 200);
        // Only exact "sch|pc1" entries count, matching the scheduler PC set in SetUp.
        return int(queries.count(QStringLiteral("sch|pc1")));
    }

    QTemporaryDir dir;
    ScriptedMessageBox box;
    // The Station gets the scripted box, so every message box the editor shows is recorded in box
    // and answered from its queue.
    Station st{box, Identity{QStringLiteral("admin"), QStringLiteral("pc1")}};
    Endpoint endpoint;
    Endpoint scheduler;
    QStringList queries;
};

TEST_F(ScheduleEditorTest, TheTypedDateComesBackAfterDaysThenOnce)
{
    auto f = open();
    f->optSchTyp_Click(0);
    // Once starts on the clock's date.
    EXPECT_EQ(f->txtDate->text(), QStringLiteral("12/14/2026"));
    f->txtDate->setText(QStringLiteral("1/5/2027"));
    // editingFinished is emitted by hand because setText does not raise it; the editor then pads
    // month and day to two digits.
    Q_EMIT f->txtDate->editingFinished();
    EXPECT_EQ(f->txtDate->text(), QStringLiteral("01/05/2027"));
    f->optSchTyp_Click(1);
    // Days clears and disables the date field, but keeps the typed date for the return to Once.
    EXPECT_TRUE(f->txtDate->text().isEmpty());
    EXPECT_FALSE(f->txtDate->isEnabled());
    f->optSchTyp_Click(0);
    EXPECT_EQ(f->txtDate->text(), QStringLiteral("01/05/2027"));
    EXPECT_TRUE(f->chkDay[2]->isChecked()); // a Tuesday
    // In Once mode the weekday follows the date and cannot be changed by hand.
    EXPECT_FALSE(f->chkDay[2]->isEnabled());
}

// The month view answers the keyboard as well as the mouse; Escape changes nothing.
TEST(ScheduleCalendar, EnterTakesTheDayTheArrowsReachedAndEscapeNone)
{
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Escape");
        QLineEdit date(QStringLiteral("01/05/2027"));
        // Right then Down move one day and then one week from the day given as the second
        // argument, which gives the date expected after Enter.
        frmCorvidelCalendar calendar(date, QDate(2026, 12, 13));
        calendar.show();
        // The day grid is found by the object name QCalendarWidget gives its view; the keys must
        // go to it, not to the dialog.
        QWidget *days =
            calendar.calCalendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Down);
        // Enter goes to the grid and Escape to the dialog itself; after Escape the line edit keeps
        // its old text.
        QTest::keyClick(enter ? days : static_cast<QWidget *>(&calendar),
                        enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_EQ(date.text(), enter ? QStringLiteral("12/21/2026") : QStringLiteral("01/05/2027"));
        EXPECT_EQ(calendar.result(), enter ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_FALSE(calendar.isVisible());
    }
}

TEST_F(ScheduleEditorTest, ArrowKeysStopAtTheEndsOfTwelveHourTime)
{
    auto f = open();
    // Each case sets a value at or next to an end of the 12-hour range and presses one arrow.
    // Hours stop at 01 and 12 and minutes at 00 and 59, while the AM/PM box flips.
    const struct
    {
        QLineEdit *box;
        const char *before;
        Qt::Key key;
        const char *after;
    } cases[] = {
        {f->txtHour, "12", Qt::Key_Up, "12"},  {f->txtHour, "01", Qt::Key_Down, "01"},
        {f->txtHour, "11", Qt::Key_Up, "12"},  {f->txtMin, "59", Qt::Key_Up, "59"},
        {f->txtMin, "00", Qt::Key_Down, "00"}, {f->txtMin, "10", Qt::Key_Down, "09"},
        {f->txtAmPm, "AM", Qt::Key_Up, "PM"},
    };
    for (const auto &c : cases) {
        c.box->setText(QString::fromLatin1(c.before));
        QTest::keyClick(c.box, c.key);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.after)) << c.before << " " << c.key;
    }
}

// Cancel clears the entry and leaves the editor open; Close closes it.
TEST_F(ScheduleEditorTest, CloseClosesTheEditorAndCancelDoesNot)
{
    auto f = open();
    ASSERT_TRUE(f->isVisible());
    f->cmdSchCancel->click();
    EXPECT_TRUE(f->isVisible());
    // Found by object name, which checks that the button is registered under that name.
    auto *close = f->findChild<QPushButton *>(QStringLiteral("cmdSchClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    close->click();
    EXPECT_FALSE(f->isVisible());
}

// Escape, Close, the window's close and Alt+F4 ask first while an entry waits for Add or
// Update; No keeps the window and what was typed.
TEST_F(ScheduleEditorTest, ClosingAsksOnlyWhileAnEntryWaits)
{
    addDaily(QStringLiteral("a.rtf"), QStringLiteral("alice"));
    // Way is how closing is tried; Entry is what the editor holds beforehand.
    enum Way { Escape, CloseButton, WindowClose, AltF4 };
    enum Entry { Nothing, TypedDate, ShownRecord, ShownRecordChanged };
    // Answers for the scripted box, in the button order checked below: No first, Yes second.
    constexpr int No = 1, Yes = 2;
    const struct
    {
        const char *name;
        Entry entry;
        Way way;
        int answer; // 0: no question expected
    } rows[] = {
        {"nothing, Escape", Nothing, Escape, 0},
        {"nothing, Close", Nothing, CloseButton, 0},
        {"shown record untouched, Escape", ShownRecord, Escape, 0},
        {"typed date, Escape, No", TypedDate, Escape, No},
        {"typed date, Escape, Yes", TypedDate, Escape, Yes},
        {"typed date, Close, No", TypedDate, CloseButton, No},
        {"typed date, window close, No", TypedDate, WindowClose, No},
        {"typed date, Alt+F4, Yes", TypedDate, AltF4, Yes},
        {"shown record's hour changed, Escape, No", ShownRecordChanged, Escape, No},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row clears the box and opens a fresh editor, so shown() holds only this row's
        // question.
        box.clear();
        auto f = open();
        QLineEdit *typedInto = nullptr;
        QString typed;
        if (r.entry == TypedDate) {
            typedInto = f->txtDate;
            typed = QStringLiteral("12/24/2026");
        } else if (r.entry != Nothing) {
            // Showing record 1 fills the fields; a shown record left untouched counts as nothing
            // to lose.
            selectRecords(*f, {1});
            ASSERT_EQ(f->txtHour->text(), QStringLiteral("09"));
            if (r.entry == ShownRecordChanged) {
                typedInto = f->txtHour;
                typed = QStringLiteral("11");
            }
        }
        if (typedInto) {
            // Selecting all and then typing key by key replaces the field's text the way a user
            // would.
            typedInto->setFocus();
            typedInto->selectAll();
            QTest::keyClicks(typedInto, typed);
        }
        if (r.answer)
            box.answerNext(r.answer);
        // Keys go to the focused child when there is one, so they travel the usual route to the
        // window.
        QWidget *focus = f->focusWidget() ? f->focusWidget() : f.get();
        switch (r.way) {
        case Escape:
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        case CloseButton:
            f->cmdSchClose->click();
            break;
        case WindowClose:
            f->close();
            break;
        case AltF4:
            // Alt+F4 arrives as an ordinary key event on the focused widget.
            QTest::keyClick(focus, Qt::Key_F4, Qt::AltModifier);
            break;
        }
        // A question appears exactly when one is expected; rows with answer 0 must close without
        // one.
        ASSERT_EQ(box.shown().size(), r.answer ? 1 : 0);
        if (r.answer) {
            const ScriptedMessageBox::Shown &q = box.shown().first();
            EXPECT_EQ(
                q.text,
                QStringLiteral("Close the schedule editor? The schedule not yet added or updated is lost."));
            EXPECT_EQ(q.owner, QStringLiteral("schedule"));
            EXPECT_EQ(q.buttons[0], QStringLiteral("&No"));
            EXPECT_EQ(q.buttons[1], QStringLiteral("&Yes"));
        }
        // Only No keeps the window; Yes and the rows with no question close it.
        const bool closes = r.answer != No;
        EXPECT_EQ(f->isVisible(), !closes);
        if (!closes) {
            // What was typed survives the refused close and still counts as unsaved.
            EXPECT_EQ(typedInto->text(), typed);
            EXPECT_TRUE(f->hasUnsavedEdits());
        }
    }
}

TEST_F(ScheduleEditorTest, TwoSelectedSchedulesAreDeletedTogether)
{
    addDaily(QStringLiteral("a.rtf"), QStringLiteral("alice"));
    addDaily(QStringLiteral("b.rtf"), QStringLiteral("alice"));
    addDaily(QStringLiteral("c.rtf"), QStringLiteral("alice"));
    auto f = open();
    // With two records selected, Update is off and the fields stay empty, but Delete acts on both.
    selectRecords(*f, {1, 3});
    EXPECT_FALSE(f->cmdSchUpdate->isEnabled());
    EXPECT_TRUE(f->txtHour->text().isEmpty());
    ASSERT_TRUE(f->cmdSchDelete->isEnabled());
    // 2 answers Yes to the deletion question.
    box.answerNext(2);
    f->cmdSchDelete->click();
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown().at(0).text, QStringLiteral("Delete these scheduled messages?"));
    EXPECT_EQ(box.shown().at(0).owner, QStringLiteral("schedule"));
    QList<SchRecEntry> left;
    ASSERT_FALSE(SchRecLst(schFilePath(dir.path()), left));
    ASSERT_EQ(left.size(), 1);
    // Record numbers are kept, so the survivor is still number 2.
    EXPECT_EQ(left.at(0).recNo, 2);
    EXPECT_EQ(f->lvSchedule->topLevelItemCount(), 1);
    // The file still holds three fixed-size slots, so deleting records does not shrink it.
    EXPECT_EQ(QFileInfo(schFilePath(dir.path())).size(), 3 * SchRec::Size);
}

TEST_F(ScheduleEditorTest, AColumnClickSortsAscendingAndTheSameColumnAgainReverses)
{
    addDaily(QStringLiteral("b.rtf"), QStringLiteral("alice"));
    addDaily(QStringLiteral("c.rtf"), QStringLiteral("alice"));
    addDaily(QStringLiteral("a.rtf"), QStringLiteral("alice"));
    auto f = open();
    QHeaderView *header = f->lvSchedule->header();
    // Reads the first letter of column 7, the message file, for each row in display order.
    const auto files = [&] {
        QString order;
        for (int i = 0; i < f->lvSchedule->topLevelItemCount(); ++i)
            order += f->lvSchedule->topLevelItem(i)->text(7).left(1);
        return order;
    };
    // Clicks 5 pixels inside the section's left edge at half the header's height, so the click
    // lands on that column's header.
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // Records were added as b, c, a; the first click on a column sorts ascending.
    click(7);
    EXPECT_EQ(files(), QStringLiteral("abc"));
    click(7);
    EXPECT_EQ(files(), QStringLiteral("cba"));
    click(4); // "Sent By": all the same, ascending again
    // Coming back to column 7 after another column starts ascending again instead of reversing.
    click(7);
    EXPECT_EQ(files(), QStringLiteral("abc"));
}

TEST_F(ScheduleEditorTest, ClosingTellsTheSchedulerOnlyAfterAChange)
{
    addDaily(QStringLiteral("a.rtf"), QStringLiteral("alice"));
    auto f = open();
    EXPECT_EQ(schQueries(), 1); // the status query on opening
    selectRecords(*f, {1});
    EXPECT_EQ(f->txtHour->text(), QStringLiteral("09"));
    // Viewing a record and closing sends no further query.
    f->reject();
    EXPECT_EQ(schQueries(), 1);

    f = open();
    EXPECT_EQ(schQueries(), 2);
    selectRecords(*f, {1});
    box.answerNext(2);
    // A deletion counts as a change, so closing sends one more query and leaves the station ready
    // to send the "sch" command.
    f->cmdSchDelete->click();
    f->reject();
    EXPECT_EQ(schQueries(), 3);
    EXPECT_TRUE(st.gbSendReady);
    EXPECT_EQ(st.gsMsgCmd, QStringLiteral("sch"));
}

TEST_F(ScheduleEditorTest, AddNeedsAValidDateForOnceAndAWeekdayForDays)
{
    auto f = open();
    // Chooses the first file, the user and Once by hand, the same steps fillEntry takes.
    f->filMsgFile->item(0)->setSelected(true);
    f->picker->chooseList(1);
    f->picker->lvSend->topLevelItem(0)->setSelected(true);
    f->picker->lvSend_Click();
    f->optSchTyp_Click(0);
    EXPECT_TRUE(f->cmdSchAdd->isEnabled());
    // A day that the month does not have disables Add; setText alone is enough here, with no
    // editingFinished.
    f->txtDate->setText(QStringLiteral("02/30/2027"));
    EXPECT_FALSE(f->cmdSchAdd->isEnabled());
    // The date's Monday stays checked when the kind becomes "D&ays".
    f->optSchTyp_Click(1);
    // chkDay counts from Sunday at 0, so 1 is Monday, 2 Tuesday and 5 Friday.
    EXPECT_TRUE(f->chkDay[1]->isChecked());
    EXPECT_TRUE(f->cmdSchAdd->isEnabled());
    // Unticking the only day disables Add; ticking Friday enables it again.
    f->chkDay[1]->click();
    EXPECT_FALSE(f->cmdSchAdd->isEnabled());
    f->chkDay[5]->click();
    EXPECT_TRUE(f->cmdSchAdd->isEnabled());

    box.answerNext(2);
    f->cmdSchAdd->click();
    QList<SchRecEntry> records;
    ASSERT_FALSE(SchRecLst(schFilePath(dir.path()), records));
    ASSERT_EQ(records.size(), 1);
    // Only Friday remains, and the time is the clock's 15:07 in 12-hour form.
    EXPECT_EQ(records.at(0).rec.Day, QStringLiteral("Fri"));
    EXPECT_EQ(records.at(0).rec.Time, QStringLiteral("03:07 PM"));
    EXPECT_EQ(records.at(0).rec.SendTo, QStringLiteral("alice"));
    EXPECT_EQ(records.at(0).rec.Type, QStringLiteral("Usr"));
}

TEST_F(ScheduleEditorTest, AFileNameThatIsNotUtf8IsListedWithAMarkButCannotBeChosen)
{
    // The raw byte 0xE9 is not valid UTF-8 on its own, so the file is created through POSIX open
    // with no QString conversion.
    const QByteArray raw = QFile::encodeName(st.gsMsgPath) + "/caf\xE9.rtf";
    // O_EXCL fails if the name already exists, so the folder holds exactly the two files counted
    // below.
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    auto f = open();
    ASSERT_EQ(f->filMsgFile->count(), 2);
    EXPECT_EQ(f->filMsgFile->item(0)->text(), QStringLiteral("a.rtf"));
    QListWidgetItem *marked = f->filMsgFile->item(1);
    // The bad byte shows as U+FFFD, the replacement character. The entry cannot be selected and
    // has a tooltip that explains why.
    EXPECT_EQ(marked->text(), QStringLiteral("caf\uFFFD.rtf"));
    EXPECT_FALSE(marked->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(marked->toolTip().isEmpty());
}

TEST_F(ScheduleEditorTest, UpdateWritesAShownDailySchedule)
{
    addDaily(QStringLiteral("a.rtf"), QStringLiteral("alice"));
    auto f = open();
    // Showing the record checks the third type button, Daily.
    selectRecords(*f, {1});
    ASSERT_TRUE(f->optSchTyp[2]->isChecked());
    f->txtHour->setText(QStringLiteral("10"));
    ASSERT_TRUE(f->cmdSchUpdate->isEnabled());
    box.answerNext(2);
    f->cmdSchUpdate->click();
    SchRec rec;
    ASSERT_FALSE(SchRecDsp(schFilePath(dir.path()), 1, rec));
    EXPECT_EQ(rec.trimmed().Time, QStringLiteral("10:00 AM"));
    EXPECT_EQ(rec.trimmed().Schedule, QStringLiteral("Daily"));
}

TEST_F(ScheduleEditorTest, ARecordForTheRunningMinuteTellsTheSchedulerAtOnce)
{
    auto f = open();
    ASSERT_EQ(schQueries(), 1);
    // The default time is now (15:07): the service must hear of it within this minute.
    fillEntry(*f, QStringLiteral("a.rtf"), 0);
    box.answerNext(2);
    f->cmdSchAdd->click();
    // Adding at the running minute sends one query at once.
    EXPECT_EQ(schQueries(), 2);
    // Another minute waits for the window to close.
    fillEntry(*f, QStringLiteral("a.rtf"), 2);
    // Hour 04 moves the time away from the running minute, so the query waits for the close.
    f->txtHour->setText(QStringLiteral("04"));
    box.answerNext(2);
    f->cmdSchAdd->click();
    EXPECT_EQ(schQueries(), 2);
    QList<SchRecEntry> records;
    ASSERT_FALSE(SchRecLst(schFilePath(dir.path()), records));
    EXPECT_EQ(records.size(), 2);
}

TEST_F(ScheduleEditorTest, MidnightIsZeroInTwentyFourHourTime)
{
    // Set before opening, so the editor starts in 24-hour mode.
    st.gsTimeFormat = QStringLiteral("24hr");
    auto f = open();
    const struct
    {
        const char *before;
        Qt::Key key;
        const char *after;
    } cases[] = {{"22", Qt::Key_Up, "23"},
                 {"23", Qt::Key_Up, "23"},
                 {"01", Qt::Key_Down, "00"},
                 {"00", Qt::Key_Down, "00"},
                 {"00", Qt::Key_Up, "01"}};
    // Hours run from 00 to 23 and stop at both ends.
    for (const auto &c : cases) {
        f->txtHour->setFocus();
        f->txtHour->setText(QString::fromLatin1(c.before));
        QTest::keyClick(f->txtHour, c.key);
        EXPECT_EQ(f->txtHour->text(), QString::fromLatin1(c.after)) << c.before << " " << c.key;
    }
    f->txtHour->setText(QStringLiteral("00"));
    // A focus-in sent straight to the hour field makes the editor set the scroll bar's range for
    // hours, which must then be 0 to 23.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(f->txtHour, &in);
    EXPECT_EQ(f->vsSetTime->minimum(), 0);
    EXPECT_EQ(f->vsSetTime->maximum(), 23);
}

TEST_F(ScheduleEditorTest, RecordsWhoseFileIsMissingOrUndeliverableAreMarked)
{
    // The name differs from the record's "firedrill.rtf" only in case.
    corvidel::test::writeAll(st.gsMsgPath + QStringLiteral("/FireDrill.rtf"), "{\\rtf1 drill}");
    // A file named like an instant message file, which the next test names as such.
    corvidel::test::writeAll(st.gsMsgPath + QStringLiteral("/20261214101500.rtf"), "{\\rtf1 sent}");
    const struct
    {
        QString file;
        bool marked;
    } cases[] = {
        {QStringLiteral("a.rtf"), false},
        {QStringLiteral("firedrill.rtf"), false}, // found as a case-blind share finds it
        {QStringLiteral("gone.rtf"), true},
        {QStringLiteral("fire|drill.rtf"), true},
        {QStringLiteral("20261214101500.rtf"), true},
    };
    // Each case becomes one Daily record.
    for (const auto &c : cases)
        addRecord(QStringLiteral("Daily"), QStringLiteral("09:00 AM"), c.file);
    auto f = open();
    for (const auto &c : cases) {
        // Rows are found by file name in column 7. A mark is a non-empty ProblemRole together with
        // a tooltip.
        const QList<QTreeWidgetItem *> rows = f->lvSchedule->findItems(c.file, Qt::MatchExactly, 7);
        ASSERT_EQ(rows.size(), 1) << c.file.toStdString();
        EXPECT_EQ(!rows.at(0)->data(7, frmCorvidelSchedule::ProblemRole).toString().isEmpty(), c.marked)
            << c.file.toStdString();
        EXPECT_EQ(rows.at(0)->toolTip(7).isEmpty(), !c.marked) << c.file.toStdString();
    }
    // The exact tooltip for a file that does not exist.
    EXPECT_EQ(f->lvSchedule->findItems(QStringLiteral("gone.rtf"), Qt::MatchExactly, 7).at(0)->toolTip(7),
              QStringLiteral("The message file is missing: nothing is delivered."));
}

TEST_F(ScheduleEditorTest, AnInstantMessageFileIsNamedAsSuchAndSavedUnderANameOfItsOwn)
{
    const QString instant = QStringLiteral("20261214101500.rtf");
    corvidel::test::writeAll(st.gsMsgPath + QLatin1Char('/') + instant, "{\\rtf1 Fire drill at ten}");
    addRecord(QStringLiteral("Daily"), QStringLiteral("09:00 AM"), instant);
    // gsMsgFile is set so that the test can check below that saving a copy leaves it alone.
    st.gsMsgFile = QStringLiteral("outgoing.rtf");
    auto f = open();
    // Left out of the file list unless asked for.
    EXPECT_TRUE(f->filMsgFile->findItems(instant, Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(f->chkInstant->isChecked());
    selectRecords(*f, {1});
    // Showing a record that uses an instant file ticks chkInstant, so that file is listed and
    // selected.
    EXPECT_TRUE(f->chkInstant->isChecked());
    ASSERT_EQ(f->filMsgFile->selectedItems().size(), 1);
    EXPECT_EQ(f->filMsgFile->selectedItems().at(0)->text(), instant);
    EXPECT_EQ(f->txtPreview->toPlainText(), QStringLiteral("Fire drill at ten"));
    EXPECT_FALSE(f->lblFileNote->isHidden());
    EXPECT_TRUE(f->lblFileNote->text().contains(QStringLiteral("instant message file")));
    ASSERT_FALSE(f->cmdSaveCopy->isHidden());

    // The handler is registered before the click that opens the modal save dialog; it types the
    // copy's name and saves.
    corvidel::test::onModal([](QWidget *w) {
        auto *save = qobject_cast<frmCorvidelSaveFile *>(w);
        ASSERT_NE(save, nullptr);
        save->txtFileName->setText(QStringLiteral("Fire drill"));
        save->cmdSave->click();
    });
    f->cmdSaveCopy->click();
    // The copy takes the typed name plus .rtf and holds the same bytes.
    EXPECT_EQ(corvidel::test::readAll(st.gsMsgPath + QStringLiteral("/Fire drill.rtf")),
              "{\\rtf1 Fire drill at ten}");
    EXPECT_EQ(st.gsMsgFile, QStringLiteral("outgoing.rtf")); // the outgoing editor's file is its own
    EXPECT_TRUE(f->lblFileNote->isHidden());
    ASSERT_EQ(f->filMsgFile->selectedItems().size(), 1);
    EXPECT_EQ(f->filMsgFile->selectedItems().at(0)->text(), QStringLiteral("Fire drill.rtf"));
    // The shown entry now refers to the copy, which Update writes to record 1.
    ASSERT_TRUE(f->cmdSchUpdate->isEnabled());
    box.answerNext(2);
    f->cmdSchUpdate->click();
    SchRec rec;
    ASSERT_FALSE(SchRecDsp(schFilePath(dir.path()), 1, rec));
    EXPECT_EQ(rec.trimmed().MsgFile, QStringLiteral("Fire drill.rtf"));
}

TEST_F(ScheduleEditorTest, LabelsAWideEnoughTimeColumnAndAConfirmationThatSaysWhenAndToWhom)
{
    auto f = open();
    // The labels' buddies give their keyboard mnemonics a target.
    EXPECT_EQ(f->lblDate->buddy(), f->txtDate);
    EXPECT_EQ(f->lblTime->buddy(), f->txtHour);
    EXPECT_FALSE(f->lblDate->text().isEmpty());
    // Column 3 holds the time and must be wider than the text "10:00 AM".
    EXPECT_GT(f->lvSchedule->columnWidth(3),
              f->lvSchedule->fontMetrics().horizontalAdvance(QStringLiteral("10:00 AM")));
    // No heading is cut: "Schedule" no longer runs into "Date".
    for (int c = 0; c < f->lvSchedule->columnCount(); ++c)
        EXPECT_GE(f->lvSchedule->columnWidth(c), f->lvSchedule->header()->sectionSizeHint(c))
            << f->lvSchedule->headerItem()->text(c).toStdString();

    fillEntry(*f, QStringLiteral("a.rtf"), 1);
    f->txtHour->setText(QStringLiteral("09"));
    f->txtMin->setText(QStringLiteral("30"));
    f->txtAmPm->setText(QStringLiteral("AM"));
    // Monday is ticked with setChecked and Friday with click; the confirmation below lists both.
    f->chkDay[1]->setChecked(true);
    f->chkDay[5]->click();
    box.answerNext(1); // No: nothing is written
    f->cmdSchAdd->click();
    ASSERT_EQ(box.shown().size(), 1);
    // The confirmation separates lines with "\r", names the days and writes the hour without a
    // leading zero.
    EXPECT_EQ(box.shown().at(0).text,
              QStringLiteral("Add this scheduled message?\r\ra.rtf\r\rEvery Mon, Fri at 9:30 AM\rTo: alice"));

    // Cancel clears the entry before the Once case is filled in.
    f->cmdSchCancel_Click();
    fillEntry(*f, QStringLiteral("a.rtf"), 0);
    box.answerNext(1);
    f->cmdSchAdd->click();
    ASSERT_EQ(box.shown().size(), 2);
    EXPECT_EQ(
        box.shown().at(1).text,
        QStringLiteral("Add this scheduled message?\r\ra.rtf\r\rOnce on 12/14/2026 (Mon) at 3:07 PM\rTo: "
                       "alice"));
    QList<SchRecEntry> records;
    ASSERT_FALSE(SchRecLst(schFilePath(dir.path()), records));
    // Both answers were No, so no record was written.
    EXPECT_TRUE(records.isEmpty());
}

TEST_F(ScheduleEditorTest, TheNextDeliveriesAreThoseTheServiceComputes)
{
    corvidel::test::writeAll(st.gsMsgPath + QStringLiteral("/b.rtf"), "{\\rtf1 b}");
    addRecord(QStringLiteral("Daily"), QStringLiteral("09:00 AM"), QStringLiteral("a.rtf"));
    addRecord(QStringLiteral("Once"), QStringLiteral("10:00 AM"), QStringLiteral("b.rtf"),
              QStringLiteral("12/16/2026"));
    addRecord(QStringLiteral("Once"), QStringLiteral("10:00 AM"), QStringLiteral("gone.rtf"),
              QStringLiteral("12/17/2026"));
    addRecord(QStringLiteral("Once"), QStringLiteral("10:00 AM"), QStringLiteral("b.rtf"),
              QStringLiteral("12/30/2026")); // beyond the seven days
    auto f = open();
    // The slot returns the list it shows, so the test can read its rows.
    QTreeWidget *next = f->cmdNextDeliveries_Click();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisible());
    // Now is Monday 14 December 2026, 15:07: the daily one from Tuesday to Monday next.
    QStringList rows;
    for (int i = 0; i < next->topLevelItemCount(); ++i)
        rows << next->topLevelItem(i)->text(0) + QLatin1Char(' ') + next->topLevelItem(i)->text(3);
    // Rows are in time order. Today's daily run has already passed and the last Once record is
    // beyond the window, so neither appears. The record for a missing file is still listed.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("Tue 12/15/2026 9:00 AM a.rtf"),
                        QStringLiteral("Wed 12/16/2026 9:00 AM a.rtf"),
                        QStringLiteral("Wed 12/16/2026 10:00 AM b.rtf"),
                        QStringLiteral("Thu 12/17/2026 9:00 AM a.rtf"),
                        QStringLiteral("Thu 12/17/2026 10:00 AM gone.rtf"),
                        QStringLiteral("Fri 12/18/2026 9:00 AM a.rtf"),
                        QStringLiteral("Sat 12/19/2026 9:00 AM a.rtf"),
                        QStringLiteral("Sun 12/20/2026 9:00 AM a.rtf"),
                        QStringLiteral("Mon 12/21/2026 9:00 AM a.rtf"),
                    }));
    // One that will not reach anyone says so.
    EXPECT_FALSE(next->topLevelItem(4)->toolTip(3).isEmpty());
    // Row 4 is the missing file, while row 3 is an ordinary delivery without a tooltip.
    EXPECT_TRUE(next->topLevelItem(3)->toolTip(3).isEmpty());
}

TEST_F(ScheduleEditorTest, ShowsDatesAndTimesInTheSessionsLocaleAndKeepsTheRecordsOwn)
{
    // test::SessionLocale puts the German locale in place for this test.
    test::SessionLocale german{QLocale(QLocale::German, QLocale::Germany)};
    st.gsTimeFormat = QStringLiteral("24hr");
    // Records store month/day/year dates and 24-hour times whatever the locale.
    addRecord(QStringLiteral("Once"), QStringLiteral("10:00"), QStringLiteral("a.rtf"),
              QStringLiteral("01/02/2027"));
    addRecord(QStringLiteral("Once"), QStringLiteral("09:30"), QStringLiteral("a.rtf"),
              QStringLiteral("12/16/2026"));
    auto f = open();
    // Sorted by the day, not by the shown text (02.01. would come before 16.12.).
    ASSERT_EQ(f->lvSchedule->topLevelItemCount(), 2);
    struct Row
    {
        const char *date;
        const char *day;
        const char *time;
    };
    // Expected in German short form: day.month.year and abbreviated weekday names.
    const Row rows[] = {{"16.12.2026", "Mi.", "09:30"}, {"02.01.2027", "Sa.", "10:00"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QTreeWidgetItem *item = f->lvSchedule->topLevelItem(i);
        EXPECT_EQ(item->text(1), QString::fromUtf8(rows[i].date));
        EXPECT_EQ(item->text(2), QString::fromUtf8(rows[i].day));
        EXPECT_EQ(item->text(3), QString::fromUtf8(rows[i].time));
    }

    // The confirmation in German words for the date; the record as it always was.
    fillEntry(*f, QStringLiteral("a.rtf"), 0);
    box.answerNext(2);
    f->cmdSchAdd->click();
    ASSERT_EQ(box.shown().size(), 1);
    // Only the confirmation uses the locale; the record written keeps month/day/year and the
    // English day name.
    EXPECT_EQ(box.shown().at(0).text,
              QStringLiteral(
                  "Add this scheduled message?\r\ra.rtf\r\rOnce on 14.12.2026 (Mo.) at 15:07\rTo: alice"));
    QList<SchRecEntry> records;
    ASSERT_FALSE(SchRecLst(schFilePath(dir.path()), records));
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.last().rec.trimmed().Date, QStringLiteral("12/14/2026"));
    EXPECT_EQ(records.last().rec.trimmed().Day, QStringLiteral("Mon"));
    EXPECT_EQ(records.last().rec.trimmed().Time, QStringLiteral("15:07"));
    // The new record has the earliest date, so it sorts first, shown in German form.
    EXPECT_EQ(f->lvSchedule->topLevelItem(0)->text(1), QStringLiteral("14.12.2026"));

    QTreeWidget *next = f->cmdNextDeliveries_Click();
    QStringList when;
    for (int i = 0; i < next->topLevelItemCount(); ++i)
        when << next->topLevelItem(i)->text(0);
    // The next-deliveries list also shows dates and times in the session's locale.
    EXPECT_TRUE(when.contains(QStringLiteral("Mi. 16.12.2026 09:30"))) << when.join(u',').toStdString();
}

} // namespace
