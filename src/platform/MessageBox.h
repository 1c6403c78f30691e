#pragma once

#include "MsgBoxBlock.h"

#include <QString>

namespace corvidel {

// Everything that waits on the user goes through this one synchronous interface: the
// platform's standard box and the program's own three-button box. The Qt implementation
// lives with the widgets; ConsoleMessageBox and ScriptedMessageBox serve headless runs and
// tests. Texts may hold carriage returns; they are shown as line breaks.
class MessageBox
{
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    // The standard box's answers, numbered as the platform numbers them.
    enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    virtual ~MessageBox() = default;

    // A standard box with one OK button; returns the answer.
    virtual int standardBox(const QString &text, const QString &caption, Icon icon) = 0;

    // The program's own box over `block`: sets block.iResult (0 when no button was pressed),
    // then clears the block but for iResult, as the box does when it unloads; returns iResult.
    virtual int ownBox(MsgBoxBlock &block) = 0;

    // A standard box with one OK button that the caller does not wait for: the program goes on
    // (a station keeps receiving) while it stands, and several may stand at once. Boxes that
    // never wait show it as the standard box.
    virtual void detachedBox(const QString &text, const QString &caption, Icon icon)
    {
        standardBox(text, caption, icon);
    }
};

// Clears what the own box clears on unload.
void clearMsgBoxBlock(MsgBoxBlock &block);

// The number of the first button that has a caption, 0 when none has.
int firstMsgBoxButton(const MsgBoxBlock &block);

// Shows nothing: writes each text to standard error and takes the first button. Used on the
// offscreen platform and with --no-dialogs, where nobody could answer.
class ConsoleMessageBox : public MessageBox
{
public:
    int standardBox(const QString &text, const QString &caption, Icon icon) override;
    int ownBox(MsgBoxBlock &block) override;
};

} // namespace corvidel
