#pragma once

#include "ScheduleList.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTextEdit;
class QTreeWidget;

namespace corvidel {

struct Station;
class Endpoint;
class NextDeliveries;
struct SchEntry;
struct SchRec;
struct SchRecipient;
class RecipientPicker;
class ScheduleMessageFiles;
class ScheduleTimeBoxes;

// "Schedule Message Delivery": lists the schedule file, shows one schedule for editing, and
// adds, updates and deletes schedules. It asks the scheduler service whether it runs when it
// opens, and tells it to read the file again when it closes after a change; the main window
// sets the status label when the answer comes. The rules (completeness, the records an entry
// makes) live with the schedule file; this window only gathers and shows.
class frmCorvidelSchedule : public QDialog
{
    Q_OBJECT

public:
    frmCorvidelSchedule(Station &st, Endpoint &endpoint, QWidget *parent = nullptr);
    ~frmCorvidelSchedule() override;

    QTreeWidget *lvSchedule = nullptr;
    std::array<QRadioButton *, 3> optSchTyp{};
    std::array<QCheckBox *, 7> chkDay{};
    QLineEdit *txtDate = nullptr;
    QPushButton *cmdCalendar = nullptr;
    QLineEdit *txtHour = nullptr;
    QLineEdit *txtMin = nullptr;
    QLineEdit *txtAmPm = nullptr;
    QScrollBar *vsSetTime = nullptr;
    QListWidget *filMsgFile = nullptr;
    RecipientPicker *picker = nullptr;
    QPushButton *cmdSchAdd = nullptr;
    QPushButton *cmdSchUpdate = nullptr;
    QPushButton *cmdSchDelete = nullptr;
    QPushButton *cmdSchCancel = nullptr;
    QPushButton *cmdSchClose = nullptr;
    QLabel *lblSchMsg = nullptr;
    QLabel *lblDate = nullptr;
    QLabel *lblTime = nullptr;
    // The file list leaves instant message files out unless this is checked.
    QCheckBox *chkInstant = nullptr;
    QTextEdit *txtPreview = nullptr;
    // Says when the chosen file is an instant message file; cmdSaveCopy saves it under a name
    // of its own and schedules that.
    QLabel *lblFileNote = nullptr;
    QPushButton *cmdSaveCopy = nullptr;
    QPushButton *cmdNextDeliveries = nullptr;

    // The schedule list's mark on a record whose file is missing or cannot be delivered: the
    // reason, on the Message File cell.
    static constexpr int ProblemRole = ScheduleList::ProblemRole;

    // The scheduler answered.
    void setSchedulerActive();

    void optSchTyp_Click(int Index);
    void chkDay_Click(int Index);
    void cmdCalendar_Click();
    void lvSchedule_Click();
    void cmdSchAdd_Click();
    void cmdSchUpdate_Click();
    void cmdSchDelete_Click();
    void cmdSchCancel_Click();
    void ValidateFields();
    void cmdSaveCopy_Click();
    // The deliveries of the next seven days, as the service computes them; the list is
    // returned, its window shown beside the editor.
    QTreeWidget *cmdNextDeliveries_Click();

    void done(int r) override;
    // Escape, the window's close and Close: asks first while an entry waits for Add or Update.
    void reject() override;
    // An entry typed or changed in the form and not yet added or updated.
    bool hasUnsavedEdits() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void NotifyScheduler();
    void CheckDay(const QString &dayName);
    void ClearDays();
    void EnableDays(bool on);
    void ClearFields();
    void SchRecLst();
    void SchRecDsp();
    // The day, time and recipients of the entry, for the confirmation.
    QString entrySummary(const QStringList &recipients) const;
    // Tells the scheduler at once when one of `records` falls due in the running minute.
    void notifyIfDueNow(const QList<SchRec> &records);
    // The entry as the form holds it, and the recipients chosen, in list order.
    SchEntry entryOfForm() const;
    QList<SchRecipient> chosenRecipients() const;
    bool confirm(const QString &text);
    // What the form holds, compared with what it held when cleared or when a record was shown.
    QStringList entryState() const;
    void keepEntryState();
    void vsSetTime_Change();
    bool twelveHour() const;
    QString schedulePath() const;
    static void setEnabledIfChanged(QWidget *w, bool on);

    Station &st;
    Endpoint &endpoint;
    QString m_mode;
    QString m_kind;
    QString m_savedDate;
    QString m_dayName;
    int m_dayIndex = -1;
    QString m_msgFile;
    int m_recNo = 0;
    bool m_changed = false;
    int m_selectedCount = 0;
    bool m_unloaded = false;
    bool m_filling = false;
    std::unique_ptr<NextDeliveries> m_next;
    QStringList m_keptEntry;
    std::unique_ptr<ScheduleList> m_list;
    std::unique_ptr<ScheduleMessageFiles> m_files;
    std::unique_ptr<ScheduleTimeBoxes> m_timeBoxes;
};

} // namespace corvidel
