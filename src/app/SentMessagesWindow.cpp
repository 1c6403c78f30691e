#include "SentMessagesWindow.h"

#include "platform/ShownTime.h"
#include "widgets/WindowHelpers.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvidel {

namespace {

QString shortTime(const QDateTime &t)
{
    return shown::dateTime(t, shown::Hours::Locale, true);
}

} // namespace

SentMessagesWindow::SentMessagesWindow(QString path, QWidget *parent)
    : QDialog(parent), m_path(std::move(path))
{
    setObjectName(QStringLiteral("frmCorvidelSent"));
    setWindowTitle(tr("Sent messages"));
    auto *layout = new QVBoxLayout(this);
    lvSent = new QTreeWidget(this);
    lvSent->setObjectName(QStringLiteral("lvSent"));
    lvSent->setAccessibleName(tr("Sent messages"));
    lvSent->setAccessibleDescription(
        tr("Each message sent from here, one row per recipient, with when it was read"));
    lvSent->setRootIsDecorated(false);
    lvSent->setUniformRowHeights(true);
    lvSent->setColumnCount(4);
    lvSent->setHeaderLabels({tr("Message"), tr("Sent"), tr("Recipient"), tr("Read")});
    lvSent->header()->setStretchLastSection(true);
    lvSent->setMinimumSize(560, 240);
    layout->addWidget(lvSent);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *refresh = buttons->addButton(tr("&Refresh"), QDialogButtonBox::ActionRole);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    QPushButton *close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(refresh, &QPushButton::clicked, this, &SentMessagesWindow::reload);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    modGeneral::keepTitleWhole(this);
    reload();
}

QString SentMessagesWindow::readText(const SentMessages::Reader &reader)
{
    switch (reader.state) {
    case SentMessages::ReadState::Read:
        return tr("Read %1").arg(shortTime(reader.at));
    case SentMessages::ReadState::Unverified:
        return tr("Unverified receipt %1").arg(shortTime(reader.at));
    case SentMessages::ReadState::Unread:
        break;
    }
    return tr("Not read");
}

void SentMessagesWindow::reload()
{
    SentMessages sent(m_path);
    sent.load();
    lvSent->clear();
    for (const SentMessages::Message &m : sent.messages()) {
        for (const SentMessages::Reader &r : m.readers) {
            auto *item = new QTreeWidgetItem(QStringList{m.file, shortTime(m.sentAt), r.login, readText(r)});
            lvSent->addTopLevelItem(item);
        }
    }
    for (int c = 0; c < lvSent->columnCount() - 1; ++c)
        lvSent->resizeColumnToContents(c);
}

} // namespace corvidel
