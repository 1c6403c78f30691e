/*
 * A dialog that edits the schedule file, with the file's records listed above and below them an
 * entry of kind, weekdays, date, time, message file and recipients, plus buttons to add, update or
 * delete. Choosing one row loads its record into the entry and sets the mode to "dsp". An empty
 * mode means a new entry, and ValidateFields enables Add or Update to match. Each write goes
 * through the SchRec functions on schedulePath(), then changes the list rows in place and runs
 * Cancel's clearing. m_filling silences the list's selection handler while code changes rows, and
 * m_changed makes closing tell the scheduler.
 */
#include "frmCorvidelSchedule.h"

#include "NextDeliveries.h"
#include "ScheduleList.h"
#include "ScheduleMessageFiles.h"
#include "ScheduleSummary.h"
#include "ScheduleTimeBoxes.h"
#include "directory/SchFile.h"
#include "directory/ScheduleTimes.h"
#include "frmCorvidelCalendar.h"
#include "platform/ErrorReport.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "settings/Station.h"
#include "widgets/RecipientPicker.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvidel {

namespace {

// The weekday boxes' captions; the records keep the English names (schDayName).
[[maybe_unused]] const char *const kDayCaptions[] = {
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Sun"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Mon"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Tue"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Wed"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Thu"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Fri"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Sat")};

} // namespace

frmCorvidelSchedule::frmCorvidelSchedule(Station &station, Endpoint &ep, QWidget *parent)
    : QDialog(parent), st(station), endpoint(ep)
{
    setObjectName(QStringLiteral("frmCorvidelSchedule"));
    setWindowTitle(tr("Schedule Message Delivery"));

    // The helpers are made first and their widgets are copied into this form's members, so the
    // handlers and layout below reach them directly.
    m_list = std::make_unique<ScheduleList>(st, *this);
    lvSchedule = m_list->widget();

    auto *fraKind = new QGroupBox(this);
    auto *kindLayout = new QVBoxLayout(fraKind);
    const QString kinds[] = {tr("&Once"), tr("D&ays"), tr("Dail&y")};
    for (int i = 0; i < 3; ++i) {
        optSchTyp[i] = new QRadioButton(kinds[i], fraKind);
        optSchTyp[i]->setObjectName(QStringLiteral("optSchTyp_%1").arg(i));
        kindLayout->addWidget(optSchTyp[i]);
        // Only clicked is connected, and setChecked done in code emits no clicked, so only a
        // person's click reaches optSchTyp_Click this way.
        connect(optSchTyp[i], &QRadioButton::clicked, this, [this, i] { optSchTyp_Click(i); });
    }
    auto *days = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        chkDay[i] = new QCheckBox(tr(kDayCaptions[i]), this);
        chkDay[i]->setObjectName(QStringLiteral("chkDay_%1").arg(i));
        days->addWidget(chkDay[i]);
        connect(chkDay[i], &QCheckBox::clicked, this, [this, i] { chkDay_Click(i); });
    }
    txtDate = new QLineEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    cmdCalendar = new QPushButton(tr("Ca&lendar"), this);
    cmdCalendar->setObjectName(QStringLiteral("cmdCalendar"));
    m_timeBoxes = std::make_unique<ScheduleTimeBoxes>(st, *this);
    txtHour = m_timeBoxes->hourBox();
    txtMin = m_timeBoxes->minuteBox();
    txtAmPm = m_timeBoxes->amPmBox();
    vsSetTime = m_timeBoxes->spinButton();
    m_files = std::make_unique<ScheduleMessageFiles>(st, *this);
    filMsgFile = m_files->fileList();
    chkInstant = m_files->instantBox();
    txtPreview = m_files->preview();
    lblFileNote = m_files->note();
    cmdSaveCopy = m_files->saveCopyButton();
    cmdNextDeliveries = new QPushButton(tr("&Next Deliveries..."), this);
    cmdNextDeliveries->setObjectName(QStringLiteral("cmdNextDeliveries"));
    lblDate = new QLabel(tr("Da&te:"), this);
    lblDate->setBuddy(txtDate);
    lblTime = new QLabel(tr("T&ime:"), this);
    picker = new RecipientPicker(st, RecipientPicker::Variant::ScheduleEditor, this);
    cmdSchAdd = new QPushButton(tr("&Add"), this);
    cmdSchAdd->setObjectName(QStringLiteral("cmdSchAdd"));
    cmdSchUpdate = new QPushButton(tr("&Update"), this);
    cmdSchUpdate->setObjectName(QStringLiteral("cmdSchUpdate"));
    cmdSchDelete = new QPushButton(tr("&Delete"), this);
    cmdSchDelete->setObjectName(QStringLiteral("cmdSchDelete"));
    cmdSchCancel = new QPushButton(tr("&Cancel"), this);
    cmdSchCancel->setObjectName(QStringLiteral("cmdSchCancel"));
    // Cancel only clears the entry; this one closes the editor.
    cmdSchClose = new QPushButton(tr("Close"), this);
    cmdSchClose->setObjectName(QStringLiteral("cmdSchClose"));
    txtDate->setAccessibleName(tr("Date"));
    txtDate->setAccessibleDescription(tr("The day of a message sent once, as month/day/year"));
    lblSchMsg = new QLabel(tr("Scheduler is not active..."), this);
    lblSchMsg->setObjectName(QStringLiteral("lblSchMsg"));
    lblSchMsg->setTextFormat(Qt::PlainText);

    lblTime->setBuddy(txtHour);
    auto *when = new QGridLayout;
    when->addWidget(fraKind, 0, 0, 3, 1);
    when->addLayout(days, 0, 1, 1, 5);
    when->addWidget(lblDate, 1, 1);
    when->addWidget(txtDate, 1, 2);
    when->addWidget(cmdCalendar, 1, 3);
    when->addWidget(lblTime, 2, 1);
    when->addLayout(m_timeBoxes->makeRow(), 2, 2, 1, 2);
    auto *middle = new QHBoxLayout;
    middle->addLayout(when);
    middle->addLayout(m_files->makeColumn(), 1);
    middle->addWidget(picker);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblSchMsg, 1);
    buttons->addWidget(cmdNextDeliveries);
    for (QPushButton *b : {cmdSchAdd, cmdSchUpdate, cmdSchDelete, cmdSchCancel})
        buttons->addWidget(b);
    // A gap as wide as a button is tall sets Close apart from the entry buttons.
    buttons->addSpacing(cmdSchCancel->sizeHint().height());
    buttons->addWidget(cmdSchClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvSchedule);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    connect(cmdCalendar, &QPushButton::clicked, this, [this] { cmdCalendar_Click(); });
    connect(cmdSchAdd, &QPushButton::clicked, this, [this] { cmdSchAdd_Click(); });
    connect(cmdSchUpdate, &QPushButton::clicked, this, [this] { cmdSchUpdate_Click(); });
    connect(cmdSchDelete, &QPushButton::clicked, this, [this] { cmdSchDelete_Click(); });
    connect(cmdSchCancel, &QPushButton::clicked, this, [this] { cmdSchCancel_Click(); });
    connect(cmdSchClose, &QPushButton::clicked, this, [this] { reject(); });
    // Selections changed in code (refills, deletes, Cancel) set m_filling so they do not load a
    // record into the entry.
    connect(lvSchedule, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            lvSchedule_Click();
    });
    connect(txtDate, &QLineEdit::textChanged, this, [this] { ValidateFields(); });
    // On leaving the box the date is normalized and remembered, so switching the kind to Days or
    // Daily and back to Once brings it back.
    connect(txtDate, &QLineEdit::editingFinished, this, [this] {
        const QString text = schtime::normalizedDateText(txtDate->text());
        txtDate->setText(text);
        m_savedDate = text;
    });
    connect(txtHour, &QLineEdit::textChanged, this, [this] { ValidateFields(); });
    connect(txtMin, &QLineEdit::textChanged, this, [this] { ValidateFields(); });
    connect(vsSetTime, &QScrollBar::valueChanged, this, [this] { vsSetTime_Change(); });
    // An emptied selection is ignored, so m_msgFile keeps the last file chosen; ClearFields
    // empties it itself.
    connect(filMsgFile, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> sel = filMsgFile->selectedItems();
        if (sel.isEmpty())
            return;
        m_msgFile = sel.first()->text();
        m_files->show(m_msgFile);
        ValidateFields();
    });
    // Relisting keeps the current file selected when it is still listed.
    connect(chkInstant, &QCheckBox::toggled, this, [this] { m_files->list(m_msgFile); });
    connect(cmdSaveCopy, &QPushButton::clicked, this, [this] { cmdSaveCopy_Click(); });
    connect(cmdNextDeliveries, &QPushButton::clicked, this, [this] { cmdNextDeliveries_Click(); });
    connect(picker, &RecipientPicker::recipientClicked, this, [this] { ValidateFields(); });

    Form_Load();
}

frmCorvidelSchedule::~frmCorvidelSchedule()
{
    Form_Unload();
}

bool frmCorvidelSchedule::twelveHour() const
{
    return schtime::twelveHourClock(st.gsTimeFormat);
}

QString frmCorvidelSchedule::schedulePath() const
{
    return schFilePath(st.gsDataPath);
}

void frmCorvidelSchedule::setEnabledIfChanged(QWidget *w, bool on)
{
    if (w->isEnabled() != on)
        w->setEnabled(on);
}

void frmCorvidelSchedule::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Sorted by the date column, ascending.
    lvSchedule->setSortingEnabled(true);
    // Column 1, the date, is the sort key from the start, so rows added later fall into date
    // order.
    lvSchedule->sortByColumn(1, Qt::AscendingOrder);
    const bool twelve = twelveHour();
    if (!twelve)
        txtAmPm->clear();
    txtAmPm->setEnabled(twelve);
    picker->chooseList(0);
    m_files->list(m_msgFile);
    // The file list, the record list and the entry are filled in that order, and ClearFields then
    // takes the emptied entry as the unchanged state. The buttons start disabled whatever
    // ValidateFields set while clearing.
    SchRecLst();
    ClearFields();
    cmdSchAdd->setEnabled(false);
    cmdSchUpdate->setEnabled(false);
    cmdSchDelete->setEnabled(false);
    cmdCalendar->setEnabled(false);
    m_changed = false;
    adjustSize();
    if (parentWidget())
        modGeneral::CenterForm(this, QStringLiteral("Form"), parentWidget(), &st);
    // A query goes to the scheduler each time the editor opens, whether or not anything changes.
    NotifyScheduler();
    QApplication::restoreOverrideCursor();
}

void frmCorvidelSchedule::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The classic widths, but never narrower than a column's heading in the font and language
    // the window is shown in.
    for (int i = 0; i < lvSchedule->columnCount(); ++i)
        lvSchedule->setColumnWidth(
            i, qMax(lvSchedule->columnWidth(i), lvSchedule->header()->sectionSizeHint(i)));
    cmdSchCancel->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSchedule::NotifyScheduler()
{
    endpoint.setUp();
    // The query is sent only when the datagram could be built for gsSchedulerPc.
    const datagram::Built query = datagram::sch(st.gsSchedulerPc);
    if (query)
        endpoint.sendToSchedulerPort(query.text);
}

void frmCorvidelSchedule::setSchedulerActive()
{
    lblSchMsg->setText(tr("Scheduler is active..."));
    QPalette p = lblSchMsg->palette();
    p.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
    lblSchMsg->setPalette(p);
}

void frmCorvidelSchedule::done(int r)
{
    // Every way out passes here; Form_Unload acts once even though the destructor calls it too.
    Form_Unload();
    QDialog::done(r);
}

void frmCorvidelSchedule::reject()
{
    // Only an entry that differs from the kept state asks first; an unchanged one closes at once.
    if (hasUnsavedEdits() &&
        !confirm(tr("Close the schedule editor? The schedule not yet added or updated is lost.")))
        return;
    done(QDialog::Rejected);
}

void frmCorvidelSchedule::keyPressEvent(QKeyEvent *event)
{
    // Where no window manager turns Alt+F4 into a close, the key reaches the window.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

QStringList frmCorvidelSchedule::entryState() const
{
    // Worked example: with Sun and Sat checked, days is "xooooox". Each chosen recipient adds
    // kind|name, so picking another recipient or list also counts as an edit.
    QString days;
    for (const QCheckBox *c : chkDay)
        days += c->isChecked() ? u'x' : u'o';
    QStringList state{m_kind, txtDate->text().trimmed(), days, m_timeBoxes->entryKey(), m_msgFile};
    for (const QTreeWidgetItem *item : picker->lvSend->selectedItems())
        state << picker->recipientKind() + u'|' + item->text(0);
    return state;
}

void frmCorvidelSchedule::keepEntryState()
{
    m_keptEntry = entryState();
}

bool frmCorvidelSchedule::hasUnsavedEdits() const
{
    return entryState() != m_keptEntry;
}

void frmCorvidelSchedule::Form_Unload()
{
    // m_unloaded keeps the scheduler from being told twice when done() and then the destructor
    // both run.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Only a session that wrote the schedule file marks a send as ready with command "sch" and
    // tells the scheduler.
    if (m_changed) {
        st.gbSendReady = true;
        st.gsMsgCmd = QStringLiteral("sch");
        NotifyScheduler();
    }
}

void frmCorvidelSchedule::CheckDay(const QString &dayName)
{
    // A name dayIndex does not know (index -1) changes nothing. Other boxes are not unchecked
    // here, so callers that need a single day call ClearDays first.
    const int i = schtime::dayIndex(dayName);
    if (i >= 0) {
        chkDay[i]->setChecked(true);
        // The box is remembered for chkDay_Click's one-choice rule in display mode.
        m_dayIndex = i;
    }
}

void frmCorvidelSchedule::ClearDays()
{
    for (QCheckBox *c : chkDay)
        c->setChecked(false);
}

void frmCorvidelSchedule::EnableDays(bool on)
{
    for (QCheckBox *c : chkDay)
        c->setEnabled(on);
}

void frmCorvidelSchedule::ClearFields()
{
    m_mode.clear();
    m_kind.clear();
    m_savedDate.clear();
    m_msgFile.clear();
    m_dayName.clear();
    txtDate->clear();
    m_timeBoxes->clear();
    m_recNo = 0;
    for (QRadioButton *o : optSchTyp) {
        // An auto-exclusive radio button cannot be unchecked while it is the checked one, so
        // exclusivity is lifted to leave no kind chosen.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    picker->chooseList(0);
    txtDate->setEnabled(true);
    ClearDays();
    EnableDays(true);
    filMsgFile->clearSelection();
    // With m_msgFile just emptied, this hides the note and empties the preview.
    m_files->show(m_msgFile);
    modCorvidel::ClearSelection(*picker->lvSend);
    // The cleared entry becomes the unchanged state for hasUnsavedEdits.
    keepEntryState();
}

void frmCorvidelSchedule::optSchTyp_Click(int Index)
{
    // This is called from code as well as on a click, so the button is checked here too.
    if (!optSchTyp[Index]->isChecked())
        optSchTyp[Index]->setChecked(true);
    switch (Index) {
    case 0: {
        m_kind = QStringLiteral("Once");
        cmdCalendar->setEnabled(true);
        // Once brings back the date kept from an earlier Once entry or a record, or today when
        // none is kept. It then checks that date's weekday and locks the weekday boxes.
        txtDate->setText(m_savedDate.isEmpty() ? schtime::recordDateText(st.now().date()) : m_savedDate);
        txtDate->setEnabled(true);
        txtDate->selectAll();
        txtDate->setFocus(Qt::OtherFocusReason);
        CheckDay(schtime::dayNameOfDate(txtDate->text()));
        EnableDays(false);
        break;
    }
    case 1:
    case 2:
        m_kind = Index == 1 ? QStringLiteral("Day") : QStringLiteral("Daily");
        cmdCalendar->setEnabled(false);
        // Days and Daily keep the date text for a later return to Once, then empty and disable the
        // box; only Days enables the weekdays.
        if (!txtDate->text().isEmpty())
            m_savedDate = txtDate->text();
        txtDate->clear();
        txtDate->setEnabled(false);
        EnableDays(Index == 1);
        break;
    default:
        // An index outside 0..2 changes nothing else.
        return;
    }
    // Each choice of kind sets the time to now; SchRecDsp overwrites it with the record's time
    // afterwards.
    m_timeBoxes->setNow();
    ValidateFields();
}

void frmCorvidelSchedule::chkDay_Click(int Index)
{
    // Checking another weekday unchecks the one remembered by CheckDay; outside display mode
    // several may be checked.
    if (m_mode == QLatin1String("dsp")) {
        // Shown schedules have one weekday: the boxes act as one choice.
        if (Index != m_dayIndex && m_dayIndex >= 0)
            chkDay[m_dayIndex]->setChecked(false);
        m_dayIndex = Index;
    }
    ValidateFields();
}

void frmCorvidelSchedule::cmdCalendar_Click()
{
    // The calendar is not offered for the Days kind.
    if (optSchTyp[1]->isChecked())
        return;
    frmCorvidelCalendar calendar(*txtDate, st.now().date(), this);
    calendar.exec();
    // Whether the dialog was accepted or escaped, the date box is read back. A readable date gets
    // its weekday checked alone, and the text becomes the kept date.
    const QString day = schtime::dayNameOfDate(txtDate->text());
    if (!day.isEmpty()) {
        ClearDays();
        CheckDay(day);
    }
    m_savedDate = txtDate->text();
    EnableDays(false);
}

void frmCorvidelSchedule::vsSetTime_Change()
{
    m_timeBoxes->spun();
}

bool frmCorvidelSchedule::eventFilter(QObject *watched, QEvent *event)
{
    // The time boxes install this dialog as their event filter while ScheduleTimeBoxes is still
    // being built, before m_timeBoxes is set, so events in that moment skip it.
    if (m_timeBoxes && m_timeBoxes->filter(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmCorvidelSchedule::ValidateFields()
{
    SchEntryState e;
    e.kind = m_kind;
    e.date = txtDate->text();
    for (int i = 0; i < 7; ++i)
        e.days[i] = chkDay[i]->isChecked();
    e.hour = txtHour->text();
    e.minute = txtMin->text();
    e.msgFile = m_msgFile;
    e.recipientSelected = !picker->lvSend->selectedItems().isEmpty();
    const bool complete = schEntryComplete(e);
    // Only the button of the current mode follows completeness: Update while a record is shown,
    // Add for a new entry. In the add, upd and del modes neither changes.
    if (m_mode == QLatin1String("dsp"))
        setEnabledIfChanged(cmdSchUpdate, complete);
    else if (m_mode.isEmpty())
        setEnabledIfChanged(cmdSchAdd, complete);
}

void frmCorvidelSchedule::cmdSaveCopy_Click()
{
    const QString to = m_files->saveCopy(m_msgFile);
    if (to.isEmpty())
        return;
    m_msgFile = to;
    // The new file may change a row's mark, so the cached file checks are dropped before the
    // folder is listed again with the copy selected.
    m_list->forgetProblems();
    m_files->list(m_msgFile);
    m_files->show(m_msgFile);
    ValidateFields();
}

QString frmCorvidelSchedule::entrySummary(const QStringList &recipients) const
{
    QStringList days;
    // The checked weekdays go in by their shown captions, not the English record names.
    for (const QCheckBox *c : chkDay) {
        if (c->isChecked())
            days << c->text();
    }
    return ScheduleSummary::of(m_kind, txtDate->text(), days, m_timeBoxes->recordTime(), recipients,
                               twelveHour());
}

void frmCorvidelSchedule::notifyIfDueNow(const QList<SchRec> &records)
{
    // When any of the given records falls due in the current minute, the scheduler is told now.
    if (schtime::dueThisMinute(records, st.now()))
        NotifyScheduler();
}

QTreeWidget *frmCorvidelSchedule::cmdNextDeliveries_Click()
{
    // The window is made once and reused; each press empties it and refills it from the file as it
    // is now.
    if (!m_next)
        m_next = std::make_unique<NextDeliveries>(*this);
    QTreeWidget *list = m_next->clear();
    m_list->forgetProblems();
    QList<SchRecEntry> entries;
    if (const Fault fault = corvidel::SchRecLst(schedulePath(), entries)) {
        // On a read fault the window is not shown and the emptied list is returned.
        reportError(*st.msgBox, SchRecLstWhere, fault);
        return list;
    }
    // The service's own computation of what falls due.
    m_next->fill(schtime::nextDeliveries(entries, st.now()), st.gsSchedulerPc, twelveHour(), *m_list);
    m_next->show();
    return list;
}

void frmCorvidelSchedule::SchRecLst()
{
    // Cached file checks are dropped so each row's message file is looked at again.
    m_list->forgetProblems();
    m_filling = true;
    lvSchedule->clear();
    QList<SchRecEntry> entries;
    const Fault fault = corvidel::SchRecLst(schedulePath(), entries);
    // Records read before a fault are still listed; the fault is reported after the rows are in.
    for (const SchRecEntry &e : entries)
        m_list->addRow(e.rec, e.recNo);
    m_filling = false;
    if (fault)
        reportError(*st.msgBox, SchRecLstWhere, fault);
}

void frmCorvidelSchedule::lvSchedule_Click()
{
    // Worked example: click one row and Delete comes on with its record shown. Ctrl+click a
    // second, the count becomes 2, ClearFields empties the entry, and Delete stays on because it
    // already was. A selection that began with no record shown keeps Delete off.
    m_selectedCount = lvSchedule->selectedItems().size();
    if (m_selectedCount == 1) {
        m_recNo = lvSchedule->selectedItems().constFirst()->data(0, ScheduleList::TagRole).toInt();
        SchRecDsp();
    } else {
        // Delete stays possible while more rows join the selection.
        const bool deletable = cmdSchDelete->isEnabled();
        ClearFields();
        cmdSchUpdate->setEnabled(false);
        cmdSchAdd->setEnabled(false);
        cmdSchDelete->setEnabled(deletable && m_selectedCount > 0);
    }
}

void frmCorvidelSchedule::SchRecDsp()
{
    // The mode is set first so that the ValidateFields run by optSchTyp_Click below sets Update,
    // not Add.
    m_mode = QStringLiteral("dsp");
    SchRec rec;
    if (const Fault fault = corvidel::SchRecDsp(schedulePath(), m_recNo, rec)) {
        reportError(*st.msgBox, SchRecDspWhere, fault);
        return;
    }
    // The trimmed copy fills the fields, while the time is taken from the untrimmed record as
    // stored.
    const SchRec r = rec.trimmed();
    ClearDays();
    // The record's date is kept first, so optSchTyp_Click(0) puts it in the date box instead of
    // today.
    m_savedDate = r.Date;
    // Any schedule other than Once or Day is shown as Daily.
    const int kind = r.Schedule == QLatin1String("Once") ? 0 : r.Schedule == QLatin1String("Day") ? 1 : 2;
    optSchTyp_Click(kind);
    txtDate->setText(r.Date);
    CheckDay(r.Day);
    m_dayName = r.Day;
    m_timeBoxes->showRecordTime(rec.Time);
    // A Grp record shows list 0 and any other type list 1; only the first row whose name matches
    // SendTo is selected.
    picker->chooseList(r.Type == QLatin1String("Grp") ? 0 : 1);
    QTreeWidget *lv = picker->lvSend;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lv->topLevelItem(i);
        if (item->text(0) == r.SendTo) {
            item->setSelected(true);
            lv->scrollToItem(item);
            break;
        }
    }
    m_msgFile = r.MsgFile;
    // m_msgFile is set before choose(), because listing instant files there relists with m_msgFile
    // selected.
    m_files->choose(m_msgFile);
    m_mode = QStringLiteral("dsp");
    cmdSchAdd->setEnabled(false);
    cmdSchDelete->setEnabled(true);
    cmdSchUpdate->setEnabled(true);
    // The shown record becomes the unchanged state.
    keepEntryState();
}

SchEntry frmCorvidelSchedule::entryOfForm() const
{
    SchEntry e;
    e.kind = m_kind;
    e.date = txtDate->text().trimmed();
    e.time = m_timeBoxes->recordTime();
    e.type = picker->recipientKind();
    e.sentBy = st.gsUserName;
    e.msgFile = m_msgFile;
    for (int i = 0; i < 7; ++i)
        e.days[i] = chkDay[i]->isChecked();
    return e;
}

QList<SchRecipient> frmCorvidelSchedule::chosenRecipients() const
{
    QList<SchRecipient> to;
    QTreeWidget *lv = picker->lvSend;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        // Each chosen row gives its picker tag as a number and its shown name.
        if (lv->topLevelItem(i)->isSelected())
            to.append({RecipientPicker::rowTag(i, *lv).toInt(), lv->topLevelItem(i)->text(0)});
    }
    return to;
}

bool frmCorvidelSchedule::confirm(const QString &text)
{
    // Only an answer of 2 from ownBox counts as yes; any other is no.
    st.gtMsgBox = {QStringLiteral("schedule"), msgicon::Question, text, tr("&No"), tr("&Yes"), QString(), 0};
    return st.msgBox->ownBox(st.gtMsgBox) == 2;
}

void frmCorvidelSchedule::cmdSchAdd_Click()
{
    // With no message file chosen, Add does nothing, not even clear the entry.
    if (m_msgFile.isEmpty())
        return;
    QStringList names;
    for (QTreeWidgetItem *item : picker->lvSend->selectedItems())
        names << item->text(0);
    if (!confirm(tr("Add this scheduled message?") + QStringLiteral("\r\r") + m_msgFile +
                 QStringLiteral("\r\r") + entrySummary(names)))
        return;
    m_mode = QStringLiteral("add");
    // Without a kind there is nothing to schedule.
    if (!m_kind.isEmpty()) {
        // SchRecAdd answers a number for each record it wrote.
        const QList<SchRec> records = schRecordsForEntry(entryOfForm(), chosenRecipients());
        QList<int> recNos;
        const Fault fault = corvidel::SchRecAdd(schedulePath(), records, recNos);
        m_filling = true;
        // Only records that got a number become rows or are checked for being due: with 3 records
        // and 2 numbers, the first 2 are added.
        for (int i = 0; i < recNos.size(); ++i)
            m_list->addRow(records.at(i), recNos.at(i));
        m_filling = false;
        if (fault)
            reportError(*st.msgBox, SchRecAddWhere, fault);
        // m_changed is set even after a fault, so closing still tells the scheduler.
        m_changed = true;
        notifyIfDueNow(records.mid(0, recNos.size()));
    }
    cmdSchCancel_Click();
}

void frmCorvidelSchedule::cmdSchUpdate_Click()
{
    const QList<QTreeWidgetItem *> to = picker->lvSend->selectedItems();
    // The summary names only the first chosen recipient.
    if (!confirm(tr("Update this scheduled message?") + QStringLiteral("\r\r") + m_msgFile +
                 QStringLiteral("\r\r") +
                 entrySummary(to.isEmpty() ? QStringList() : QStringList{to.first()->text(0)})))
        return;
    m_mode = QStringLiteral("upd");
    SchRec rec = schUpdatedRecord(entryOfForm(), chosenRecipients());
    if (const Fault fault = corvidel::SchRecUpd(schedulePath(), m_recNo, rec)) {
        reportError(*st.msgBox, SchRecUpdWhere, fault);
    } else {
        // On success the record takes its number back and each row tagged with it is redrawn; the
        // list is not read again.
        rec.Number = SchRec::recordNumber(m_recNo);
        for (int i = 0; i < lvSchedule->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lvSchedule->topLevelItem(i);
            if (item->data(0, ScheduleList::TagRole).toInt() == m_recNo)
                m_list->showRecord(item, rec);
        }
        notifyIfDueNow({rec});
    }
    m_changed = true;
    cmdSchCancel_Click();
}

void frmCorvidelSchedule::cmdSchDelete_Click()
{
    const QString text = m_selectedCount == 1
                             ? tr("Delete this scheduled message?") + QStringLiteral("\r\r") + m_msgFile
                             : tr("Delete these scheduled messages?");

    if (confirm(text)) {
        m_mode = QStringLiteral("del");
        QList<int> recNos;
        QList<QTreeWidgetItem *> rows;
        // Rows are gathered from the bottom up, with their record numbers, before any is removed.
        for (int i = lvSchedule->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *item = lvSchedule->topLevelItem(i);
            if (item->isSelected()) {
                recNos << item->data(0, ScheduleList::TagRole).toInt();
                rows << item;
            }
        }
        m_filling = true;
        // Deleting an item takes it out of the tree and changes the selection, hence m_filling.
        // The rows go even when the file delete then faults.
        qDeleteAll(rows);
        m_filling = false;
        if (const Fault fault = corvidel::SchRecDel(schedulePath(), recNos))
            reportError(*st.msgBox, SchRecDelWhere, fault);
        m_changed = true;
    }
    // Confirmed or not, the entry is cleared and the focus returns to Cancel.
    cmdSchCancel_Click();
    cmdSchCancel->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSchedule::cmdSchCancel_Click()
{
    ClearFields();
    cmdCalendar->setEnabled(false);
    m_selectedCount = 0;
    // Clearing the list's selection in code must not reach lvSchedule_Click.
    m_filling = true;
    lvSchedule->clearSelection();
    m_filling = false;
    cmdSchAdd->setEnabled(false);
    cmdSchDelete->setEnabled(false);
    cmdSchUpdate->setEnabled(false);
}

} // namespace corvidel
