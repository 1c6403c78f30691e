/*
 * Shows the program's message boxes with Qt widgets, and picks at start-up between them and a box
 * that only writes to the console. Each box first logs its caption and text to lcCorvidel, then
 * shows the same text as plain text. standardBox and ownBox run a local event loop until the user
 * answers; detachedBox returns at once. ownBox places its form over the window registered for the
 * block's owner key, and registerOwnerWindow stores such windows only on a QtMessageBox.
 */
#include "QtMessageBox.h"

#include "platform/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace corvidel {

namespace {

// Icon values without a Qt counterpart, None among them, fall out of the switch to NoIcon.
QMessageBox::Icon qtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Exclamation:
        return QMessageBox::Warning;
    case MessageBox::Icon::Critical:
        return QMessageBox::Critical;
    case MessageBox::Icon::Question:
        return QMessageBox::Question;
    case MessageBox::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int QtMessageBox::standardBox(const QString &text, const QString &caption, Icon icon)
{
    // The text that withLineBreaks returns is both logged and shown, so the log line and the box
    // carry the same text.
    const QString shown = withLineBreaks(text);
    qCInfo(lcCorvidel).noquote() << caption + QStringLiteral(": ") + shown;

    // Held through a QPointer: the parent may be destroyed while the box waits.
    QPointer<QMessageBox> box =
        new QMessageBox(qtIcon(icon), caption, shown, QMessageBox::Ok, QApplication::activeWindow());
    // Plain text, so that markup in a message is shown as typed rather than rendered.
    box->setTextFormat(Qt::PlainText);
    box->exec();
    // If the parent took the box with it during exec, the pointer is null here, and deleting null
    // does nothing.
    delete box.data();
    return Ok;
}

void QtMessageBox::detachedBox(const QString &text, const QString &caption, Icon icon)
{
    const QString shown = withLineBreaks(text);
    qCInfo(lcCorvidel).noquote() << caption + QStringLiteral(": ") + shown;
    // Modal to the user, on top of the work, but shown without a local event loop: the
    // caller returns at once and the station goes on receiving.
    auto *box = new QMessageBox(qtIcon(icon), caption, shown, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    // With no parent and no caller waiting on it, the box deletes itself when the user closes it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();
    box->raise();
    box->activateWindow();
}

int QtMessageBox::ownBox(MsgBoxBlock &block)
{
    qCInfo(lcCorvidel).noquote() << QStringLiteral("Corvidel: ") + withLineBreaks(block.sMsg);

    // An unknown key, or a window that is already gone, gives null, so the box falls back to the
    // active window.
    QWidget *parent = m_owners.value(block.sOwner).data();
    if (!parent)
        parent = QApplication::activeWindow();
    QPointer<frmCorvidelMsgBox> box = new frmCorvidelMsgBox(block, m_owners, m_station, parent);
    box->exec();
    delete box.data();
    // The answer is read from the block handed to the form, not from exec's return value.
    return block.iResult;
}

std::unique_ptr<MessageBox> createMessageBox(bool noDialogs)
{
    if (noDialogs || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return std::make_unique<ConsoleMessageBox>();
    return std::make_unique<QtMessageBox>();
}

void registerOwnerWindow(MessageBox &box, const QString &key, QWidget *w)
{
    // Boxes of any other kind have no windows to place, so the key is dropped.
    if (auto *qtBox = dynamic_cast<QtMessageBox *>(&box))
        qtBox->setOwnerWindow(key, w);
}

} // namespace corvidel
