#pragma once

#include "MessageBox.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>

namespace corvidel {

// For tests: records every box exactly as asked (carriage returns included) and answers
// from a script; with the script empty it takes the first button, as a headless run does.
class ScriptedMessageBox : public MessageBox
{
public:
    struct Shown
    {
        bool own = false; // the program's own box, else the standard box
        QString text;
        QString caption; // standard box only
        Icon icon = Icon::None;
        int ownIcon = 0;    // own box only
        QString owner;      // own box only
        QString buttons[3]; // own box only
        int answer = 0;
    };

    // The next answers, in order: a button number for the own box (0 = closed without one),
    // an Answer for the standard box.
    void answerNext(int answer) { m_script.push_back(answer); }

    int standardBox(const QString &text, const QString &caption, Icon icon) override;
    int ownBox(MsgBoxBlock &block) override;

    // Called with each box once it is recorded, before the box returns: as long as it runs, the
    // box counts as open (a real box runs a nested event loop meanwhile).
    void whileShown(std::function<void(const Shown &)> callback) { m_whileShown = std::move(callback); }

    const QList<Shown> &shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    int record(const Shown &shown);

    std::deque<int> m_script;
    QList<Shown> m_shown;
    std::function<void(const Shown &)> m_whileShown;
};

} // namespace corvidel
