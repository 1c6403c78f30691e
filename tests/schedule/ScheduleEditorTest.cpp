#include "schedule/frmCorvidelSchedule.h"
#include "schedule/frmCorvidelCalendar.h"

#include "directory/GrpFile.h"
#include "directory/SchFile.h"
#include "directory/UsrFile.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "settings/Station.h"
#include "widgets/RecipientPicker.h"

#include "TestSupport.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace corvidel;

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

constexpr quint16 kPort = 5891;

class ScheduleEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        st.gsDataPath = dir.path();
        st.gsMsgPath = dir.filePath(QStringLiteral("Messages"));
        ASSERT_TRUE(QDir().mkpath(st.gsMsgPath));
        corvidel::test::writeAll(st.gsMsgPath + QStringLiteral("/a.rtf"), "{\\rtf1 a}");
        st.gsProfileType = QStringLiteral("login");
        st.gsUserName = QStringLiteral("admin");
        st.gsTimeFormat = QStringLiteral("12hr");
        st.gsSchedulerPc = QStringLiteral("pc1");
        st.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(15, 7)); };
        QStringList names;
        ASSERT_FALSE(GrpRecLst(grpFilePath(dir.path()), names));
        int recNo = 0;
        ASSERT_FALSE(
            UsrRecAdd(usrFilePath(dir.path()),
                      {QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("y"), QStringLiteral("n"),
                       QStringLiteral("alice"), QStringLiteral("Alice"), usrMembership({})},
                      recNo));
        ASSERT_TRUE(endpoint.bind(kPort));
        ASSERT_TRUE(scheduler.bind(kPort + 1));
        QObject::connect(&scheduler, &Endpoint::datagramReceived, [this](const QByteArray &b) {
            if (!b.isEmpty())
                queries << datagram::decode(b);
        });
    }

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

    std::unique_ptr<frmCorvidelSchedule> open()
    {
        auto f = std::make_unique<frmCorvidelSchedule>(st, endpoint);
        f->show();
        return f;
    }

    void selectRecords(frmCorvidelSchedule &f, const QList<int> &recNos)
    {
        for (int i = 0; i < f.lvSchedule->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = f.lvSchedule->topLevelItem(i);
            if (recNos.contains(item->data(0, Qt::UserRole).toInt()))
                item->setSelected(true);
        }
    }

    // The sch queries that reached the scheduler's port so far.
    int schQueries()
    {
        corvidel::test::waitFor([] { return false; }, 200);
        return int(queries.count(QStringLiteral("sch|pc1")));
    }

    QTemporaryDir dir;
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("admin"), QStringLiteral("pc1")}};
    Endpoint endpoint;
    Endpoint scheduler;
    QStringList queries;
};

TEST_F(ScheduleEditorTest, TheTypedDateComesBackAfterDaysThenOnce)
{
    auto f = open();
    f->optSchTyp_Click(0);
    EXPECT_EQ(f->txtDate->text(), QStringLiteral("12/14/2026"));
    f->txtDate->setText(QStringLiteral("1/5/2027"));
    Q_EMIT f->txtDate->editingFinished();
    EXPECT_EQ(f->txtDate->text(), QStringLiteral("01/05/2027"));
    f->optSchTyp_Click(1);
    EXPECT_TRUE(f->txtDate->text().isEmpty());
    EXPECT_FALSE(f->txtDate->isEnabled());
    f->optSchTyp_Click(0);
    EXPECT_EQ(f->txtDate->text(), QStringLiteral("01/05/2027"));
    EXPECT_TRUE(f->chkDay[2]->isChecked()); // a Tuesday
    EXPECT_FALSE(f->chkDay[2]->isEnabled());
}

// The month view answers the keyboard as well as the mouse; Escape changes nothing.
TEST(ScheduleCalendar, EnterTakesTheDayTheArrowsReachedAndEscapeNone)
{
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Escape");
        QLineEdit date(QStringLiteral("01/05/2027"));
        frmCorvidelCalendar calendar(date, QDate(2026, 12, 13));
        calendar.show();
        QWidget *days = calendar.calCalendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Down);
        QTest::keyClick(enter ? days : static_cast<QWidget *>(&calendar), enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_EQ(date.text(), enter ? QStringLiteral("12/21/2026") : QStringLiteral("01/05/2027"));
        EXPECT_EQ(calendar.result(), enter ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_FALSE(calendar.isVisible());
    }
}

TEST_F(ScheduleEditorTest, ArrowKeysStopAtTheEndsOfTwelveHourTime)
{
    auto f = open();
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
    auto *close = f->findChild<QPushButton *>(QStringLiteral("cmdSchClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    close->click();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ScheduleEditorTest, TwoSelectedSchedulesAreDeletedTogether)
{
    addDaily(QStringLiteral("a.rtf"), QStringLiteral("alice"));
    addDaily(QStringLiteral("b.rtf"), QStringLiteral("alice"));
    addDaily(QStringLiteral("c.rtf"), QStringLiteral("alice"));
    auto f = open();
    selectRecords(*f, {1, 3});
    EXPECT_FALSE(f->cmdSchUpdate->isEnabled());
    EXPECT_TRUE(f->txtHour->text().isEmpty());
    ASSERT_TRUE(f->cmdSchDelete->isEnabled());
    box.answerNext(2);
    f->cmdSchDelete->click();
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown().at(0).text, QStringLiteral("Delete these scheduled messages..."));
    EXPECT_EQ(box.shown().at(0).owner, QStringLiteral("schedule"));
    QList<SchRecEntry> left;
    ASSERT_FALSE(SchRecLst(schFilePath(dir.path()), left));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0).recNo, 2);
    EXPECT_EQ(f->lvSchedule->topLevelItemCount(), 1);
    EXPECT_EQ(QFileInfo(schFilePath(dir.path())).size(), 3 * SchRec::Size);
}

TEST_F(ScheduleEditorTest, AColumnClickSortsAscendingAndTheSameColumnAgainReverses)
{
    addDaily(QStringLiteral("b.rtf"), QStringLiteral("alice"));
    addDaily(QStringLiteral("c.rtf"), QStringLiteral("alice"));
    addDaily(QStringLiteral("a.rtf"), QStringLiteral("alice"));
    auto f = open();
    QHeaderView *header = f->lvSchedule->header();
    const auto files = [&] {
        QString order;
        for (int i = 0; i < f->lvSchedule->topLevelItemCount(); ++i)
            order += f->lvSchedule->topLevelItem(i)->text(7).left(1);
        return order;
    };
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    click(7);
    EXPECT_EQ(files(), QStringLiteral("abc"));
    click(7);
    EXPECT_EQ(files(), QStringLiteral("cba"));
    click(4); // "Sent By": all the same, ascending again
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
    f->reject();
    EXPECT_EQ(schQueries(), 1);

    f = open();
    EXPECT_EQ(schQueries(), 2);
    selectRecords(*f, {1});
    box.answerNext(2);
    f->cmdSchDelete->click();
    f->reject();
    EXPECT_EQ(schQueries(), 3);
    EXPECT_TRUE(st.gbSendReady);
    EXPECT_EQ(st.gsMsgCmd, QStringLiteral("sch"));
}

TEST_F(ScheduleEditorTest, AddNeedsAValidDateForOnceAndAWeekdayForDays)
{
    auto f = open();
    f->filMsgFile->item(0)->setSelected(true);
    f->picker->chooseList(1);
    f->picker->lvSend->topLevelItem(0)->setSelected(true);
    f->picker->lvSend_Click();
    f->optSchTyp_Click(0);
    EXPECT_TRUE(f->cmdSchAdd->isEnabled());
    f->txtDate->setText(QStringLiteral("02/30/2027"));
    EXPECT_FALSE(f->cmdSchAdd->isEnabled());
    // The date's Monday stays checked when the kind becomes "D&ays".
    f->optSchTyp_Click(1);
    EXPECT_TRUE(f->chkDay[1]->isChecked());
    EXPECT_TRUE(f->cmdSchAdd->isEnabled());
    f->chkDay[1]->click();
    EXPECT_FALSE(f->cmdSchAdd->isEnabled());
    f->chkDay[5]->click();
    EXPECT_TRUE(f->cmdSchAdd->isEnabled());

    box.answerNext(2);
    f->cmdSchAdd->click();
    QList<SchRecEntry> records;
    ASSERT_FALSE(SchRecLst(schFilePath(dir.path()), records));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.at(0).rec.Day, QStringLiteral("Fri"));
    EXPECT_EQ(records.at(0).rec.Time, QStringLiteral("03:07 PM"));
    EXPECT_EQ(records.at(0).rec.SendTo, QStringLiteral("alice"));
    EXPECT_EQ(records.at(0).rec.Type, QStringLiteral("Usr"));
}

TEST_F(ScheduleEditorTest, UpdateWritesAShownDailySchedule)
{
    addDaily(QStringLiteral("a.rtf"), QStringLiteral("alice"));
    auto f = open();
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

} // namespace
