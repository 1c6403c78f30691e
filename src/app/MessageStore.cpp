#include "MessageStore.h"

#include "platform/ErrorReport.h"
#include "platform/SafeFile.h"
#include "platform/ShownTime.h"
#include "protocol/Datagram.h"
#include "protocol/MessageFileName.h"
#include "protocol/ReceivedList.h"
#include "richtext/Rtf.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

namespace corvidel {

namespace {

// 0xC00000 as a Windows COLORREF (0x00BBGGRR): a dark blue.
const QColor kLinkColour(0x00, 0x00, 0xC0);

// The rich-text box's error for a file that is not RTF.
constexpr int kInvalidFileFormat = 321;

// A group box title takes "&" as a mnemonic; names from the network are shown as they are.
QString plainTitle(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

MessageStore::MessageStore(Station &st, const MessageStoreControls &controls, QObject *parent)
    : QObject(parent), st(st), c(controls)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(LoadRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &MessageStore::attemptLoad);
    connect(c.cmdMsgFwd, &QPushButton::clicked, this, &MessageStore::cmdMsgFwd_Click);
    connect(c.cmdMsgBwd, &QPushButton::clicked, this, &MessageStore::cmdMsgBwd_Click);
    connect(c.cmdMsgDelete, &QPushButton::clicked, this, &MessageStore::cmdMsgDelete_Click);
    m_inViewport = c.rtfMsgIn->viewport();
    m_inViewport->installEventFilter(this);
    c.lblMsgCnt->setTextFormat(Qt::PlainText);

    // Where the user reads the message, not only in the list: anyone on the network could have
    // sent it.
    m_unverified = new QWidget(c.fraIncMsg);
    m_unverified->setObjectName(QStringLiteral("fraUnverified"));
    auto *row = new QHBoxLayout(m_unverified);
    row->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(m_unverified);
    icon->setObjectName(QStringLiteral("imgUnverified"));
    icon->setAccessibleName(tr("Warning: unverified sender"));
    const int size = c.fraIncMsg->style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(c.fraIncMsg->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    auto *text =
        new QLabel(tr("The sender could not be verified: this message carries no valid signature of a "
                      "trusted administrator."),
                   m_unverified);
    text->setObjectName(QStringLiteral("lblUnverified"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    row->addWidget(icon);
    row->addWidget(text, 1);
    if (auto *frame = qobject_cast<QBoxLayout *>(c.fraIncMsg->layout()))
        frame->insertWidget(0, m_unverified);
    m_unverified->hide();
}

MessageStore::~MessageStore()
{
    m_retry.stop();
    endLoad();
}

QString MessageStore::expiredText()
{
    return QLatin1Char('\n') + tr("This message has expired or is unreachable...");
}

QString MessageStore::captionFor(const MessageEntry &entry, const QString &timeFormat)
{
    const QDateTime at = QDateTime::fromString(entry.stamp.left(12), QStringLiteral("yyyyMMddHHmm"));
    const shown::Hours hours =
        timeFormat == QLatin1String("12hr") ? shown::Hours::Twelve : shown::Hours::TwentyFour;
    const QString date = at.isValid() ? shown::date(at.date()) : entry.stamp.left(8);
    const QString time = at.isValid() ? shown::time(at.time(), hours) : entry.stamp.mid(8, 4);
    //: %1 is the sender, %2 the date, %3 the time.
    return tr("Incoming Message from %1, %2 @ %3").arg(entry.from, date, time);
}

QString MessageStore::unverifiedCaption(const QString &caption)
{
    //: %1 is the frame's caption: "Incoming Message from ...".
    return tr("%1 - sender not verified").arg(caption);
}

void MessageStore::showUnverified(bool unverified)
{
    m_unverified->setVisible(unverified);
}

void MessageStore::addEntry(const MessageEntry &entry)
{
    m_index.add(entry);
    auto *item = new QTreeWidgetItem(QStringList{entry.stamp, entry.file, entry.from, entry.to, entry.group});
    // A screen reader says the row as the frame's caption does, not as a bare stamp.
    item->setData(0, Qt::AccessibleTextRole, captionFor(entry, st.gsTimeFormat));
    c.lvMsg->addTopLevelItem(item);
    m_items.append(item);
    selectEntry(int(m_index.count()));
}

void MessageStore::listNewMessage(const receive::NewMessage &message)
{
    addEntry(message.entry);
    if (message.unverified)
        markUnverified(m_items.last());
    keepList();
    if (message.showNow) {
        LoadMsgFile();
        ShowMsgCount();
    }
}

void MessageStore::restoreKept()
{
    const QList<received::Kept> kept = received::load(received::defaultPath(), st.gsMsgPath);
    for (const received::Kept &k : kept) {
        addEntry(k.entry);
        if (k.unverified)
            markUnverified(m_items.last());
    }
    // Shown again as they were, newest on display, and announced no more.
    if (!kept.isEmpty())
        LoadMsgFile();
    ShowMsgCount();
}

void MessageStore::keepList()
{
    QList<received::Kept> kept;
    kept.reserve(m_index.count());
    for (qsizetype i = 0; i < m_index.count(); ++i)
        kept.append({m_index.at(i), m_items.at(i)->data(2, UnverifiedRole).toBool()});
    if (const Fault f = received::save(received::defaultPath(), st.gsMsgPath, kept))
        qWarning("Corvidel: the list of received messages was not kept: %s", qPrintable(f.description));
}

void MessageStore::markUnverified(QTreeWidgetItem *item)
{
    // Listed all the same: the mark tells the user that anyone could have sent it.
    {
        item->setIcon(2, c.lvMsg->style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setToolTip(2, tr("Unverified sender: this message carries no valid signature of a "
                               "trusted administrator"));
        item->setData(2, UnverifiedRole, true);
        // The mark is a picture: a screen reader says it in words.
        item->setData(2, Qt::AccessibleTextRole, tr("%1, unverified sender").arg(item->text(2)));
        item->setData(2, Qt::AccessibleDescriptionRole, item->toolTip(2));
    }
}

int MessageStore::purge(const QString &file)
{
    int removed = 0;
    int position = 1;
    while (position <= m_index.count()) {
        if (m_index.at(position - 1).file != file) {
            ++position;
            continue;
        }
        removeEntry(position);
        ++removed;
        // The count keeps naming the entry on display, or the one that took its place.
        if (position < st.giMsgIdx)
            --st.giMsgIdx;
        st.giMsgIdx = qMin(st.giMsgIdx, int(m_index.count()));
        ShowMsgCount();
    }
    return removed;
}

void MessageStore::selectEntry(int position)
{
    if (position < 1 || position > m_items.size())
        return;
    c.lvMsg->setCurrentItem(m_items.at(position - 1), 0,
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MessageStore::removeEntry(int position)
{
    m_index.removeAt(position - 1);
    delete m_items.takeAt(position - 1);
    keepList();
}

void MessageStore::LoadMsgFile()
{
    m_retry.stop();
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->isSelected()) {
            st.giMsgIdx = i + 1;
            break;
        }
    }
    if (st.giMsgIdx < 1 || st.giMsgIdx > m_index.count()) {
        endLoad();
        return;
    }
    if (!m_hourglass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_hourglass = true;
    }
    const MessageEntry &entry = m_index.at(st.giMsgIdx - 1);
    st.gsMsgFrom = entry.from;
    st.gsMsgTo = entry.to;
    const bool unverified = m_items.at(st.giMsgIdx - 1)->data(2, UnverifiedRole).toBool();
    const QString caption = captionFor(entry, st.gsTimeFormat);
    c.fraIncMsg->setTitle(plainTitle(unverified ? unverifiedCaption(caption) : caption));
    showUnverified(unverified);
    // A screen reader names the text by whom it is from; a change while it has the focus is read.
    c.rtfMsgIn->setAccessibleName(c.fraIncMsg->title());

    const QString file = datagram::trimBlanks(entry.file);
    // Only names inside the Messages folder are ever opened; anything else never loads.
    m_loadFile = datagram::isPlainMessageFileName(file) ? file : QString();
    m_attempt = 0;
    attemptLoad();
}

void MessageStore::attemptLoad()
{
    ++m_attempt;
    // The name comes from the network: a FIFO, a device or a link out of the folder in its
    // place fails the attempt instead of freezing the station or showing another file.
    Fault fault{errnum::BadFileNameOrNumber, QStringLiteral("Bad file name or number")};
    QByteArray data;
    if (!m_loadFile.isEmpty()) {
        // The datagram's name is lower case; the share may keep the file's capitals.
        QString onDisk = msgfile::findCaseBlind(st.gsMsgPath, m_loadFile);
        if (onDisk.isEmpty())
            onDisk = m_loadFile;
        else if (onDisk != m_loadFile)
            qCInfo(lcCorvidel).noquote() << "message file" << m_loadFile << "found as" << onDisk;
        // Too large for a message: named with a note, not laid out, so the station goes on
        // receiving. (A file that grows past the bound after this look fails the read below.)
        if (const QFileInfo info(QDir(st.gsMsgPath).filePath(onDisk));
            info.isFile() && info.size() > richtext::MaxMessageBytes) {
            qCWarning(lcCorvidel).noquote()
                << "message file" << onDisk << "not shown: it holds" << info.size() << "bytes";
            endLoad();
            c.rtfMsgIn->setPlainText(richtext::tooLargeText(onDisk, info.size()));
            ShowMsgCount();
            Q_EMIT loadFinished(false);
            return;
        }
        fault = safefile::readRegularFileIn(st.gsMsgPath, onDisk, richtext::MaxMessageBytes, data);
    }
    if (!fault && !richtext::readRtf(*c.rtfMsgIn->document(), data))
        fault = {kInvalidFileFormat, QStringLiteral("Invalid file format")};
    if (!fault) {
        qCDebug(lcCorvidel).noquote() << "message file" << m_loadFile << "shown";
        MarkLinks();
        endLoad();
        Q_EMIT loadFinished(true);
        return;
    }
    if (m_attempt < LoadAttempts) {
        m_retry.start();
        return;
    }
    qCWarning(lcCorvidel).noquote() << "message file" << m_loadFile << "not shown:" << fault.description;
    endLoad();
    c.rtfMsgIn->setPlainText(expiredText());
    ShowMsgCount();
    Q_EMIT loadFinished(false);
}

void MessageStore::endLoad()
{
    if (m_hourglass) {
        QApplication::restoreOverrideCursor();
        m_hourglass = false;
    }
}

void MessageStore::ShowMsgCount()
{
    st.giMsgCnt = int(m_index.count());
    if (st.giMsgCnt > 0) {
        c.lblMsgCnt->setText(tr(" Message %1 of %2").arg(st.giMsgIdx).arg(st.giMsgCnt));
        c.cmdMsgDelete->setEnabled(true);
        if (st.giMsgCnt < 2) {
            c.cmdMsgBwd->setEnabled(false);
            c.cmdMsgFwd->setEnabled(false);
        } else {
            c.cmdMsgBwd->setEnabled(st.giMsgIdx != 1);
            c.cmdMsgFwd->setEnabled(st.giMsgIdx != st.giMsgCnt);
        }
    } else {
        c.lblMsgCnt->clear();
        c.cmdMsgBwd->setEnabled(false);
        c.cmdMsgFwd->setEnabled(false);
        c.cmdMsgDelete->setEnabled(false);
    }
}

void MessageStore::cmdMsgFwd_Click()
{
    if (m_index.isEmpty())
        return;
    st.giMsgIdx = qMin(st.giMsgIdx + 1, int(m_index.count()));
    selectEntry(st.giMsgIdx);
    LoadMsgFile();
    ShowMsgCount();
}

void MessageStore::cmdMsgBwd_Click()
{
    if (m_index.isEmpty())
        return;
    st.giMsgIdx = qMax(st.giMsgIdx - 1, 1);
    selectEntry(st.giMsgIdx);
    LoadMsgFile();
    ShowMsgCount();
}

void MessageStore::cmdMsgDelete_Click()
{
    Q_EMIT stopFlashing();
    // A message still being tried must not land in the emptied editor.
    m_retry.stop();
    endLoad();
    c.fraIncMsg->setTitle(tr("Incoming Message"));
    showUnverified(false);
    c.rtfMsgIn->clear();

    if (!m_index.isEmpty()) {
        if (st.giMsgIdx < 1 || st.giMsgIdx > m_index.count()) {
            reportError(*st.msgBox, QStringLiteral("frmCorvidel cmdMsgDelete Click"),
                        {errnum::SubscriptOutOfRange, QStringLiteral("Subscript out of range")});
            return;
        }
        // The buttons as they were before the removal decide where to go next.
        const bool backward = c.cmdMsgBwd->isEnabled();
        const bool forward = c.cmdMsgFwd->isEnabled();
        removeEntry(st.giMsgIdx);
        const qsizetype left = m_index.count();
        if (left == 0) {
            ShowMsgCount();
        } else if (left == 1) {
            selectEntry(1);
            LoadMsgFile();
            ShowMsgCount();
        } else if (backward && forward) {
            cmdMsgFwd_Click();
        } else if (backward) {
            cmdMsgBwd_Click();
        } else if (forward) {
            cmdMsgFwd_Click();
        }
    }

    if (m_index.isEmpty()) {
        c.fraOutMsg->setTitle(tr("Outgoing Message"));

        Q_EMIT indexEmptied();
    }
}

void MessageStore::MarkLinks()
{
    QTextDocument *doc = c.rtfMsgIn->document();
    const QString text = doc->toRawText();
    QTextCharFormat link;
    link.setFontUnderline(true);
    link.setForeground(kLinkColour);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // Every "<" that has a ">" after it marks the text up to that ">"; a later "<" before
    // the same ">" lies inside the first one's span. So one pass marks from the first "<"
    // after each ">" to the next ">".
    qsizetype open = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('<')) {
            if (open < 0)
                open = i;
        } else if (ch == QLatin1Char('>') && open >= 0) {
            if (i > open + 1) {
                cursor.setPosition(int(open + 1));
                cursor.setPosition(int(i), QTextCursor::KeepAnchor);
                cursor.mergeCharFormat(link);
            }
            open = -1;
        }
    }
    cursor.endEditBlock();
}

bool MessageStore::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport is compared as kept: the editor may already be half destroyed here.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_inViewport) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A link found takes the place of the editor's own word selection.
        if (openLinkAt(c.rtfMsgIn->cursorForPosition(mouse->position().toPoint()).position()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool MessageStore::openLinkAt(int caret)
{
    const QString text = c.rtfMsgIn->document()->toRawText();
    const qsizetype open = caret > 0 ? text.lastIndexOf(QLatin1Char('<'), caret - 1) : -1;
    if (open < 0)
        return false;
    const qsizetype close = text.indexOf(QLatin1Char('>'), caret);
    if (close < 0)
        return false;
    QTextCursor cursor(c.rtfMsgIn->document());
    cursor.setPosition(int(open + 1));
    cursor.setPosition(int(close), QTextCursor::KeepAnchor);
    c.rtfMsgIn->setTextCursor(cursor);
    const QString span = cursor.selectedText();
    // "<>" names nothing to open.
    if (!span.isEmpty())
        Q_EMIT openLink(span);
    return true;
}

} // namespace corvidel
