#pragma once

#include "frmCorvidelMsgBox.h"
#include "platform/MessageBox.h"

#include <QString>

#include <memory>

class QWidget;

namespace corvidel {

struct Station;

// The message box interface shown to a user: the standard box as a QMessageBox, the own box
// as frmCorvidelMsgBox, both modal. Every text also goes to standard error (lcCorvidel).
class QtMessageBox : public MessageBox
{
public:
    QtMessageBox() = default;

    // The station whose work area figures the own box refreshes when it centres on the
    // screen. The station is made after its box, hence a setter.
    void setStation(Station *st) { m_station = st; }

    // The window the own box is placed over for a placement key ("openfile", "popup",
    // "system", "schedule"); a window that goes away is forgotten.
    void setOwnerWindow(const QString &key, QWidget *w) { m_owners.insert(key, w); }
    QWidget *ownerWindow(const QString &key) const { return m_owners.value(key).data(); }

    int standardBox(const QString &text, const QString &caption, Icon icon) override;
    int ownBox(MsgBoxBlock &block) override;
    void detachedBox(const QString &text, const QString &caption, Icon icon) override;

private:
    MsgBoxOwners m_owners;
    Station *m_station = nullptr;
};

// The box for this run: one that only writes to standard error when nobody could answer
// (the offscreen platform) or when dialogs are turned off (--no-dialogs), else QtMessageBox.
std::unique_ptr<MessageBox> createMessageBox(bool noDialogs);

// Registers an owner window on `box` when it shows windows; other boxes have no placement.
void registerOwnerWindow(MessageBox &box, const QString &key, QWidget *w);

} // namespace corvidel
