// A message saved from the editor, read by an office suite: LibreOffice converts it headless to
// its own format and back, and the colours and sizes are still there. One test: a conversion
// takes seconds.
#include "StationWindow.h"

#include "TestSupport.h"

#include "dialogs/ColorGrid.h"
#include "dialogs/frmCorvidelSaveFile.h"
#include "dialogs/frmCorvidelSelColor.h"
#include "richtext/Rtf.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace corvidel::test {
void onModal(std::function<void(QWidget *)> act);
} // namespace corvidel::test

namespace {

// Converts `input` to `format` in `outDir` with a profile of its own; empty on failure.
QString convert(const QString &soffice, const QString &profile, const QString &input, const QString &format,
                const QString &outDir)
{
    // Converts by running the suite headless and blocking until it exits. The profile path is
    // passed as a file URL because the -env:UserInstallation option takes a URL, not a plain path.
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--norestore"),
                      QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, input});
    // Waits at most 240000 ms, which is four minutes. On a timeout the process is killed and
    // waited on again so it is reaped, and the caller gets an empty string.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // Predicts the output name rather than reading it from the process. For example, input
    // /m/office.rtf with format odt gives outDir/office.odt, because completeBaseName drops only
    // the last suffix.
    const QString output = outDir + u'/' + QFileInfo(input).completeBaseName() + u'.' + format;
    return QFileInfo::exists(output) ? output : QString();
}

// Returns the character format of the first letter of `word`.
QTextCharFormat formatAt(const QTextDocument &doc, const QString &word)
{
    const int pos = int(doc.toPlainText().indexOf(word));
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // charFormat reports the format of the character before the cursor, so the cursor is placed
    // one past the word's start.
    c.setPosition(pos + 1);
    return c.charFormat();
}

} // namespace

TEST(EditorOffice, ASavedMessageKeepsItsColoursAndSizesInAnOfficeSuite)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    StationFolder folder;
    folder.addProfile(QStringLiteral("dana"), QStringLiteral("a"));
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    QTextEdit *out = s.window.rtfMsgOut;
    out->setPlainText(QStringLiteral("plain green large"));
    // Anchors at the word's start and moves to its end with KeepAnchor, so the selection spans
    // exactly the word. The selection is set on the editor so the next formatting command applies
    // to it.
    const auto select = [&](const QString &word) {
        const int at = int(out->toPlainText().indexOf(word));
        QTextCursor c = out->textCursor();
        c.setPosition(at);
        c.setPosition(at + int(word.size()), QTextCursor::KeepAnchor);
        out->setTextCursor(c);
    };
    // Green through the colour dialog, large through the size submenu.
    select(QStringLiteral("green"));
    // Registered before the click that opens the dialog, because the modal dialog blocks until it
    // is closed. A failed ASSERT here returns only from the lambda.
    onModal([](QWidget *w) {
        auto *dialog = qobject_cast<frmCorvidelSelColor *>(w);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseDClick(dialog->grid->swatch(3), Qt::LeftButton);
    });
    s.window.findChild<QToolButton *>(QStringLiteral("cmdColor"))->click();
    select(QStringLiteral("large"));
    s.window.findChild<QAction *>(QStringLiteral("mnuEditFont24"))->trigger();

    onModal([](QWidget *w) {
        auto *dialog = qobject_cast<frmCorvidelSaveFile *>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->txtFileName->setText(QStringLiteral("office"));
        dialog->cmdSave->click();
    });
    s.window.findChild<QToolButton *>(QStringLiteral("cmdSave"))->click();
    // The save dialog was given "office", and the saved file is expected in the message folder
    // with an .rtf suffix.
    const QString saved = QDir(s.st.gsMsgPath).filePath(QStringLiteral("office.rtf"));
    ASSERT_TRUE(QFileInfo::exists(saved));

    // Both conversions share one profile but write to separate output directories. Everything is
    // removed when `work` goes out of scope.
    QTemporaryDir work;
    const QString odt = convert(soffice, work.filePath(QStringLiteral("profile")), saved,
                                QStringLiteral("odt"), work.filePath(QStringLiteral("odt")));
    ASSERT_FALSE(odt.isEmpty());
    const QString back = convert(soffice, work.filePath(QStringLiteral("profile")), odt,
                                 QStringLiteral("rtf"), work.filePath(QStringLiteral("rtf")));
    ASSERT_FALSE(back.isEmpty());
    QTextDocument doc;
    ASSERT_TRUE(richtext::loadRtfFile(doc, back));
    // Trimmed so that whitespace gained in the round trip does not fail the text comparison.
    EXPECT_EQ(doc.toPlainText().trimmed(), QStringLiteral("plain green large"));
    EXPECT_EQ(formatAt(doc, QStringLiteral("green")).foreground().color(), QColor(0, 128, 0));
    // Checks that the colour stayed on the selected word and did not spread to its neighbour.
    EXPECT_NE(formatAt(doc, QStringLiteral("plain")).foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(formatAt(doc, QStringLiteral("large")).fontPointSize(), 24);
    // Checks that the 24-point size stayed on "large" and did not spread to the other words.
    EXPECT_EQ(formatAt(doc, QStringLiteral("green")).fontPointSize(),
              formatAt(doc, QStringLiteral("plain")).fontPointSize());
    EXPECT_NE(formatAt(doc, QStringLiteral("plain")).fontPointSize(), 24);
}
