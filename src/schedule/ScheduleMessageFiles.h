// The schedule editor's message file pane: the list of message files, the preview of the chosen
// one, the note on an instant message file and the copy saved under a name of its own.
#pragma once

#include <QCoreApplication>
#include <QString>

class QCheckBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QTextEdit;
class QWidget;

namespace corvidel {

struct Station;

class ScheduleMessageFiles
{
    Q_DECLARE_TR_FUNCTIONS(corvidel::ScheduleMessageFiles)

public:
    // Makes the pane's widgets on `form`.
    ScheduleMessageFiles(Station &st, QWidget &form);

    QListWidget *fileList() const { return filMsgFile; }
    QCheckBox *instantBox() const { return chkInstant; }
    QTextEdit *preview() const { return txtPreview; }
    QLabel *note() const { return lblFileNote; }
    QPushButton *saveCopyButton() const { return cmdSaveCopy; }
    // The pane in a column: the preview under the file list, as wide as it (beside it there is
    // no room left for a readable preview on a small screen).
    QLayout *makeColumn();

    // Lists the message folder again, `chosen` selected.
    void list(const QString &chosen);
    // The preview and the instant-file note for `file`; empty when none is chosen.
    void show(const QString &file);
    // Selects `file` as a record names it, listing instant message files when it is one.
    void choose(const QString &file);
    // Saves `from` under a name the person chooses; that name, or empty when none was saved.
    QString saveCopy(const QString &from);

private:
    Station &st;
    QWidget &form;
    QListWidget *filMsgFile;
    QCheckBox *chkInstant;
    QTextEdit *txtPreview;
    QLabel *lblFileNote;
    QPushButton *cmdSaveCopy;
};

} // namespace corvidel
