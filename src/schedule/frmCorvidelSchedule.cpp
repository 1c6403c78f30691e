#include "frmCorvidelSchedule.h"

#include "directory/SchFile.h"
#include "frmCorvidelCalendar.h"
#include "platform/ErrorReport.h"
#include "platform/modGeneral.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "settings/Station.h"
#include "widgets/RecipientPicker.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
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

constexpr int TagRole = Qt::UserRole;

const char *const kColumns[] = {QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Schedule"),
                                QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Date"),
                                QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Day"),
                                QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Time"),
                                QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Sent By"),
                                QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Type"),
                                QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Send To"),
                                QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Message File")};
// The weekday boxes' captions; the records keep the English names (schDayName).
[[maybe_unused]] const char *const kDayCaptions[] = {
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Sun"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Mon"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Tue"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Wed"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Thu"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Fri"),
    QT_TRANSLATE_NOOP("corvidel::frmCorvidelSchedule", "Sat")};
constexpr int kColumnTwips[] = {850, 1100, 600, 900, 1200, 600, 1200, 3435};

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

int numericValue(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace

frmCorvidelSchedule::frmCorvidelSchedule(Station &station, Endpoint &ep, QWidget *parent)
    : QDialog(parent), st(station), endpoint(ep)
{
    setObjectName(QStringLiteral("frmCorvidelSchedule"));
    setWindowTitle(tr("Schedule Message Delivery"));

    lvSchedule = new QTreeWidget(this);
    lvSchedule->setObjectName(QStringLiteral("lvSchedule"));
    lvSchedule->setRootIsDecorated(false);
    lvSchedule->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSchedule->setColumnCount(8);
    QStringList headings;
    for (const char *c : kColumns)
        headings << tr(c);
    lvSchedule->setHeaderLabels(headings);
    const double tpp = modGeneral::twipsPerPixel(this).x;
    for (int i = 0; i < 8; ++i)
        lvSchedule->setColumnWidth(i, modGeneral::twipsToPixels(kColumnTwips[i], tpp));
    lvSchedule->setMinimumWidth(modGeneral::twipsToPixels(8565, tpp));

    auto *fraKind = new QGroupBox(this);
    auto *kindLayout = new QVBoxLayout(fraKind);
    const QString kinds[] = {tr("&Once"), tr("D&ays"), tr("Dail&y")};
    for (int i = 0; i < 3; ++i) {
        optSchTyp[i] = new QRadioButton(kinds[i], fraKind);
        optSchTyp[i]->setObjectName(QStringLiteral("optSchTyp_%1").arg(i));
        kindLayout->addWidget(optSchTyp[i]);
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
    txtHour = new QLineEdit(this);
    txtHour->setObjectName(QStringLiteral("txtHour"));
    txtMin = new QLineEdit(this);
    txtMin->setObjectName(QStringLiteral("txtMin"));
    txtAmPm = new QLineEdit(this);
    txtAmPm->setObjectName(QStringLiteral("txtAmPm"));
    for (QLineEdit *box : {txtHour, txtMin, txtAmPm}) {
        box->setMaxLength(2);
        box->installEventFilter(this);
    }
    vsSetTime = new QScrollBar(Qt::Vertical, this);
    vsSetTime->setObjectName(QStringLiteral("vsSetTime"));
    vsSetTime->setInvertedAppearance(true); // the up arrow increases
    vsSetTime->setFixedHeight(txtHour->sizeHint().height());
    vsSetTime->setFocusPolicy(Qt::ClickFocus);
    vsSetTime->installEventFilter(this);
    filMsgFile = new QListWidget(this);
    filMsgFile->setObjectName(QStringLiteral("filMsgFile"));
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
    lvSchedule->setAccessibleName(tr("Scheduled messages"));
    txtDate->setAccessibleName(tr("Date"));
    txtDate->setAccessibleDescription(tr("The day of a message sent once, as month/day/year"));
    txtHour->setAccessibleName(tr("Hour"));
    txtMin->setAccessibleName(tr("Minute"));
    txtAmPm->setAccessibleName(tr("AM or PM"));
    vsSetTime->setAccessibleName(tr("Change time"));
    vsSetTime->setAccessibleDescription(tr("Moves the hour, minute or AM/PM field last entered up or down"));
    filMsgFile->setAccessibleName(tr("Message file"));
    lblSchMsg = new QLabel(tr("Scheduler is not active..."), this);
    lblSchMsg->setObjectName(QStringLiteral("lblSchMsg"));
    lblSchMsg->setTextFormat(Qt::PlainText);

    auto *when = new QGridLayout;
    when->addWidget(fraKind, 0, 0, 3, 1);
    when->addLayout(days, 0, 1, 1, 4);
    when->addWidget(txtDate, 1, 1);
    when->addWidget(cmdCalendar, 1, 2);
    auto *time = new QHBoxLayout;
    time->addWidget(txtHour);
    time->addWidget(new QLabel(QStringLiteral(":"), this));
    time->addWidget(txtMin);
    time->addWidget(txtAmPm);
    time->addWidget(vsSetTime);
    when->addLayout(time, 2, 1, 1, 2);
    auto *middle = new QHBoxLayout;
    middle->addLayout(when);
    middle->addWidget(filMsgFile);
    middle->addWidget(picker);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblSchMsg, 1);
    for (QPushButton *b : {cmdSchAdd, cmdSchUpdate, cmdSchDelete, cmdSchCancel})
        buttons->addWidget(b);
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
    connect(cmdSchClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(lvSchedule, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            lvSchedule_Click();
    });
    connect(txtDate, &QLineEdit::textChanged, this, [this] { ValidateFields(); });
    connect(txtDate, &QLineEdit::editingFinished, this, [this] {
        QString text = txtDate->text();
        QString day = text;
        if (!modGeneral::SetDayName(day)) {
            const QDate d = QDate::fromString(text.trimmed().section(u' ', 0, 0), QStringLiteral("M/d/yyyy"));
            if (d.isValid())
                text = d.toString(QStringLiteral("MM/dd/yyyy"));
        }
        txtDate->setText(text);
        m_savedDate = text;
    });
    connect(txtHour, &QLineEdit::textChanged, this, [this] { ValidateFields(); });
    connect(txtMin, &QLineEdit::textChanged, this, [this] { ValidateFields(); });
    connect(vsSetTime, &QScrollBar::valueChanged, this, [this] { vsSetTime_Change(); });
    connect(filMsgFile, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> sel = filMsgFile->selectedItems();
        if (sel.isEmpty())
            return;
        m_msgFile = sel.first()->text();
        ValidateFields();
    });
    connect(picker, &RecipientPicker::recipientClicked, this, [this] { ValidateFields(); });

    Form_Load();
}

frmCorvidelSchedule::~frmCorvidelSchedule()
{
    Form_Unload();
}

bool frmCorvidelSchedule::twelveHour() const
{
    return st.gsTimeFormat == QLatin1String("12hr");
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
    lvSchedule->sortByColumn(1, Qt::AscendingOrder);
    const bool twelve = twelveHour();
    if (!twelve)
        txtAmPm->clear();
    txtAmPm->setEnabled(twelve);
    picker->chooseList(0);
    filMsgFile->clear();
    const QStringList files =
        QDir(st.gsMsgPath).entryList({QStringLiteral("*.rtf")}, QDir::Files | QDir::Hidden, QDir::Name);
    filMsgFile->addItems(files);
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
    NotifyScheduler();
    QApplication::restoreOverrideCursor();
}

void frmCorvidelSchedule::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cmdSchCancel->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSchedule::NotifyScheduler()
{
    endpoint.setUp();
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
    Form_Unload();
    QDialog::done(r);
}

void frmCorvidelSchedule::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_changed) {
        st.gbSendReady = true;
        st.gsMsgCmd = QStringLiteral("sch");
        NotifyScheduler();
    }
}

void frmCorvidelSchedule::CheckDay(const QString &dayName)
{
    const QString name = dayName.trimmed();
    for (int i = 0; i < 7; ++i) {
        if (name == schDayName(i)) {
            chkDay[i]->setChecked(true);
            m_dayIndex = i;
        }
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
    m_hour = m_minute = -1;
    m_amPm.clear();
    txtDate->clear();
    txtHour->clear();
    txtMin->clear();
    txtAmPm->clear();
    m_recNo = 0;
    for (QRadioButton *o : optSchTyp) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    picker->chooseList(0);
    txtDate->setEnabled(true);
    ClearDays();
    EnableDays(true);
    filMsgFile->clearSelection();
    modCorvidel::ClearSelection(*picker->lvSend);
}

void frmCorvidelSchedule::setTimeNow()
{
    const QTime now = st.now().time();
    if (!twelveHour()) {
        txtHour->setText(twoDigits(now.hour()));
        txtAmPm->clear();
    } else {
        const int h = now.hour() % 12 == 0 ? 12 : now.hour() % 12;
        txtHour->setText(twoDigits(h));
        txtAmPm->setText(now.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    txtMin->setText(twoDigits(now.minute()));
}

void frmCorvidelSchedule::optSchTyp_Click(int Index)
{
    if (!optSchTyp[Index]->isChecked())
        optSchTyp[Index]->setChecked(true);
    switch (Index) {
    case 0: {
        m_kind = QStringLiteral("Once");
        cmdCalendar->setEnabled(true);
        txtDate->setText(m_savedDate.isEmpty() ? st.now().date().toString(QStringLiteral("MM/dd/yyyy"))
                                               : m_savedDate);
        txtDate->setEnabled(true);
        txtDate->selectAll();
        txtDate->setFocus(Qt::OtherFocusReason);
        QString day = txtDate->text();
        if (!modGeneral::SetDayName(day))
            CheckDay(day);
        EnableDays(false);
        break;
    }
    case 1:
    case 2:
        m_kind = Index == 1 ? QStringLiteral("Day") : QStringLiteral("Daily");
        cmdCalendar->setEnabled(false);
        if (!txtDate->text().isEmpty())
            m_savedDate = txtDate->text();
        txtDate->clear();
        txtDate->setEnabled(false);
        EnableDays(Index == 1);
        break;
    default:
        return;
    }
    setTimeNow();
    ValidateFields();
}

void frmCorvidelSchedule::chkDay_Click(int Index)
{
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
    if (optSchTyp[1]->isChecked())
        return;
    frmCorvidelCalendar calendar(*txtDate, st.now().date(), this);
    calendar.exec();
    QString day = txtDate->text();
    if (!modGeneral::SetDayName(day)) {
        ClearDays();
        CheckDay(day);
    }
    m_savedDate = txtDate->text();
    EnableDays(false);
}

void frmCorvidelSchedule::timeFocus(QLineEdit *box, bool in)
{
    const bool twelve = twelveHour();
    if (box == txtAmPm) {
        if (!twelve) {
            if (in)
                box->clear();
            return;
        }
        if (in) {
            m_activePart = QStringLiteral("ap");
            vsSetTime->blockSignals(true);
            vsSetTime->setRange(1, 2);
            const bool pm = box->text().trimmed().toUpper().startsWith(u'P');
            vsSetTime->setValue(pm ? 2 : 1);
            vsSetTime->blockSignals(false);
            box->setText(pm ? QStringLiteral("PM") : QStringLiteral("AM"));
            box->selectAll();
        } else {
            m_activePart.clear();
        }
        return;
    }
    const bool hour = box == txtHour;
    int &value = hour ? m_hour : m_minute;
    if (in) {
        m_activePart = hour ? QStringLiteral("hh") : QStringLiteral("mm");
        value = numericValue(box->text());
        vsSetTime->blockSignals(true);
        if (hour)
            vsSetTime->setRange(1, twelve ? 12 : 24);
        else
            vsSetTime->setRange(0, 59);
        if (value >= (hour ? 1 : 0))
            vsSetTime->setValue(value);
        vsSetTime->blockSignals(false);
        if (!box->text().isEmpty())
            box->setText(twoDigits(value));
        box->selectAll();
    } else {
        if (!box->text().isEmpty()) {
            value = numericValue(box->text());
            box->setText(twoDigits(value));
        }
        m_activePart.clear();
    }
}

void frmCorvidelSchedule::timeKey(QLineEdit *box, bool up)
{
    if (box == txtAmPm) {
        if (!twelveHour())
            return;
        box->setText(up ? QStringLiteral("PM") : QStringLiteral("AM"));
        vsSetTime->blockSignals(true);
        vsSetTime->setValue(up ? 2 : 1);
        vsSetTime->blockSignals(false);
        box->selectAll();
        return;
    }
    const bool hour = box == txtHour;
    const int top = hour ? (twelveHour() ? 12 : 24) : 59;
    const int bottom = hour ? 1 : 0;
    int &value = hour ? m_hour : m_minute;
    const int current = numericValue(box->text());
    if (up)
        value = current >= top ? current : current + 1;
    else
        value = current <= bottom ? current : current - 1;
    box->setText(twoDigits(value));
    box->selectAll();
}

void frmCorvidelSchedule::vsSetTime_Change()
{
    if (m_activePart.isEmpty())
        return;
    const QTime now = st.now().time();
    const int v = vsSetTime->value();
    if (m_activePart == QLatin1String("hh")) {
        const int h = twelveHour() ? (now.hour() % 12 == 0 ? 12 : now.hour() % 12) : now.hour();
        m_hour = txtHour->text().isEmpty() ? h : v;
        txtHour->setText(twoDigits(m_hour));
        txtHour->selectAll();
    } else if (m_activePart == QLatin1String("mm")) {
        m_minute = txtMin->text().isEmpty() ? now.minute() : v;
        txtMin->setText(twoDigits(m_minute));
        txtMin->selectAll();
    } else if (m_activePart == QLatin1String("ap")) {
        if (txtAmPm->text().isEmpty())
            txtAmPm->setText(now.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        else
            txtAmPm->setText(v == 1 ? QStringLiteral("AM") : QStringLiteral("PM"));
        txtAmPm->selectAll();
    }
}

bool frmCorvidelSchedule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == vsSetTime && event->type() == QEvent::FocusIn) {
        // The spin button sends the focus back to the box it acts on.
        QLineEdit *box = m_activePart == QLatin1String("hh")   ? txtHour
                         : m_activePart == QLatin1String("mm") ? txtMin
                         : m_activePart == QLatin1String("ap") ? txtAmPm
                                                               : nullptr;
        if (box)
            box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box || (box != txtHour && box != txtMin && box != txtAmPm))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        timeFocus(box, true);
        break;
    case QEvent::FocusOut:
        timeFocus(box, false);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            timeKey(box, key == Qt::Key_Up);
            return true;
        }
        break;
    }
    default:
        break;
    }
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
    if (m_mode == QLatin1String("dsp"))
        setEnabledIfChanged(cmdSchUpdate, complete);
    else if (m_mode.isEmpty())
        setEnabledIfChanged(cmdSchAdd, complete);
}

void frmCorvidelSchedule::addScheduleRow(const SchRec &rec, int recNo)
{
    auto *item = new QTreeWidgetItem;
    const SchRec r = rec.trimmed();
    const QString fields[] = {r.Schedule, r.Date, r.Day, r.Time, r.SentBy, r.Type, r.SendTo, r.MsgFile};
    for (int i = 0; i < 8; ++i)
        item->setText(i, fields[i]);
    item->setData(0, TagRole, recNo);
    lvSchedule->addTopLevelItem(item);
}

void frmCorvidelSchedule::SchRecLst()
{
    m_filling = true;
    lvSchedule->clear();
    QList<SchRecEntry> entries;
    const Fault fault = corvidel::SchRecLst(schedulePath(), entries);
    for (const SchRecEntry &e : entries)
        addScheduleRow(e.rec, e.recNo);
    m_filling = false;
    if (fault)
        reportError(*st.msgBox, SchRecLstWhere, fault);
}

void frmCorvidelSchedule::lvSchedule_Click()
{
    m_selectedCount = lvSchedule->selectedItems().size();
    if (m_selectedCount == 1) {
        m_recNo = lvSchedule->selectedItems().constFirst()->data(0, TagRole).toInt();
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
    m_mode = QStringLiteral("dsp");
    SchRec rec;
    if (const Fault fault = corvidel::SchRecDsp(schedulePath(), m_recNo, rec)) {
        reportError(*st.msgBox, SchRecDspWhere, fault);
        return;
    }
    const SchRec r = rec.trimmed();
    ClearDays();
    m_savedDate = r.Date;
    const int kind = r.Schedule == QLatin1String("Once") ? 0 : r.Schedule == QLatin1String("Day") ? 1 : 2;
    optSchTyp_Click(kind);
    txtDate->setText(r.Date);
    CheckDay(r.Day);
    m_dayName = r.Day;
    const QString time = rec.Time;
    txtHour->setText(time.mid(0, 2));
    m_hour = numericValue(time.mid(0, 2));
    txtMin->setText(time.mid(3, 2));
    m_minute = numericValue(time.mid(3, 2));
    txtAmPm->setText(time.mid(6, 2).trimmed());
    m_amPm = txtAmPm->text();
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
    filMsgFile->clearSelection();
    for (int i = 0; i < filMsgFile->count(); ++i) {
        if (filMsgFile->item(i)->text() == m_msgFile)
            filMsgFile->item(i)->setSelected(true);
    }
    m_mode = QStringLiteral("dsp");
    cmdSchAdd->setEnabled(false);
    cmdSchDelete->setEnabled(true);
    cmdSchUpdate->setEnabled(true);
}

bool frmCorvidelSchedule::confirm(const QString &text)
{
    st.gtMsgBox = {QStringLiteral("schedule"), msgicon::Question, text, tr("&No"), tr("&Yes"), QString(), 0};
    return st.msgBox->ownBox(st.gtMsgBox) == 2;
}

void frmCorvidelSchedule::cmdSchAdd_Click()
{
    if (m_msgFile.isEmpty())
        return;
    if (!confirm(tr("Add this scheduled message...") + QStringLiteral("\r\r") + m_msgFile))
        return;
    m_mode = QStringLiteral("add");
    // Without a kind there is nothing to schedule.
    if (!m_kind.isEmpty()) {
        SchEntry e;
        e.kind = m_kind;
        e.date = txtDate->text().trimmed();
        e.time = schTime(numericValue(txtHour->text()), numericValue(txtMin->text()),
                         txtAmPm->text().trimmed(), twelveHour());
        e.type = picker->recipientKind();
        e.sentBy = st.gsUserName;
        e.msgFile = m_msgFile;
        for (int i = 0; i < 7; ++i)
            e.days[i] = chkDay[i]->isChecked();
        QList<SchRecipient> to;
        QTreeWidget *lv = picker->lvSend;
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            if (lv->topLevelItem(i)->isSelected())
                to.append({RecipientPicker::rowTag(i, *lv).toInt(), lv->topLevelItem(i)->text(0)});
        }
        const QList<SchRec> records = schRecordsForEntry(e, to);
        QList<int> recNos;
        const Fault fault = corvidel::SchRecAdd(schedulePath(), records, recNos);
        m_filling = true;
        for (int i = 0; i < recNos.size(); ++i)
            addScheduleRow(records.at(i), recNos.at(i));
        m_filling = false;
        if (fault)
            reportError(*st.msgBox, SchRecAddWhere, fault);
        m_changed = true;
    }
    cmdSchCancel_Click();
}

void frmCorvidelSchedule::cmdSchUpdate_Click()
{
    if (!confirm(tr("Update this scheduled message...") + QStringLiteral("\r\r") + m_msgFile))
        return;
    m_mode = QStringLiteral("upd");
    SchRec rec;
    rec.Schedule = m_kind;
    rec.Time = schTime(numericValue(txtHour->text()), numericValue(txtMin->text()), txtAmPm->text().trimmed(),
                       twelveHour());
    rec.Type = picker->recipientKind();
    rec.SentBy = st.gsUserName;
    rec.MsgFile = m_msgFile;
    if (m_kind == QLatin1String("Once")) {
        rec.Date = txtDate->text().trimmed();
        QString day = rec.Date;
        if (!modGeneral::SetDayName(day))
            rec.Day = day;
    } else if (m_kind == QLatin1String("Day")) {
        for (int i = 0; i < 7; ++i) {
            if (chkDay[i]->isChecked())
                rec.Day = schDayName(i); // the last checked weekday, as each write leaves it
        }
    }
    QTreeWidget *lv = picker->lvSend;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        if (lv->topLevelItem(i)->isSelected()) {
            rec.RecipientNo = SchRec::recipientNumber(RecipientPicker::rowTag(i, *lv).toInt());
            rec.SendTo = lv->topLevelItem(i)->text(0);
            break;
        }
    }
    if (const Fault fault = corvidel::SchRecUpd(schedulePath(), m_recNo, rec)) {
        reportError(*st.msgBox, SchRecUpdWhere, fault);
    } else {
        rec.Number = SchRec::recordNumber(m_recNo);
        for (int i = 0; i < lvSchedule->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lvSchedule->topLevelItem(i);
            if (item->data(0, TagRole).toInt() == m_recNo) {
                const QString fields[] = {rec.Schedule, rec.Date, rec.Day,    rec.Time,
                                          rec.SentBy,   rec.Type, rec.SendTo, rec.MsgFile};
                for (int c = 0; c < 8; ++c)
                    item->setText(c, fields[c]);
            }
        }
    }
    m_changed = true;
    cmdSchCancel_Click();
}

void frmCorvidelSchedule::cmdSchDelete_Click()
{
    const QString text = m_selectedCount == 1
                             ? tr("Delete this scheduled message...") + QStringLiteral("\r\r") + m_msgFile
                             : tr("Delete these scheduled messages...");

    if (confirm(text)) {
        m_mode = QStringLiteral("del");
        QList<int> recNos;
        QList<QTreeWidgetItem *> rows;
        for (int i = lvSchedule->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *item = lvSchedule->topLevelItem(i);
            if (item->isSelected()) {
                recNos << item->data(0, TagRole).toInt();
                rows << item;
            }
        }
        m_filling = true;
        qDeleteAll(rows);
        m_filling = false;
        if (const Fault fault = corvidel::SchRecDel(schedulePath(), recNos))
            reportError(*st.msgBox, SchRecDelWhere, fault);
        m_changed = true;
    }
    cmdSchCancel_Click();
    cmdSchCancel->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSchedule::cmdSchCancel_Click()
{
    ClearFields();
    cmdCalendar->setEnabled(false);
    m_selectedCount = 0;
    m_filling = true;
    lvSchedule->clearSelection();
    m_filling = false;
    cmdSchAdd->setEnabled(false);
    cmdSchDelete->setEnabled(false);
    cmdSchUpdate->setEnabled(false);
}

} // namespace corvidel
