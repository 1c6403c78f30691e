/*
 * Tests frmCorvidelMsgBox, the dialog built from a MsgBoxBlock: which buttons show, the number it
 * answers, how its text, icon and position come out and how keys drive it. The MsgBox fixture
 * holds a Station, a MsgBoxOwners table of windows by key and a block builder. Its exec schedules
 * an onModal action and then runs the box modally, so the action clicks or types from inside the
 * box's own loop. Tests without exec only construct the box and inspect its children.
 */
#include "widgets/frmCorvidelMsgBox.h"

#include "platform/ScriptedMessageBox.h"
#include "settings/Station.h"

#include "ModalDriver.h"
#include "TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvidel;
using corvidel::test::child;
using corvidel::test::onModal;

namespace {

class MsgBox : public testing::Test
{
protected:
    ScriptedMessageBox scripted;
    // Built after scripted, to which it keeps a reference, with the identity ann on desk1.
    Station st{scripted, Identity{QStringLiteral("ann"), QStringLiteral("desk1")}};
    MsgBoxOwners owners;

    // Icon 2 is the information picture (see MsgBoxIcon), and an empty owner places the box over
    // the screen.
    MsgBoxBlock block(const QString &msg, const QString &b1, const QString &b2, const QString &b3,
                      int icon = 2, const QString &owner = QString())
    {
        MsgBoxBlock b;
        b.sOwner = owner;
        b.iIcon = icon;
        b.sMsg = msg;
        b.sBtn1 = b1;
        b.sBtn2 = b2;
        b.sBtn3 = b3;
        return b;
    }

    // Shows the box modally as a caller does; `act` answers it from inside its event loop.
    int exec(MsgBoxBlock &b, std::function<void(frmCorvidelMsgBox *)> act)
    {
        onModal([act = std::move(act)](QWidget *w) {
            auto *box = qobject_cast<frmCorvidelMsgBox *>(w);
            EXPECT_NE(box, nullptr);
            if (box)
                act(box);
            else
                w->close();
        });
        frmCorvidelMsgBox box(b, owners, &st);
        return box.exec();
    }
};

// --- buttons ------------------------------------------------------------------------------

struct ButtonsRow
{
    const char *name;
    const char *captions[3];
};

class MsgBoxButtons : public MsgBox, public testing::WithParamInterface<ButtonsRow>
{
};

// Each box has buttons cmdMsgBox_1 to cmdMsgBox_3, also held in cmdMsgBox[1..3]. A button is
// visible only when its caption is not empty, and a caption with & gets the matching mnemonic.
TEST_P(MsgBoxButtons, ShowsOnlyButtonsWithCaptions)
{
    const ButtonsRow &row = GetParam();
    MsgBoxBlock b = block(QStringLiteral("Text"), QString::fromUtf8(row.captions[0]),
                          QString::fromUtf8(row.captions[1]), QString::fromUtf8(row.captions[2]));
    frmCorvidelMsgBox box(b, owners, &st);
    for (int k = 1; k <= 3; ++k) {
        auto *button = child<QPushButton>(&box, QStringLiteral("cmdMsgBox_%1").arg(k));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button, box.cmdMsgBox[k]);
        const QString caption = QString::fromUtf8(row.captions[k - 1]);
        EXPECT_EQ(button->isVisibleTo(&box), !caption.isEmpty()) << "button " << k;
        if (!caption.isEmpty()) {
            EXPECT_EQ(button->text(), caption);
            // A "&" caption gives the button its Alt key.
            if (caption.contains(QLatin1Char('&'))) {
                EXPECT_EQ(button->shortcut(), QKeySequence::mnemonic(caption));
            }
        }
        // autoDefault lets Enter press whichever button has focus instead of a fixed default.
        EXPECT_TRUE(button->autoDefault()) << "Enter presses the focused button";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MsgBoxButtons,
                         testing::Values(ButtonsRow{"second_only", {"", "&OK", ""}},
                                         ButtonsRow{"question", {"&No", "&Yes", ""}},
                                         ButtonsRow{"three", {"&Abort", "&Retry", "&Ignore"}},
                                         ButtonsRow{"third_only", {"", "", "Later"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A box with only a second caption shows just that button, and pressing it answers 2, its slot
// number, not 1.
TEST_F(MsgBox, TheOnlyButtonOfASecondCaptionAnswersTwo)
{
    MsgBoxBlock b =
        block(QStringLiteral("There is no message file to save..."), {}, QStringLiteral("&OK"), {});
    const int answer = exec(b, [](frmCorvidelMsgBox *box) {
        int visible = 0;
        for (int k = 1; k <= 3; ++k)
            visible += box->cmdMsgBox[k]->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, 1);
        EXPECT_TRUE(box->cmdMsgBox[2]->isVisible());
        box->cmdMsgBox[2]->click();
    });
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(b.iResult, 2);
}

// Each button answers its number; unloading empties the block but keeps the answer.
class MsgBoxAnswer : public MsgBox, public testing::WithParamInterface<int>
{
};

// Button k answers k. Unloading also empties the owner, message and captions, sets iIcon to 0 and
// leaves iResult as k.
TEST_P(MsgBoxAnswer, IsTheButtonNumberAndTheBlockIsClearedButForIt)
{
    const int k = GetParam();
    MsgBoxBlock b = block(QStringLiteral("Perform the function?"), QStringLiteral("&No"),
                          QStringLiteral("&Yes"), QStringLiteral("&Cancel"), 1, QStringLiteral("nowhere"));
    const int answer = exec(b, [k](frmCorvidelMsgBox *box) { box->cmdMsgBox[k]->click(); });
    EXPECT_EQ(answer, k);
    EXPECT_EQ(b.iResult, k);
    EXPECT_TRUE(b.sOwner.isEmpty());
    EXPECT_TRUE(b.sMsg.isEmpty());
    EXPECT_TRUE(b.sBtn1.isEmpty());
    EXPECT_TRUE(b.sBtn2.isEmpty());
    EXPECT_TRUE(b.sBtn3.isEmpty());
    EXPECT_EQ(b.iIcon, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MsgBoxAnswer, testing::Values(1, 2, 3));

TEST_F(MsgBox, MnemonicKeyPressesItsButton)
{
    MsgBoxBlock b =
        block(QStringLiteral("Delete this file?"), QStringLiteral("&No"), QStringLiteral("&Yes"), {}, 1);
    const int answer = exec(b, [](frmCorvidelMsgBox *box) {
        // Mnemonics only act in the active window, so the key waits for the box to become active.
        EXPECT_TRUE(test::waitFor([box] { return box->isActiveWindow(); }));
        // Sent to button 1, but Alt+Y belongs to "&Yes", button 2; the expected answer 2 shows the
        // mnemonic works over the whole box.
        QTest::keyClick(box->cmdMsgBox[1], Qt::Key_Y, Qt::AltModifier);
        // A mnemonic clicks with the button's short press animation.
        if (!test::waitFor([box] { return !box->isVisible(); })) {
            ADD_FAILURE() << "Alt+Y did not answer";
            box->reject();
        }
    });
    EXPECT_EQ(answer, 2);
}

// Closed without a button, the answer is 0 even when the block held an earlier 2 (yes).
struct CloseRow
{
    const char *name;
    std::function<void(frmCorvidelMsgBox *)> close;
};

class MsgBoxClosed : public MsgBox, public testing::WithParamInterface<CloseRow>
{
};

// Escape and the close box both answer 0. iResult starts at 2, so a stale earlier yes would show
// here.
TEST_P(MsgBoxClosed, AnswersZeroNeverAnEarlierAnswer)
{
    MsgBoxBlock b =
        block(QStringLiteral("Delete this file?"), QStringLiteral("&No"), QStringLiteral("&Yes"), {}, 1);
    b.iResult = 2;
    const int answer = exec(b, GetParam().close);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(b.iResult, 0);
    EXPECT_TRUE(b.sMsg.isEmpty());
    EXPECT_TRUE(b.sBtn2.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, MsgBoxClosed,
                         testing::Values(CloseRow{"escape",
                                                  [](frmCorvidelMsgBox *box) {
                                                      QTest::keyClick(box->cmdMsgBox[1], Qt::Key_Escape);
                                                  }},
                                         CloseRow{"close_box", [](frmCorvidelMsgBox *box) { box->close(); }}),
                         [](const auto &info) { return std::string(info.param.name); });

// Focus sits on the first button ("No" of a question): Enter and Space press the focused
// button, Tab moves between buttons, and a stray Enter never says yes.
struct KeyRow
{
    const char *name;
    std::vector<Qt::Key> keys; // pressed in order; the last one answers
    int answer;
};

class MsgBoxKeys : public MsgBox, public testing::WithParamInterface<KeyRow>
{
};

// The caller's wait cursor is set first. While the box waits the pointer must be an arrow, and
// after the box closes the wait cursor must be back.
TEST_P(MsgBoxKeys, PressTheFocusedButtonAndTheCallersPointerComesBack)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MsgBoxBlock b =
        block(QStringLiteral("Delete this file..."), QStringLiteral("&No"), QStringLiteral("&Yes"), {}, 1);
    const KeyRow &row = GetParam();
    const int answer = exec(b, [&row](frmCorvidelMsgBox *box) {
        EXPECT_TRUE(test::waitFor([box] { return box->focusWidget() == box->cmdMsgBox[1]; }));
        // txtSetFocus lies outside the box's own rectangle, so it can hold focus without being
        // seen.
        EXPECT_FALSE(box->rect().intersects(box->txtSetFocus->geometry())) << "out of sight";
        const QCursor *pointer = QApplication::overrideCursor();
        EXPECT_TRUE(pointer && pointer->shape() == Qt::ArrowCursor) << "the arrow while the box waits";
        // The box's own focus: a loaded machine may not have made the box the active window yet.
        for (Qt::Key key : row.keys)
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
        if (!test::waitFor([box] { return !box->isVisible(); })) {
            ADD_FAILURE() << "the keys did not answer";
            box->reject();
        }
    });
    EXPECT_EQ(answer, row.answer);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
}

// Focus starts on button 1 (No), so Return, Enter or Space alone answer 1. Tab moves focus to Yes
// first, giving 2.
INSTANTIATE_TEST_SUITE_P(Keys, MsgBoxKeys,
                         testing::Values(KeyRow{"return", {Qt::Key_Return}, 1},
                                         KeyRow{"enter", {Qt::Key_Enter}, 1},
                                         KeyRow{"space", {Qt::Key_Space}, 1},
                                         KeyRow{"tab_return", {Qt::Key_Tab, Qt::Key_Return}, 2},
                                         KeyRow{"tab_space", {Qt::Key_Tab, Qt::Key_Space}, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- text, caption and icon ------------------------------------------------------------------

TEST_F(MsgBox, CarriageReturnsAreLineBreaksAndTextIsNotMarkup)
{
    // A lone \r and a \r\n each become one \n. With plain text format, <b>ann</b> is shown as
    // written and not as bold.
    MsgBoxBlock b = block(QStringLiteral("Delete this file?\rIt cannot be undone.\r\nFrom <b>ann</b>"),
                          QStringLiteral("&OK"), {}, {});
    frmCorvidelMsgBox box(b, owners, &st);
    auto *label = child<QLabel>(&box, QStringLiteral("lblMsgBox"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Delete this file?\nIt cannot be undone.\nFrom <b>ann</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Corvidel"));
}

struct IconRow
{
    int iIcon;
    QStyle::StandardPixmap picture;
};

class MsgBoxIcon : public MsgBox, public testing::WithParamInterface<IconRow>
{
};

// The picture always shows in imgMsgBox_0, compared at the style's message box icon size. It must
// equal the row's standard picture and differ from the other three, while imgMsgBox_1 to 4 stay
// hidden.
TEST_P(MsgBoxIcon, ShowsThePictureOfTheNumber)
{
    const IconRow &row = GetParam();
    MsgBoxBlock b = block(QStringLiteral("Text"), QStringLiteral("&OK"), {}, {}, row.iIcon);
    frmCorvidelMsgBox box(b, owners, &st);
    auto *shown = child<QLabel>(&box, QStringLiteral("imgMsgBox_0"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisibleTo(&box));

    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    const auto picture = [&](QStyle::StandardPixmap p) {
        return box.style()->standardIcon(p, nullptr, &box).pixmap(size, size).toImage();
    };
    const QImage image = shown->pixmap().toImage();
    EXPECT_EQ(image, picture(row.picture));
    for (QStyle::StandardPixmap other : {QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxInformation,
                                         QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical}) {
        if (other != row.picture) {
            EXPECT_NE(image, picture(other)) << "picture " << other;
        }
    }
    for (int i = 1; i <= 4; ++i) {
        auto *held = child<QLabel>(&box, QStringLiteral("imgMsgBox_%1").arg(i));
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held, box.imgMsgBox[i]);
        EXPECT_FALSE(held->isVisibleTo(&box));
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, MsgBoxIcon,
                         testing::Values(IconRow{1, QStyle::SP_MessageBoxQuestion},
                                         IconRow{2, QStyle::SP_MessageBoxInformation},
                                         IconRow{3, QStyle::SP_MessageBoxWarning},
                                         IconRow{4, QStyle::SP_MessageBoxCritical}));

// --- placement ----------------------------------------------------------------------------

struct PlacementRow
{
    const char *owner;
    bool overOwner;
};

class MsgBoxPlacement : public MsgBox, public testing::WithParamInterface<PlacementRow>
{
};

// The owner key is matched exactly, so System and SYSTEM do not find the system window. A matched,
// still existing owner centres the box over it; any other key centres it over the primary screen's
// work area.
TEST_P(MsgBoxPlacement, FollowsTheExactOwnerKey)
{
    const PlacementRow &row = GetParam();
    // The owner sits well away from the middle of the screen.
    QWidget console;
    console.setGeometry(100, 60, 500, 400);
    console.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console));
    owners.insert(QStringLiteral("system"), &console);
    {
        // Destroyed at the end of this block, so the popup key names a window that no longer
        // exists.
        auto gone = std::make_unique<QWidget>();
        owners.insert(QStringLiteral("popup"), gone.get());
    }

    MsgBoxBlock b =
        block(QStringLiteral("Text"), QStringLiteral("&OK"), {}, {}, 2, QString::fromUtf8(row.owner));
    frmCorvidelMsgBox box(b, owners, &st);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect target = row.overOwner ? console.frameGeometry() : area;
    // Doubled centres keep half pixels whole. A difference of at most 1 in each axis means the
    // centres are no more than half a pixel apart.
    const QPoint offset = test::doubleCentre(box.frameGeometry()) - test::doubleCentre(target);
    EXPECT_LE(std::abs(offset.x()), 1) << box.frameGeometry().x();
    EXPECT_LE(std::abs(offset.y()), 1) << box.frameGeometry().y();
    // Only the screen placement reads the work area.
    EXPECT_EQ(st.gtWorkArea, row.overOwner ? QRect() : area);
}

INSTANTIATE_TEST_SUITE_P(Keys, MsgBoxPlacement,
                         testing::Values(PlacementRow{"system", true}, PlacementRow{"System", false},
                                         PlacementRow{"SYSTEM", false}, PlacementRow{"elsewhere", false},
                                         PlacementRow{"", false},
                                         // registered, but the window has gone
                                         PlacementRow{"popup", false}),
                         [](const auto &info) {
                             // An empty owner is named empty, and the row index is appended so
                             // every test name is unique.
                             return std::string(*info.param.owner ? info.param.owner : "empty") + "_" +
                                    std::to_string(info.index);
                         });

} // namespace
