#pragma once

#include "protocol/SentMessages.h"

#include <QDialog>
#include <QString>

class QTreeWidget;

namespace corvidel {

// "Sent messages": each message this user sent, one row per recipient, with who has read it
// and when. Read only; it follows the file as receipts come in.
class SentMessagesWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SentMessagesWindow(QString path = SentMessages::defaultPath(), QWidget *parent = nullptr);

    QTreeWidget *lvSent = nullptr;

    // Reads the sent messages again.
    void reload();

    // The "Read" cell of a recipient.
    static QString readText(const SentMessages::Reader &reader);

private:
    QString m_path;
};

} // namespace corvidel
