#pragma once

#include "PrintModule.h"
#include "settings/Station.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QPrinter;
class QTextEdit;
class QToolButton;
class QWidget;

namespace corvidel {

// The outgoing editor's word-processor commands: the toolbar, the Edit and Format menus, New,
// Clear, Open, Save, Print and Colour, the change marking and the underlining of <...> spans.
// It finds its controls in the main window by objectName and connects them itself, so the
// window only creates it.
class EditorCommands : public QObject
{
    Q_OBJECT

public:
    EditorCommands(Station &st, QWidget *window);
    ~EditorCommands() override;

    // Print uses this printer instead of the default one (tests print to a PDF file); not
    // owned. Null goes back to the default printer.
    void setPrinter(QPrinter *printer) { m_printer = printer; }
    // How Print asks for the printer once the question is answered "&Yes": true to print.
    // Left unset, it is the platform's print dialog where a user can answer it, and no
    // question at all where nobody could (offscreen, --no-dialogs). Tests give the answer.
    using PrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

    // Applies the profile's font and style defaults to the outgoing editor.
    void SetUsrDefaults();
    // Empties the outgoing editor as one undoable edit and puts the user's defaults in place.
    void emptyOutgoing();
    // Checks the size submenu item equal to the size box's text, and only that one.
    void SetFontMenu();

    // Puts a message file's RTF into the outgoing editor without marking the message changed,
    // caret at the end; false, with the editor as it was, when the bytes are not RTF.
    bool loadOutgoing(const QByteArray &rtf);

    void cmdNew_Click();
    void cmdClear_Click();
    // Open, Save and Colour show their dialogs modally.
    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdColor_Click();
    void cmdPrint_Click();
    void cmdCut_Click();
    void cmdCopy_Click();
    void cmdPaste_Click();
    void cmdDelete_Click();
    void mnuSelectAll_Click();
    void cmdBold_Click();
    void cmdItalic_Click();
    void cmdUnderline_Click();
    void cmdBullet_Click();
    void cmdLeft_Click();
    void cmdCenter_Click();
    void cmdRight_Click();
    void comFontSize_Click();
    void mnuEditFont_Click(const QString &size);

    // True while a file is being loaded into the outgoing editor.
    bool gbMsgLoading = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Style { Bold, Italic, Underline, Bullet, StyleCount };
    struct Toggle
    {
        QToolButton *button = nullptr;
        QAction *item = nullptr;
    };

    void connectControls(QWidget *window);
    // Print's dialog: false when the user cancelled it.
    bool choosePrinter(QPrinter &printer);
    static void setToggle(const Toggle &t, bool on);
    void toggleStyle(Style style);
    void setAlignment(Qt::Alignment alignment);
    void setSelectionFontSize(long size);
    void rtfMsgOut_SelChange();
    void rtfMsgOut_Change();
    // Opens the <...> span around `caret` in the browser; false when there is none.
    bool rtfMsgOut_DblClick(int caret);
    void markChanged();

    Station &st;
    QWidget *m_window;
    QTextEdit *rtfMsgOut;
    QTextEdit *rtfMsgIn;
    QGroupBox *fraOutMsg;
    QComboBox *comFontSize;
    QWidget *m_outViewport = nullptr; // kept: the editor may be half destroyed when it reports
    std::array<Toggle, StyleCount> m_styles;
    std::array<Toggle, 3> m_alignments; // left, center, right
    std::array<QAction *, 5> m_fontItems{};
    QPrinter *m_printer = nullptr;
    std::unique_ptr<QPrinter, printing::PrinterDeleter> m_defaultPrinter; // created on first print
    PrintDialog m_printDialog;
    QString m_lastText; // the outgoing text as of the last change
    bool m_inChange = false;
};

} // namespace corvidel
