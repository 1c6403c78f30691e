/*
 * Tests the window-placement helpers in two layers. The pure twips arithmetic (workAreaOf,
 * screenCentre, formCentre and the conversions) is checked against figures worked out by hand.
 * CenterForm, SetFormTopMost and SetLockWindow are then checked on real windows on the offscreen
 * desktop. Each CenterForm test builds a Station over a ScriptedMessageBox, so any error report is
 * recorded in box.shown() instead of being displayed, and the tests check whether it stays empty.
 * The screen-mode tests rely on the configured test screen, which sits at 64,32, is 1024x700 and
 * runs at 100 DPI.
 */
#include "widgets/WindowHelpers.h"

#include "platform/ScriptedMessageBox.h"
#include "settings/Station.h"

#include "ModalDriver.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace corvidel;
using namespace corvidel::modGeneral;

namespace {

// Each Station here is built from this fixed identity, and no assertion reads it back.
Identity testIdentity()
{
    return {QStringLiteral("ann"), QStringLiteral("desk1")};
}

// A top-level window that is on the (offscreen) desktop, frame included.
std::unique_ptr<QWidget> shownWindow(const QRect &geometry, Qt::WindowFlags flags = {})
{
    auto w = std::make_unique<QWidget>(nullptr, flags);
    w->setGeometry(geometry);
    w->show();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. Waiting for exposure lets the frame geometry settle before the tests read
    // frameGeometry().
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
}

// --- the arithmetic, with figures worked out by hand -----------------------------------

struct WorkAreaRow
{
    const char *name;
    QRect pixels;
    TwipsPerPixel tpp;
    // Expected twips are pixels times tpp, rounded half to even. For example, 1024 * 14.4 =
    // 14745.6 becomes 14746, 64 * 14.4 = 921.6 becomes 922, and 32 * 14.4 = 460.8 becomes 461.
    long width, height, left, top;
};

class WorkAreaFigures : public testing::TestWithParam<WorkAreaRow>
{
};

TEST_P(WorkAreaFigures, AreTwipsOfTheArea)
{
    const WorkAreaRow &row = GetParam();
    // The area keeps its pixel rectangle alongside the twips figures, so both are compared.
    const WorkArea area = workAreaOf(row.pixels, row.tpp);
    EXPECT_EQ(area.pixels, row.pixels);
    EXPECT_EQ(area.width, row.width);
    EXPECT_EQ(area.height, row.height);
    EXPECT_EQ(area.left, row.left);
    EXPECT_EQ(area.top, row.top);
}

// The lambda turns each row's name into the test-name suffix, which gtest requires to be letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, WorkAreaFigures,
    testing::Values(
        WorkAreaRow{"full_hd_task_bar_below", QRect(0, 0, 1920, 1040), {15, 15}, 28800, 15600, 0, 0},
        WorkAreaRow{
            "task_bar_top_left_100dpi", QRect(64, 32, 1024, 700), {14.4, 14.4}, 14746, 10080, 922, 461},
        // 62.5 -> 62, 87.5 -> 88, 12.5 -> 12, 37.5 -> 38
        WorkAreaRow{"halves_to_even", QRect(1, 3, 5, 7), {12.5, 12.5}, 62, 88, 12, 38}),
    [](const auto &info) { return std::string(info.param.name); });

struct ScreenRow
{
    const char *name;
    QRect area;
    TwipsPerPixel tpp;
    QSize window;
    QPoint expected;
};

class ScreenCentre : public testing::TestWithParam<ScreenRow>
{
};

TEST_P(ScreenCentre, PlacesInTheWorkArea)
{
    const ScreenRow &row = GetParam();
    // The window size is in pixels, the work area is in twips, and the result is in pixels. For
    // at_96dpi: (28800 - 4500) / 2 = 12150 twips, which is 810 px; (15600 - 3000) / 2 = 6300
    // twips, which is 420 px.
    EXPECT_EQ(screenCentre(row.window, workAreaOf(row.area, row.tpp), row.tpp), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScreenCentre,
    testing::Values(
        ScreenRow{"at_96dpi", QRect(0, 0, 1920, 1040), {15, 15}, QSize(300, 200), QPoint(810, 420)},
        // left (14746 - 4334) \ 2 + 922 = 6128 twips, top (10080 - 2894) \ 2 + 461 = 4054
        ScreenRow{"task_bar_top_left_100dpi",
                  QRect(64, 32, 1024, 700),
                  {14.4, 14.4},
                  QSize(301, 201),
                  QPoint(426, 282)},
        // (1500 - 3015) \ 2 = -757 twips: the division truncates toward zero
        ScreenRow{"larger_than_area", QRect(0, 0, 100, 100), {15, 15}, QSize(201, 201), QPoint(-50, -50)}),
    [](const auto &info) { return std::string(info.param.name); });

struct FormRow
{
    const char *name;
    QRect parent;
    QSize window;
    TwipsPerPixel tpp;
    QPoint expected;
};

class FormCentre : public testing::TestWithParam<FormRow>
{
};

TEST_P(FormCentre, PlacesOverTheParent)
{
    const FormRow &row = GetParam();
    // The expected points are worked from the window's size alone, so its position at 500,500 is
    // arbitrary.
    EXPECT_EQ(formCentre(QRect(QPoint(500, 500), row.window), row.parent, row.tpp), row.expected);
}

// Centring is x = left + (parentWidth - width) / 2, and likewise for y. Only the top is clamped at
// 0: tall_near_top gives 40 + (200 - 500) / 2 = -110, which becomes 0. In wide_goes_left_of_zero,
// x = 50 + (300 - 700) / 2 = -150 and is kept.
INSTANTIATE_TEST_SUITE_P(
    Rows, FormCentre,
    testing::Values(
        FormRow{"centred", QRect(100, 100, 600, 400), QSize(300, 200), {15, 15}, QPoint(250, 200)},
        FormRow{"tall_near_top_clamped", QRect(200, 40, 400, 200), QSize(300, 500), {15, 15}, QPoint(250, 0)},
        FormRow{
            "wide_goes_left_of_zero", QRect(50, 300, 300, 200), QSize(700, 100), {15, 15}, QPoint(-150, 350)},
        FormRow{"at_100dpi", QRect(64, 32, 640, 480), QSize(320, 240), {14.4, 14.4}, QPoint(224, 152)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TwipsConversion, MainWindowSizesRoundTrip)
{
    EXPECT_EQ(twipsToPixels(QSize(9600, 6435), {15, 15}), QSize(640, 429));
    EXPECT_EQ(pixelsToTwips(QSize(640, 429), {15, 15}), QSize(9600, 6435));
    // 9600 / 14.4 = 666.67 rounds to 667, and 6435 / 14.4 = 446.875 rounds to 447, so a round trip
    // at 100 DPI is not exact.
    EXPECT_EQ(twipsToPixels(QSize(9600, 6435), {14.4, 14.4}), QSize(667, 447));
    EXPECT_EQ(pixelsToTwips(7, 12.5), 88); // 87.5, half to even
}

TEST(TwipsConversion, FollowsTheScreenResolution)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const TwipsPerPixel tpp = twipsPerPixel(screen);
    // An inch is 1440 twips, so at 96 logical DPI this gives 15 twips per pixel.
    EXPECT_DOUBLE_EQ(tpp.x, 1440.0 / screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(tpp.y, 1440.0 / screen->logicalDotsPerInchY());
}

// --- CenterForm on real windows ----------------------------------------------------------

struct FormWindowRow
{
    const char *name;
    QRect parent; // client area
    QSize window;
    // True when the centred frame would rise above the desktop top and is clamped to 0.
    bool topAtZero;
    // True when the centred frame starts at a negative x, which is not clamped.
    bool leftOfZero;
};

class CenterFormOverParent : public testing::TestWithParam<FormWindowRow>
{
};

TEST_P(CenterFormOverParent, CentresTheOuterWindow)
{
    const FormWindowRow &row = GetParam();
    ScriptedMessageBox box;
    Station st(box, testIdentity());
    auto parent = shownWindow(row.parent);
    auto dialog = shownWindow(QRect(QPoint(700, 500), row.window));
    // CenterForm is expected to centre the outer frames, decorations included, so both sides are
    // measured by frameGeometry.
    const QRect p = parent->frameGeometry();
    const QSize outer = dialog->frameGeometry().size();
    // The client size is kept to check that centring moves the dialog without resizing it.
    const QSize size = dialog->size();

    CenterForm(dialog.get(), QStringLiteral("Form"), parent.get(), &st);

    // Differences in the rows are even, so the centre falls on whole pixels.
    const QPoint expected(p.x() + (p.width() - outer.width()) / 2,
                          std::max(0, p.y() + (p.height() - outer.height()) / 2));
    EXPECT_EQ(dialog->frameGeometry().topLeft(), expected);
    EXPECT_EQ(dialog->frameGeometry().top() == 0, row.topAtZero);
    EXPECT_EQ(dialog->frameGeometry().left() < 0, row.leftOfZero);
    EXPECT_EQ(dialog->size(), size);
    // Only Screen mode refreshes the Station's work-area figures.
    EXPECT_TRUE(st.gtWorkArea.isNull()) << "mode Form leaves the work area alone";
    EXPECT_TRUE(box.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CenterFormOverParent,
    testing::Values(FormWindowRow{"centred", QRect(200, 150, 600, 400), QSize(300, 200), false, false},
                    // parent near the top of the desktop, dialog taller than it
                    FormWindowRow{"tall_near_top", QRect(300, 40, 400, 200), QSize(300, 500), true, false},
                    FormWindowRow{"wide", QRect(50, 300, 300, 200), QSize(700, 100), false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CenterForm, ScreenModeCentresInTheWorkAreaAndRefreshesItsFigures)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The test's screen (offscreen-screen.json): off the origin, 100 DPI, 14.4 twips a pixel.
    ASSERT_EQ(screen->availableGeometry(), QRect(64, 32, 1024, 700));
    ASSERT_EQ(screen->logicalDotsPerInchY(), 100);

    ScriptedMessageBox box;
    Station st(box, testIdentity());
    // Frameless, so the frame equals the client area and the result must match the
    // task_bar_top_left_100dpi arithmetic row exactly.
    auto w = shownWindow(QRect(70, 40, 301, 201), Qt::FramelessWindowHint);

    CenterForm(w.get(), QStringLiteral("Screen"), nullptr, &st);

    // Screen mode stores the work area and its twips figures in the Station. They are the same
    // values WorkAreaFigures expects for this rectangle.
    EXPECT_EQ(st.gtWorkArea, QRect(64, 32, 1024, 700));
    EXPECT_EQ(st.glWorkWidth, 14746);
    EXPECT_EQ(st.glWorkHeight, 10080);
    EXPECT_EQ(st.glWorkLeft, 922);
    EXPECT_EQ(st.glWorkTop, 461);
    EXPECT_EQ(w->frameGeometry(), QRect(426, 282, 301, 201));
    EXPECT_TRUE(screen->availableGeometry().contains(w->frameGeometry()));
}

TEST(CenterForm, ScreenModeWithFrameKeepsTheWholeWindowInside)
{
    ScriptedMessageBox box;
    Station st(box, testIdentity());
    auto w = shownWindow(QRect(900, 600, 400, 300));
    const QSize size = w->size();

    CenterForm(w.get(), QStringLiteral("Screen"), nullptr, &st);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // With a real frame the exact spot depends on decoration sizes and twips rounding, so the
    // centres only need to agree within one unit on each axis.
    const QPoint offset = test::doubleCentre(w->frameGeometry()) - test::doubleCentre(area);
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
    EXPECT_EQ(w->size(), size);
}

class CenterFormOtherMode : public testing::TestWithParam<const char *>
{
};

TEST_P(CenterFormOtherMode, DoesNothing)
{
    ScriptedMessageBox box;
    Station st(box, testIdentity());
    auto parent = shownWindow(QRect(100, 100, 600, 400));
    auto w = shownWindow(QRect(700, 500, 200, 100));
    const QRect before = w->frameGeometry();

    // Mode names are matched exactly: a different case, a leading space, an empty string or
    // another word all leave the window where it was.
    CenterForm(w.get(), QString::fromLatin1(GetParam()), parent.get(), &st);

    EXPECT_EQ(w->frameGeometry(), before);
    EXPECT_TRUE(st.gtWorkArea.isNull());
    // A zero height shows the work-area figures were not refreshed.
    EXPECT_EQ(st.glWorkHeight, 0);
    EXPECT_TRUE(box.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, CenterFormOtherMode,
                         testing::Values("form", "FORM", "screen", "SCREEN", "Centre", "", " Form"));

TEST(CenterForm, FormModeWithoutParentReportsTheError)
{
    ScriptedMessageBox box;
    Station st(box, testIdentity());
    auto w = shownWindow(QRect(700, 500, 200, 100));
    const QRect before = w->frameGeometry();

    // Form mode with a null parent moves nothing and reports the error through the Station's
    // message box.
    CenterForm(w.get(), QStringLiteral("Form"), nullptr, &st);

    EXPECT_EQ(w->frameGeometry(), before);
    ASSERT_EQ(box.shown().size(), 1);
    // The error is reported once, as error 91 with its message, joined by a carriage return.
    EXPECT_EQ(
        box.shown()[0].text,
        QStringLiteral("modGeneral CenterForm Error #  91\rObject variable or With block variable not set"));
    EXPECT_EQ(box.shown()[0].caption, QStringLiteral("Corvidel"));
    EXPECT_EQ(box.shown()[0].icon, MessageBox::Icon::Exclamation);
}

// --- SetFormTopMost, SetLockWindow -------------------------------------------------------

TEST(SetFormTopMost, ChangesOnlyTheStackingBandOfTheSameNativeWindow)
{
    auto w = shownWindow(QRect(100, 100, 300, 200));
    QWindow *handle = w->windowHandle();
    ASSERT_NE(handle, nullptr);
    const WId id = w->winId();
    // Minimizing first lets the test see that changing the band leaves the window's state as it
    // was.
    w->showMinimized();

    SetFormTopMost(w.get(), true);

    // An unchanged QWindow and WId show the native window was not recreated, only its stay-on-top
    // flag changed.
    EXPECT_EQ(w->windowHandle(), handle);
    EXPECT_EQ(w->winId(), id);
    EXPECT_TRUE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->isMinimized()) << "showing and raising belong to the pop-up, not to the band";

    SetFormTopMost(w.get(), false);

    EXPECT_EQ(w->windowHandle(), handle);
    EXPECT_EQ(w->winId(), id);
    EXPECT_FALSE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->isMinimized());

    // A hidden window stays hidden.
    w->hide();
    // Setting the band on a hidden window must not show it.
    SetFormTopMost(w.get(), true);
    EXPECT_FALSE(w->isVisible());
}

TEST(SetLockWindow, OneWindowAtATime)
{
    // The lock holds at most one window at a time, and that window has updates disabled.
    WindowLock lock;
    auto a = shownWindow(QRect(100, 100, 300, 200));
    auto b = shownWindow(QRect(500, 100, 300, 200));
    // Owned by b through the Qt parent, which deletes it. It shows that disabling updates on a
    // window reaches its children too.
    auto *childOfB = new QWidget(b.get());

    SetLockWindow(lock, a.get(), true);
    EXPECT_FALSE(a->updatesEnabled());
    EXPECT_TRUE(b->updatesEnabled());

    // Locking a second window first resumes updates on the one locked before.
    SetLockWindow(lock, b.get(), true);
    EXPECT_TRUE(a->updatesEnabled()) << "locking another window releases the first";
    EXPECT_FALSE(b->updatesEnabled());
    EXPECT_FALSE(childOfB->updatesEnabled());
    EXPECT_EQ(lock.locked(), b.get());

    // Releasing resumes whichever window is locked, whatever window is named.
    SetLockWindow(lock, a.get(), false);
    // Releasing with a names the window passed, but the lock resumes b because b is the window it
    // holds.
    EXPECT_TRUE(b->updatesEnabled());
    EXPECT_TRUE(childOfB->updatesEnabled());
    EXPECT_EQ(lock.locked(), nullptr);
}

TEST(SetLockWindow, SurvivesTheLockedWindowGoingAwayAndReleasesOnDestruction)
{
    auto b = shownWindow(QRect(500, 100, 300, 200));
    {
        WindowLock lock;
        auto a = shownWindow(QRect(100, 100, 300, 200));
        SetLockWindow(lock, a.get(), true);
        // Destroying the locked window must clear the lock, so a later call does not touch a
        // deleted widget.
        a.reset();
        EXPECT_EQ(lock.locked(), nullptr);
        SetLockWindow(lock, b.get(), true);
        EXPECT_FALSE(b->updatesEnabled());
    }
    // The lock's destructor resumes updates on whichever window it still holds.
    EXPECT_TRUE(b->updatesEnabled());
}

} // namespace
