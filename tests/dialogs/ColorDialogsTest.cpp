// The text colour dialog and the colour grid it shares with the user defaults.
#include "dialogs/ColorGrid.h"
#include "dialogs/frmCorvidelSelColor.h"

#include "platform/ScriptedMessageBox.h"
#include "settings/Station.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace corvidel;

namespace {

// The editor holds "colour me" with its first six characters, "colour", selected before each
// dialog is built.
class TextColor : public testing::Test
{
protected:
    void SetUp() override
    {
        editor.setPlainText(QStringLiteral("colour me"));
        QTextCursor c = editor.textCursor();
        c.setPosition(0);
        c.setPosition(6, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    // charFormat() gives the format of the character before the cursor, so the cursor is put one
    // past pos: colourAt(5) reads the last selected "r", and colourAt(7) reads the "m" outside the
    // selection.
    QColor colourAt(int pos)
    {
        QTextCursor c(editor.document());
        c.setPosition(pos + 1);
        return c.charFormat().foreground().color();
    }

    // Swatches are numbered from 1 to ColorGrid::Count, and the list gives the framed ones in that
    // order.
    static QList<int> framed(const ColorGrid &grid)
    {
        QList<int> out;
        for (int i = 1; i <= ColorGrid::Count; ++i) {
            if (grid.swatch(i)->isFramed())
                out << i;
        }
        return out;
    }

    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("ann"), QStringLiteral("pc01")}};
    QTextEdit editor;
};

TEST_F(TextColor, DoubleClickingASwatchColoursTheSelectionAndCloses)
{
    frmCorvidelSelColor dialog(st, editor, &editor);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Cancel, not the grid, has focus when the dialog opens.
    EXPECT_EQ(dialog.focusWidget(), dialog.cmdCancel);

    // Swatch 11 is red, as the name table in EverySwatchNamesItsColour also shows.
    QTest::mouseDClick(dialog.grid->swatch(11), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(colourAt(0), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(5), QColor(255, 0, 0));
    EXPECT_NE(colourAt(7), QColor(255, 0, 0));
}

TEST_F(TextColor, FramesTheSwatchesOfTheSelectionsColourOrNone)
{
    editor.setTextColor(QColor(0, 0, 128));
    {
        frmCorvidelSelColor dialog(st, editor, &editor);
        // Navy is swatch 2, and the example text takes the selection's colour too.
        EXPECT_EQ(framed(*dialog.grid), QList<int>{2});
        EXPECT_EQ(dialog.txtExample->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }
    editor.setTextColor(QColor(1, 2, 3));
    frmCorvidelSelColor dialog(st, editor, &editor);
    // A colour outside the grid frames no swatch.
    EXPECT_TRUE(framed(*dialog.grid).isEmpty());
}

TEST_F(TextColor, OkBeforeAnyChoiceChangesNothingAndCancelLeavesTheText)
{
    frmCorvidelSelColor dialog(st, editor, &editor);
    dialog.show();
    const QColor before = colourAt(0);
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    // OK with no swatch chosen leaves the dialog open.
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.grid->swatch(8), Qt::LeftButton);
    EXPECT_EQ(framed(*dialog.grid), QList<int>{8});
    EXPECT_EQ(dialog.txtExample->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(colourAt(0), before);
}

TEST_F(TextColor, TheGridIsUsedWithTheKeyboard)
{
    frmCorvidelSelColor dialog(st, editor, &editor);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Shift+Tab from Cancel and OK back into the grid, then the arrows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.grid->swatch(1));
    // With rows of three swatches, the path is 1, 2, 3, 6, 9 and back left to 8, which the next
    // check expects.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left})
        QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_EQ(QApplication::focusWidget(), dialog.grid->swatch(8));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return chooses the focused swatch as a click does.
    EXPECT_EQ(framed(*dialog.grid), QList<int>{8});
    // Tab leaves the grid for OK at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.cmdOk);
    QTest::keyClick(dialog.cmdOk, Qt::Key_Space);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(colourAt(0), QColor(0, 0, 255));
}

TEST(ColorGridNames, EverySwatchNamesItsColour)
{
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("ann"), QStringLiteral("pc01")}};
    ColorGrid grid(st.glColor);
    // Names in swatch order, so names[i - 1] belongs to swatch i.
    const char *names[] = {"Black", "Navy", "Green", "Teal", "Maroon", "Purple",
                           "Grey",  "Blue", "Lime",  "Cyan", "Red",    "Magenta"};
    for (int i = 1; i <= ColorGrid::Count; ++i) {
        EXPECT_EQ(grid.swatch(i)->accessibleName(), QLatin1String(names[i - 1])) << i;
        EXPECT_EQ(grid.swatch(i)->objectName(), QStringLiteral("lblFColor_%1").arg(i));
    }
}

} // namespace
