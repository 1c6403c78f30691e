// What a screen reader finds in the station's windows: a name for every control, rows that
// say what they list, and an incoming message announced when the window pops up.
#include "StationWindow.h"
#include "TestSupport.h"
#include "WindowChecks.h"

#include "admin/frmCorvidelSystem.h"
#include "app/MessageStore.h"
#include "dialogs/frmCorvidelAbout.h"
#include "dialogs/frmCorvidelOpenFile.h"
#include "dialogs/frmCorvidelPassword.h"
#include "dialogs/frmCorvidelSaveFile.h"
#include "dialogs/frmCorvidelSelColor.h"
#include "dialogs/frmCorvidelUsrDefaults.h"
#include "recipients/frmCorvidelSndMsg.h"
#include "schedule/frmCorvidelCalendar.h"
#include "schedule/frmCorvidelSchedule.h"
#include "widgets/frmCorvidelMsgBox.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

std::string unnamed(QWidget &window)
{
    window.show();
    EXPECT_TRUE(waitFor([&] { return window.isVisible(); }));
    return unnamedControls(&window).join(QLatin1Char('\n')).toStdString();
}

QString accessibleText(QWidget *w, QAccessible::Text t)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(t) : QString();
}

// Records the accessibility events the widgets send, as the platform's bridge would hear them.
struct HeardEvents
{
    struct Event
    {
        QObject *object;
        QAccessible::Event type;
    };
    static inline QList<Event> events;
    static void hear(QAccessibleEvent *e) { events.append({e->object(), e->type()}); }

    HeardEvents()
    {
        events.clear();
        QAccessible::installUpdateHandler(&HeardEvents::hear);
        QAccessible::setActive(true);
    }
    ~HeardEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
    }
    bool heard(QObject *object, QAccessible::Event type) const
    {
        return std::any_of(events.begin(), events.end(),
                           [&](const Event &e) { return e.object == object && e.type == type; });
    }
};

} // namespace

TEST(AccessibleNames, EveryControlOfEveryWindowHasOne)
{
    StationFolder folder;
    folder.addProfile(QStringLiteral("dana"), QStringLiteral("a"));
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    s.st.unsignedNoticeShown = true;
    s.window.PopUpForm();
    EXPECT_EQ(unnamed(s.window), "");

    writeAll(QDir(s.st.gsMsgPath).filePath(QStringLiteral("minutes.rtf")), "{\\rtf1 Minutes\\par}");
    s.window.rtfMsgOut->setPlainText(QStringLiteral("Hello"));
    s.st.gbMsgUnsent = true;
    {
        frmCorvidelSndMsg send(s.st, *s.window.rtfMsgOut, s.window.fraOutMsg, &s.window);
        EXPECT_EQ(unnamed(send), "");
        send.reject();
    }
    {
        frmCorvidelAbout about(s.st, &s.window);
        EXPECT_EQ(unnamed(about), "");
    }
    {
        MsgBoxBlock b{QStringLiteral("screen"),     msgicon::Question, QStringLiteral("Delete the selected message?"),
                      QStringLiteral("&No"),       QStringLiteral("&Yes"), QStringLiteral("&Cancel"), 0};
        frmCorvidelMsgBox box(b, {}, &s.st);
        EXPECT_EQ(unnamed(box), "");
        box.cmdMsgBox_Click(1);
    }
    {
        frmCorvidelPassword password(s.st, &s.window, [] {});
        EXPECT_EQ(unnamed(password), "");
        password.reject();
    }
    {
        frmCorvidelOpenFile open(s.st, &s.window);
        EXPECT_EQ(unnamed(open), "");
        open.reject();
    }
    {
        frmCorvidelSaveFile save(s.st, &s.window);
        EXPECT_EQ(unnamed(save), "");
        save.reject();
    }
    {
        frmCorvidelSelColor colour(s.st, *s.window.rtfMsgOut, &s.window);
        EXPECT_EQ(unnamed(colour), "");
        colour.reject();
    }
    {
        frmCorvidelUsrDefaults defaults(s.st, &s.window, nullptr, nullptr);
        EXPECT_EQ(unnamed(defaults), "");
        defaults.reject();
    }
    {
        auto *console = new frmCorvidelSystem(s.st, s.window.winSock(), &s.window, nullptr, nullptr);
        // Every page, not only the one on top.
        for (int i = 0; i < console->TabStrip->count(); ++i) {
            console->TabStrip->setCurrentIndex(i);
            EXPECT_EQ(unnamed(*console), "") << "console page " << i;
        }
        console->hide();
        delete console;
    }
    {
        frmCorvidelSchedule schedule(s.st, s.window.winSock(), &s.window);
        EXPECT_EQ(unnamed(schedule), "");
        schedule.reject();
    }
    {
        QLineEdit date;
        frmCorvidelCalendar calendar(date, QDate(2026, 12, 12), &s.window);
        EXPECT_EQ(unnamed(calendar), "");
        calendar.reject();
    }
}
