/*
 * Holds the block helpers and the two MessageBox implementations that need nobody at the screen.
 * Both answer an own box with its first captioned button and then clear the block as the real box
 * does on unload. ConsoleMessageBox writes each text to standard error. ScriptedMessageBox records
 * each box and takes answers, in order, from one script queue shared by both box kinds, falling
 * back to the default once the queue is empty.
 */
#include "MessageBox.h"
#include "ScriptedMessageBox.h"

#include <QLoggingCategory>

#include <cstdio>

namespace corvidel {

namespace {

// Carriage returns in texts stand for line breaks.
QByteArray forConsole(const QString &text)
{
    QString t = text;
    // "\r\n" is replaced first so it makes one line break, not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.toLocal8Bit();
}

} // namespace

void clearMsgBoxBlock(MsgBoxBlock &block)
{
    block.sOwner.clear();
    block.sMsg.clear();
    block.sBtn1.clear();
    block.sBtn2.clear();
    block.sBtn3.clear();
    block.iIcon = 0;
}

int firstMsgBoxButton(const MsgBoxBlock &block)
{
    // Example: only sBtn2 and sBtn3 captioned gives 2.
    if (!block.sBtn1.isEmpty())
        return 1;
    if (!block.sBtn2.isEmpty())
        return 2;
    if (!block.sBtn3.isEmpty())
        return 3;
    return 0;
}

int ConsoleMessageBox::standardBox(const QString &text, const QString &caption, Icon)
{
    std::fprintf(stderr, "%s: %s\n", forConsole(caption).constData(), forConsole(text).constData());
    std::fflush(stderr);
    // Reads no input: the answer is always OK.
    return Ok;
}

int ConsoleMessageBox::ownBox(MsgBoxBlock &block)
{
    std::fprintf(stderr, "Corvidel: %s\n", forConsole(block.sMsg).constData());
    std::fflush(stderr);
    // iResult is set before the clear, which leaves it alone.
    block.iResult = firstMsgBoxButton(block);
    clearMsgBoxBlock(block);
    return block.iResult;
}

int ScriptedMessageBox::record(const Shown &shown)
{
    m_shown.append(shown);
    // The callback runs after the box is recorded, letting a test act while the box would be up.
    if (m_whileShown)
        m_whileShown(shown);
    return shown.answer;
}

int ScriptedMessageBox::standardBox(const QString &text, const QString &caption, Icon icon)
{
    Shown s;
    s.text = text;
    s.caption = caption;
    s.icon = icon;
    s.answer = Ok;
    // Each box takes the front answer of the script.
    if (!m_script.empty()) {
        s.answer = m_script.front();
        m_script.pop_front();
    }
    return record(s);
}

int ScriptedMessageBox::ownBox(MsgBoxBlock &block)
{
    Shown s;
    s.own = true;
    s.text = block.sMsg;
    s.ownIcon = block.iIcon;
    s.owner = block.sOwner;
    s.buttons[0] = block.sBtn1;
    s.buttons[1] = block.sBtn2;
    s.buttons[2] = block.sBtn3;
    s.answer = firstMsgBoxButton(block);
    if (!m_script.empty()) {
        s.answer = m_script.front();
        m_script.pop_front();
    }
    block.iResult = record(s);
    clearMsgBoxBlock(block);
    return block.iResult;
}

} // namespace corvidel
