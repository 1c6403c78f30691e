/*
 * Drives the outgoing-message editor of the station's window. The window's buttons and menu items
 * are found by object name and wired to commands that act on rtfMsgOut. Each style and alignment
 * is a button-and-item pair, kept in step with the format under the caret. Opening, saving,
 * clearing and printing go through the shared Station state: gsMsgFile names the current file,
 * gbMsgUnsent marks a new text, and msgBox asks and reports. m_lastText and m_inChange keep
 * format-only changes and re-entrant change signals from counting as edits.
 */
#include "EditorCommands.h"

#include "EditorPrinting.h"
#include "LinkSpans.h"
#include "PrintModule.h"
#include "SelectionState.h"
#include "dialogs/frmCorvidelOpenFile.h"
#include "dialogs/frmCorvidelSaveFile.h"
#include "dialogs/frmCorvidelSelColor.h"
#include "platform/ErrorReport.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"
#include "platform/SharedFs.h"
#include "richtext/Rtf.h"
#include "widgets/Browser.h"
#include "widgets/QtMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QValidator>

#include <utility>
#include <vector>

namespace corvidel {

namespace {

// The low byte is red, the next green, the third blue. For example, 0x0000FF gives QColor(255, 0,
// 0), and 0x00FF00 gives QColor(0, 255, 0).
QColor fromColorRef(std::uint32_t ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// The leading whole number of a text, 0 when it has none, as the classic Val reads it.
long leadingNumber(const QString &text)
{
    // Traced: " 12pt" keeps "12" and gives 12, "-3x" gives -3, and "abc" keeps "" so toLong()
    // gives 0.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return t.left(end).toLong();
}

// A control the window's form must have; a missing one is a broken form, not a user error.
template<typename T>
T *control(QWidget *window, const char *name)
{
    // qFatal ends the process, so each lookup in the constructor either succeeds or stops the
    // program before any command can run.
    T *c = window->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("EditorCommands: the window has no %s", name);
    return c;
}

// Typing in the size box may only end on one of its listed sizes; prefixes of them are
// allowed on the way there.
class ListedSizeValidator : public QValidator
{
public:
    explicit ListedSizeValidator(QComboBox *box) : QValidator(box), m_box(box) {}

    // With "10", "12" and "14" listed: "1" is Intermediate, "12" is Acceptable, and "13" is
    // Invalid, so the box refuses a keystroke that can lead to no listed size. An empty box is
    // Intermediate so it can be cleared while typing.
    State validate(QString &input, int &) const override
    {
        const QString typed = input.trimmed();
        if (typed.isEmpty())
            return Intermediate;
        State best = Invalid;
        for (int i = 0; i < m_box->count(); ++i) {
            const QString listed = m_box->itemText(i);
            if (listed == typed)
                return Acceptable;
            if (listed.startsWith(typed))
                best = Intermediate;
        }
        return best;
    }

private:
    QComboBox *m_box;
};

} // namespace

EditorCommands::EditorCommands(Station &station, QWidget *window)
    : QObject(window), st(station), m_window(window), rtfMsgOut(control<QTextEdit>(window, "rtfMsgOut")),
      rtfMsgIn(control<QTextEdit>(window, "rtfMsgIn")), fraOutMsg(control<QGroupBox>(window, "fraOutMsg")),
      comFontSize(control<QComboBox>(window, "comFontSize"))
{
    // m_styles is indexed by Style. rtfMsgOut_SelChange walks it in the same order: bold, italic,
    // underline, bullet.
    m_styles[Bold] = {control<QToolButton>(window, "cmdBold"), control<QAction>(window, "mnuFormatBold")};
    m_styles[Italic] = {control<QToolButton>(window, "cmdItalic"),
                        control<QAction>(window, "mnuFormatItalic")};
    m_styles[Underline] = {control<QToolButton>(window, "cmdUnderline"),
                           control<QAction>(window, "mnuFormatUnderline")};
    m_styles[Bullet] = {control<QToolButton>(window, "cmdBullet"),
                        control<QAction>(window, "mnuFormatBullet")};
    // Left, centre, right: the same order as the table in setAlignment.
    m_alignments = {
        Toggle{control<QToolButton>(window, "cmdLeft"), control<QAction>(window, "mnuFormatLeft")},
        Toggle{control<QToolButton>(window, "cmdCenter"), control<QAction>(window, "mnuFormatCenter")},
        Toggle{control<QToolButton>(window, "cmdRight"), control<QAction>(window, "mnuFormatRight")}};
    m_fontItems = {control<QAction>(window, "mnuEditFont10"), control<QAction>(window, "mnuEditFont12"),
                   control<QAction>(window, "mnuEditFont14"), control<QAction>(window, "mnuEditFont18"),
                   control<QAction>(window, "mnuEditFont24")};
    // Starting from the loaded text means the first textChanged, if the text is unchanged, does
    // not count as an edit.
    m_lastText = rtfMsgOut->document()->toPlainText();
    connectControls(window);
}

EditorCommands::~EditorCommands() = default;

void EditorCommands::connectControls(QWidget *window)
{
    // A null button or item name wires only the other one.
    const auto onClick = [&](const char *button, const char *item, void (EditorCommands::*command)()) {
        if (button)
            connect(control<QToolButton>(window, button), &QToolButton::clicked, this, command);
        if (item)
            connect(control<QAction>(window, item), &QAction::triggered, this, command);
    };
    onClick("cmdNew", "mnuFileNew", &EditorCommands::cmdNew_Click);
    onClick("cmdOpen", "mnuFileOpen", &EditorCommands::cmdOpen_Click);
    onClick("cmdSave", "mnuFileSave", &EditorCommands::cmdSave_Click);
    onClick("cmdPrint", "mnuFilePrint", &EditorCommands::cmdPrint_Click);
    onClick("cmdColor", nullptr, &EditorCommands::cmdColor_Click);
    onClick("cmdClear", nullptr, &EditorCommands::cmdClear_Click);
    onClick("cmdCut", "mnuEditCut", &EditorCommands::cmdCut_Click);
    onClick("cmdCopy", "mnuEditCopy", &EditorCommands::cmdCopy_Click);
    onClick("cmdPaste", "mnuEditPaste", &EditorCommands::cmdPaste_Click);
    onClick("cmdDelete", "mnuEditDelete", &EditorCommands::cmdDelete_Click);
    onClick(nullptr, "mnuSelectAll", &EditorCommands::mnuSelectAll_Click);
    onClick("cmdBold", "mnuFormatBold", &EditorCommands::cmdBold_Click);
    onClick("cmdItalic", "mnuFormatItalic", &EditorCommands::cmdItalic_Click);
    onClick("cmdUnderline", "mnuFormatUnderline", &EditorCommands::cmdUnderline_Click);
    onClick("cmdBullet", "mnuFormatBullet", &EditorCommands::cmdBullet_Click);
    onClick("cmdLeft", "mnuFormatLeft", &EditorCommands::cmdLeft_Click);
    onClick("cmdCenter", "mnuFormatCenter", &EditorCommands::cmdCenter_Click);
    onClick("cmdRight", "mnuFormatRight", &EditorCommands::cmdRight_Click);
    // The file commands and the colour are this object's; the window's other disabled ones stay so.
    for (const char *name : {"cmdNew", "cmdOpen", "cmdSave", "cmdPrint", "cmdColor"})
        control<QWidget>(window, name)->setEnabled(true);
    for (const char *name : {"mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFilePrint"})
        control<QAction>(window, name)->setEnabled(true);

    // Only a choice by the user sets the size: the box also follows the selection.
    comFontSize->setInsertPolicy(QComboBox::NoInsert);
    // Parented to the box, which owns and deletes it.
    comFontSize->setValidator(new ListedSizeValidator(comFontSize));
    // textActivated is not emitted by setCurrentText, so rtfMsgOut_SelChange and SetUsrDefaults
    // can set the box without resizing any text.
    connect(comFontSize, &QComboBox::textActivated, this, &EditorCommands::comFontSize_Click);
    for (QAction *item : m_fontItems) {
        // The size is the item's caption without its mnemonic.
        const QString size = item->text().remove(QLatin1Char('&'));
        // Each item captures its own size by value. A caption "1&4" becomes "14".
        connect(item, &QAction::triggered, this, [this, size] { mnuEditFont_Click(size); });
    }

    // Both signals are needed: moving the caret without a selection emits only the first.
    connect(rtfMsgOut, &QTextEdit::cursorPositionChanged, this, &EditorCommands::rtfMsgOut_SelChange);
    connect(rtfMsgOut, &QTextEdit::selectionChanged, this, &EditorCommands::rtfMsgOut_SelChange);
    connect(rtfMsgOut, &QTextEdit::textChanged, this, &EditorCommands::rtfMsgOut_Change);
    // Watched for focus: gsRtfFocus keeps the editor focused last, even after focus moves to a
    // toolbar button, and cmdPrint_Click prints that one.
    rtfMsgOut->installEventFilter(this);
    rtfMsgIn->installEventFilter(this);
    // Mouse events reach the viewport, not the editor.
    m_outViewport = rtfMsgOut->viewport();
    m_outViewport->installEventFilter(this);
}

bool EditorCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == rtfMsgOut)
            st.gsRtfFocus = QStringLiteral("out");
        else if (watched == rtfMsgIn)
            st.gsRtfFocus = QStringLiteral("in");
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_outViewport) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A link found takes the place of the editor's own word selection.
        if (rtfMsgOut_DblClick(rtfMsgOut->cursorForPosition(mouse->position().toPoint()).position()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool EditorCommands::rtfMsgOut_DblClick(int caret)
{
    const QString text = rtfMsgOut->document()->toPlainText();
    // Traced on "a <bc> d" with the caret at 4: '<' is found at 2 and '>' at 5, so 3..5 is
    // selected and "bc" is launched. With the caret at 0, or with no '>' after it, false lets the
    // editor select the word.
    const qsizetype open = caret > 0 ? text.lastIndexOf(QLatin1Char('<'), caret - 1) : -1;
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), caret);
    if (close < 0)
        return false;
    QTextCursor c = rtfMsgOut->textCursor();
    c.setPosition(int(open + 1));
    c.setPosition(int(close), QTextCursor::KeepAnchor);
    rtfMsgOut->setTextCursor(c);
    // "<>" selects nothing and launches nothing, yet still returns true, so the editor's own
    // selection does not happen.
    if (c.hasSelection())
        modGeneral::LaunchBrowser(*st.msgBox, m_window, c.selection().toPlainText());
    return true;
}

void EditorCommands::setToggle(const Toggle &t, bool on)
{
    t.button->setChecked(on);
    t.item->setChecked(on);
}

void EditorCommands::SetFontMenu()
{
    // A box text that matches no caption, such as a typed "13", leaves every item unchecked.
    for (QAction *item : m_fontItems)
        item->setChecked(comFontSize->currentText() == item->text().remove(QLatin1Char('&')));
}

void EditorCommands::SetUsrDefaults()
{
    // Cleared first, so a profile value other than "t" or "f" leaves that style off.
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    rtfMsgOut->mergeCurrentCharFormat(plain);
    setToggle(m_styles[Bold], false);
    setToggle(m_styles[Italic], false);
    setToggle(m_styles[Underline], false);

    rtfMsgOut->setAlignment(Qt::AlignLeft);
    setToggle(m_alignments[0], true);
    setToggle(m_alignments[1], false);
    setToggle(m_alignments[2], false);

    // The box shows the profile's text even when it is not listed. The point size changes only for
    // a positive leading number.
    comFontSize->setCurrentText(st.gsUsrFontSize);
    if (const long size = leadingNumber(st.gsUsrFontSize); size > 0)
        rtfMsgOut->setFontPointSize(qreal(size));
    SetFontMenu();

    // Pairs each profile flag with its toggle and its format setter. Underline has no profile flag
    // and stays off.
    const struct
    {
        const QString &value;
        Style style;
        void (*apply)(QTextCharFormat &, bool);
    } styles[] = {
        {st.gsUsrBold, Bold,
         [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); }},
        {st.gsUsrItalic, Italic, [](QTextCharFormat &f, bool on) { f.setFontItalic(on); }},
    };
    for (const auto &s : styles) {
        if (s.value != QLatin1String("t") && s.value != QLatin1String("f"))
            continue;
        const bool on = s.value == QLatin1String("t");
        QTextCharFormat f;
        s.apply(f, on);
        rtfMsgOut->mergeCurrentCharFormat(f);
        setToggle(m_styles[s.style], on);
    }

    // The profile's number is the packed colour. For example, "255" is stored as 255 and drawn red
    // in both the size box and the typing colour.
    st.glFontColor = std::uint32_t(leadingNumber(st.gsUsrFontColor));
    const QColor colour = fromColorRef(st.glFontColor);
    QPalette pal = comFontSize->palette();
    pal.setColor(QPalette::Text, colour);
    comFontSize->setPalette(pal);
    rtfMsgOut->setTextColor(colour);
    m_window->update();
}

// Returns false without touching the document when the bytes are not RTF. gbMsgLoading keeps
// markChanged from marking the loaded text as new.
bool EditorCommands::loadOutgoing(const QByteArray &rtf)
{
    if (!richtext::isRtf(rtf))
        return false;
    gbMsgLoading = true;
    {
        // The reader changes the document paragraph by paragraph; the change handler runs
        // once, for the whole text, below.
        const QScopedValueRollback guard(m_inChange, true);
        richtext::readRtf(*rtfMsgOut->document(), rtf);
    }
    // The caret goes to the end, so typing continues the loaded text.
    rtfMsgOut->moveCursor(QTextCursor::End);
    rtfMsgOut_Change();
    gbMsgLoading = false;
    rtfMsgOut->setFocus();
    return true;
}

// gsMsgFile is cleared and gbMsgUnsent is set before the emptying. markChanged sees an empty text
// and changes nothing.
void EditorCommands::cmdNew_Click()
{
    fraOutMsg->setTitle(tr("Outgoing Message - New"));
    st.gbMsgUnsent = true;
    st.gsMsgFile.clear();
    emptyOutgoing();
    rtfMsgOut->setFocus();
}

void EditorCommands::emptyOutgoing()
{
    // One edit on the document (QTextEdit::clear() would forget the history): Undo brings the
    // whole text back in one step.
    QTextCursor c(rtfMsgOut->document());
    // SetUsrDefaults runs inside the same edit block, so its format changes join the single undo
    // step.
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // Removing the text leaves the first block in a bullet list if the text began with one. It is
    // taken out of the list here.
    if (QTextList *list = c.currentList())
        list->remove(c.block());
    // Block and character formats are reset, so the old text's alignment and styles do not carry
    // over into the new one.
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    rtfMsgOut->setTextCursor(c);
    rtfMsgOut->setCurrentCharFormat(QTextCharFormat());
    SetUsrDefaults();
    c.endEditBlock();
}

void EditorCommands::cmdOpen_Click()
{
    // The wait cursor covers only the building of the dialog. It is restored before the dialog
    // runs modally.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        frmCorvidelOpenFile dialog(st, m_window);
        QApplication::restoreOverrideCursor();
        dialog.exec();
    }
    // An empty gsMsgFile after the dialog means no file was chosen, and nothing changes.
    if (st.gsMsgFile.isEmpty())
        return;
    // The chosen file is read as any message file is: regular and inside the folder.
    QByteArray data;
    Fault fault = safefile::readRegularFileIn(st.gsMsgPath, st.gsMsgFile, richtext::MaxMessageBytes, data);
    // A file that can be read but is not RTF is reported like a bad file name, and the editor
    // keeps its text.
    if (!fault && !richtext::isRtf(data))
        fault = {errnum::BadFileNameOrNumber, QStringLiteral("Invalid file format")};
    if (fault) {
        reportError(*st.msgBox, QStringLiteral("frmCorvidel_cmdOpen"), fault);
        rtfMsgOut->setFocus();
        return;
    }
    fraOutMsg->setTitle(tr("Outgoing Message - %1").arg(filenames::shown(st.gsMsgFile)));
    loadOutgoing(data);
    rtfMsgOut->setFocus();
}

void EditorCommands::cmdSave_Click()
{
    // A text of only whitespace counts as nothing to save.
    if (rtfMsgOut->document()->toPlainText().trimmed().isEmpty()) {
        st.gtMsgBox = {QStringLiteral("popup"),
                       msgicon::Information,
                       tr("There is no message file to save..."),
                       tr("&OK"),
                       QString(),
                       QString(),
                       0};
        st.msgBox->ownBox(st.gtMsgBox);
        rtfMsgOut->setFocus();
        return;
    }
    {
        frmCorvidelSaveFile dialog(st, m_window);
        dialog.exec();
    }
    if (st.gsMsgFile.isEmpty()) {
        rtfMsgOut->setFocus();
        return;
    }
    // Written whole and renamed into place: a station reading the file meanwhile sees the old
    // message or the new one.
    const QString path = QDir(st.gsMsgPath).filePath(st.gsMsgFile);
    if (const Fault f =
            sharedfs::replaceFile(path, richtext::writeRtf(*rtfMsgOut->document()), st.gsDataPath)) {
        reportError(*st.msgBox, QStringLiteral("frmCorvidel cmdSave Click"), f);
        rtfMsgOut->setFocus();
        return;
    }
    fraOutMsg->setTitle(tr("Outgoing Message - %1").arg(st.gsMsgFile));
    rtfMsgOut->setFocus();
}

void EditorCommands::cmdColor_Click()
{
    frmCorvidelSelColor dialog(st, *rtfMsgOut, m_window);
    dialog.exec();
}

// Unlike cmdNew_Click, the text is no longer marked new, and gsMsgCmd is cleared as well.
void EditorCommands::cmdClear_Click()
{
    fraOutMsg->setTitle(tr("Outgoing Message"));

    st.gbMsgUnsent = false;
    emptyOutgoing();
    st.gsMsgFile.clear();
    st.gsMsgCmd.clear();
    rtfMsgOut->setFocus();
}

void EditorCommands::cmdPrint_Click()
{
    // Neither editor focused yet means nothing is printed and no box is shown.
    QTextEdit *editor = nullptr;
    if (st.gsRtfFocus == QLatin1String("out"))
        editor = rtfMsgOut;
    else if (st.gsRtfFocus == QLatin1String("in"))
        editor = rtfMsgIn;
    if (!editor)
        return;
    const bool outgoing = editor == rtfMsgOut;
    // Any character, even a space, makes the document printable, unlike the save check above.
    if (editor->document()->isEmpty()) {
        st.gtMsgBox = {QStringLiteral("popup"),
                       msgicon::Information,
                       outgoing ? tr("There is no outgoing message to print...")
                                : tr("There is no incoming message to print..."),
                       tr("&OK"),
                       QString(),
                       QString(),
                       0};
        st.msgBox->ownBox(st.gtMsgBox);
        editor->setFocus();
        return;
    }
    st.gtMsgBox = {QStringLiteral("popup"),
                   msgicon::Question,
                   outgoing ? tr("Print outgoing message?") : tr("Print incoming message?"),
                   tr("&No"),
                   tr("&Yes"),
                   QString(),
                   0};
    // Only "&Yes" prints: a box closed without an answer must not start a print job.
    if (st.msgBox->ownBox(st.gtMsgBox) == 2) {
        const std::unique_ptr<QTextDocument> doc = printableDocument(*editor);
        QString why;
        // Null when printing cannot be used; `why` then holds the reason shown in the report.
        const printing::Api *print = printing::api(&why);
        if (!print) {
            reportError(
                *st.msgBox, QStringLiteral("frmCorvidel cmdPrint Click"),
                {errnum::PrinterError, QStringLiteral("Printer error: printing is not available: ") + why});
            editor->setFocus();
            return;
        }
        // m_printer, when set, is used as given. Otherwise one default printer is made on the
        // first print and reused, so the settings chosen in the dialog stay for the next print.
        QPrinter *printer = m_printer;
        if (!printer) {
            if (!m_defaultPrinter)
                m_defaultPrinter.reset(print->newPrinter());
            printer = m_defaultPrinter.get();
        }
        if (!choosePrinter(*printer)) {
            editor->setFocus();
            return;
        }
        const Fault fault = print->printDocument(*doc, *printer);
        if (fault) {
            // Only the default printer is dropped after a failed print, so the next print makes a
            // fresh one.
            if (printer == m_defaultPrinter.get())
                m_defaultPrinter.reset();
            reportError(*st.msgBox, QStringLiteral("frmCorvidel cmdPrint Click"), fault);
        }
    }
    editor->setFocus();
}

bool EditorCommands::choosePrinter(QPrinter &printer)
{
    // m_printDialog, when set, replaces the system dialog. False from any chooser cancels the
    // print.
    if (m_printDialog)
        return m_printDialog(printer, m_window);
    // A box nobody answers (offscreen, --no-dialogs): the printer as it is set up.
    if (!dynamic_cast<QtMessageBox *>(st.msgBox))
        return true;
    return printing::api(nullptr)->choosePrinter(printer, m_window);
}

void EditorCommands::cmdCut_Click()
{
    QTextCursor c = rtfMsgOut->textCursor();
    // Only plain text reaches the clipboard, so formatting is lost on cut, copy and paste.
    QGuiApplication::clipboard()->setText(c.selection().toPlainText());
    c.removeSelectedText();
    rtfMsgOut->setTextCursor(c);
    rtfMsgOut->setFocus();
}

void EditorCommands::cmdCopy_Click()
{
    QGuiApplication::clipboard()->setText(rtfMsgOut->textCursor().selection().toPlainText());
    rtfMsgOut->setFocus();
}

void EditorCommands::cmdPaste_Click()
{
    QTextCursor c = rtfMsgOut->textCursor();
    // Plain text takes the format of the place it goes to.
    c.insertText(QGuiApplication::clipboard()->text());
    rtfMsgOut->setTextCursor(c);
    rtfMsgOut->setFocus();
}

void EditorCommands::cmdDelete_Click()
{
    QTextCursor c = rtfMsgOut->textCursor();
    c.removeSelectedText();
    rtfMsgOut->setTextCursor(c);
    rtfMsgOut->setFocus();
}

void EditorCommands::mnuSelectAll_Click()
{
    rtfMsgOut->selectAll();
    rtfMsgOut->setFocus();
}

void EditorCommands::toggleStyle(Style style)
{
    const SelectionState s = selectionState(*rtfMsgOut);
    const Agreement<bool> &state = style == Bold        ? s.bold
                                   : style == Italic    ? s.italic
                                   : style == Underline ? s.underline
                                                        : s.bullet;
    // When the selection is mixed, no format is applied. The clicked control has already flipped
    // itself, and the unflipped one's state is copied back onto both, which undoes the click.
    const Toggle &t = m_styles[style];
    if (state.mixed) {
        // A click flips its own button or item only; the other one still shows the state.
        setToggle(t, sender() == t.item ? t.button->isChecked() : t.item->isChecked());
        rtfMsgOut->setFocus();
        return;
    }
    // Traced: an all-bold selection has value true, so on is false and the bold is removed.
    const bool on = !state.value;
    if (style == Bullet) {
        QTextCursor c = rtfMsgOut->textCursor();
        // Bullets change the paragraphs through richtext::setBulleted. The other styles merge a
        // character format that covers the selection, or the typing at the caret when nothing is
        // selected.
        richtext::setBulleted(c, on);
    } else {
        QTextCharFormat f;
        if (style == Bold)
            f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (style == Italic)
            f.setFontItalic(on);
        else
            f.setFontUnderline(on);
        rtfMsgOut->mergeCurrentCharFormat(f);
    }
    setToggle(t, on);
    rtfMsgOut->setFocus();
}

void EditorCommands::cmdBold_Click()
{
    toggleStyle(Bold);
}

void EditorCommands::cmdItalic_Click()
{
    toggleStyle(Italic);
}

void EditorCommands::cmdUnderline_Click()
{
    toggleStyle(Underline);
}

void EditorCommands::cmdBullet_Click()
{
    toggleStyle(Bullet);
}

void EditorCommands::setAlignment(Qt::Alignment alignment)
{
    rtfMsgOut->setAlignment(alignment);
    const Qt::Alignment order[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i)
        setToggle(m_alignments[i], order[i] == alignment);
    rtfMsgOut->setFocus();
}

void EditorCommands::cmdLeft_Click()
{
    setAlignment(Qt::AlignLeft);
}

void EditorCommands::cmdCenter_Click()
{
    setAlignment(Qt::AlignHCenter);
}

void EditorCommands::cmdRight_Click()
{
    setAlignment(Qt::AlignRight);
}

void EditorCommands::setSelectionFontSize(long size)
{
    // Zero or less, as leadingNumber gives for text without a leading number, leaves the size
    // unchanged.
    if (size > 0)
        rtfMsgOut->setFontPointSize(qreal(size));
}

void EditorCommands::comFontSize_Click()
{
    setSelectionFontSize(leadingNumber(comFontSize->currentText()));
    SetFontMenu();
    rtfMsgOut->setFocus();
}

void EditorCommands::mnuEditFont_Click(const QString &size)
{
    // The box text is set first, then read back, so the menu and the text get the same size.
    comFontSize->setCurrentText(size);
    SetFontMenu();
    setSelectionFontSize(leadingNumber(comFontSize->currentText()));
    rtfMsgOut->setFocus();
}

void EditorCommands::rtfMsgOut_SelChange()
{
    const SelectionState s = selectionState(*rtfMsgOut);
    const Agreement<bool> *states[StyleCount] = {&s.bold, &s.italic, &s.underline, &s.bullet};
    for (int i = 0; i < StyleCount; ++i) {
        // A mixed style leaves its toggle as it was, not forced off.
        if (!states[i]->mixed)
            setToggle(m_styles[i], states[i]->value);
    }
    if (!s.size.mixed) {
        comFontSize->setCurrentText(QString::number(s.size.value));
        SetFontMenu();
    }
}

void EditorCommands::rtfMsgOut_Change()
{
    // underlineSpans changes the document, which emits textChanged again. The guard makes that
    // nested call return at once.
    if (m_inChange)
        return;
    const QScopedValueRollback guard(m_inChange, true);
    QString text = rtfMsgOut->document()->toPlainText();
    // Format changes (a toggle, the user defaults, the underlining itself) are no text change.
    if (text == m_lastText)
        return;
    m_lastText = std::move(text);
    // Only a non-empty text has spans to underline.
    if (!m_lastText.isEmpty())
        underlineSpans(*rtfMsgOut->document(), m_lastText);
    markChanged();
}

void EditorCommands::markChanged()
{
    // No marking during the first activation or while a file loads.
    if (st.gbFirstActivate || gbMsgLoading)
        return;
    // Only a non-empty text that came from no file and is not already marked becomes a new
    // message. Editing an opened file leaves its title alone.
    if (!m_lastText.isEmpty() && st.gsMsgFile.isEmpty() && !st.gbMsgUnsent) {
        st.gbMsgUnsent = true;
        fraOutMsg->setTitle(tr("Outgoing Message - New"));
    }
}

} // namespace corvidel
