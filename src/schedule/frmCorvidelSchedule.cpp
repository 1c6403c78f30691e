#include "frmCorvidelSchedule.h"

#include "dialogs/MessageFiles.h"
#include "dialogs/frmCorvidelSaveFile.h"
#include "directory/Due.h"
#include "directory/SchFile.h"
#include "frmCorvidelCalendar.h"
#include "platform/ErrorReport.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"
#include "platform/SharedFs.h"
#include "platform/ShownTime.h"
#include "platform/modGeneral.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "protocol/MessageFileName.h"
#include "recipients/InstantMessageMark.h"
#include "richtext/Rtf.h"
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
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvidel {

namespace {

constexpr int TagRole = Qt::UserRole;
// The order a column sorts by where its shown text is in the session's locale.
constexpr int SortRole = Qt::UserRole + 2;

// Rows sort by their sort key where a column has one, else by text.
class ScheduleItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(column, SortRole);
        const QVariant b = other.data(column, SortRole);
        if (a.isValid() && b.isValid())
            return a.toString() < b.toString();
        return QTreeWidgetItem::operator<(other);
    }
};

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

// How far ahead the next-deliveries view looks.
constexpr int kNextDays = 7;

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
    // A 12-hour time whole, in whatever font the desktop gives.
    lvSchedule->setColumnWidth(
        3, qMax(lvSchedule->columnWidth(3),
                lvSchedule->fontMetrics().horizontalAdvance(QStringLiteral("10:00 AM")) +
                    2 * lvSchedule->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12));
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
    chkInstant = new QCheckBox(tr("Sho&w instant message files"), this);
    chkInstant->setObjectName(QStringLiteral("chkInstant"));
    txtPreview = new QTextEdit(this);
    txtPreview->setObjectName(QStringLiteral("txtPreview"));
    txtPreview->setReadOnly(true);
    txtPreview->setAccessibleName(tr("Preview of the message file"));
    lblFileNote = new QLabel(this);
    lblFileNote->setObjectName(QStringLiteral("lblFileNote"));
    lblFileNote->setTextFormat(Qt::PlainText);
    lblFileNote->setWordWrap(true);
    lblFileNote->setVisible(false);
    cmdSaveCopy = new QPushButton(tr("Sa&ve a Copy As..."), this);
    cmdSaveCopy->setObjectName(QStringLiteral("cmdSaveCopy"));
    cmdSaveCopy->setVisible(false);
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

    lblTime->setBuddy(txtHour);
    auto *when = new QGridLayout;
    when->addWidget(fraKind, 0, 0, 3, 1);
    when->addLayout(days, 0, 1, 1, 5);
    when->addWidget(lblDate, 1, 1);
    when->addWidget(txtDate, 1, 2);
    when->addWidget(cmdCalendar, 1, 3);
    when->addWidget(lblTime, 2, 1);
    auto *time = new QHBoxLayout;
    time->addWidget(txtHour);
    time->addWidget(new QLabel(QStringLiteral(":"), this));
    time->addWidget(txtMin);
    time->addWidget(txtAmPm);
    time->addWidget(vsSetTime);
    when->addLayout(time, 2, 2, 1, 2);
    // The preview under the file list, as wide as it: beside it there is no room left for a
    // readable preview on a small screen.
    auto *files = new QVBoxLayout;
    files->addWidget(filMsgFile, 1);
    files->addWidget(chkInstant);
    files->addWidget(txtPreview, 1);
    files->addWidget(lblFileNote);
    files->addWidget(cmdSaveCopy);
    auto *middle = new QHBoxLayout;
    middle->addLayout(when);
    middle->addLayout(files, 1);
    middle->addWidget(picker);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblSchMsg, 1);
    buttons->addWidget(cmdNextDeliveries);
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
    connect(cmdSchClose, &QPushButton::clicked, this, [this] { reject(); });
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
        showMessageFile();
        ValidateFields();
    });
    connect(chkInstant, &QCheckBox::toggled, this, [this] { listMessageFiles(); });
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
    listMessageFiles();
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

void frmCorvidelSchedule::reject()
{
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
    QString days;
    for (const QCheckBox *c : chkDay)
        days += c->isChecked() ? u'x' : u'o';
    // The time boxes rewrite their text as the focus passes ("9" becomes "09", AM appears).
    QString time;
    if (!txtHour->text().trimmed().isEmpty() || !txtMin->text().trimmed().isEmpty())
        time = QStringLiteral("%1:%2 %3")
                   .arg(numericValue(txtHour->text()))
                   .arg(numericValue(txtMin->text()))
                   .arg(txtAmPm->text().trimmed().toUpper());
    QStringList state{m_kind, txtDate->text().trimmed(), days, time, m_msgFile};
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
    showMessageFile();
    modCorvidel::ClearSelection(*picker->lvSend);
    keepEntryState();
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
        // Midnight is 00 in the 24-hour form: a stored 24:00 is the end of its day.
        if (hour)
            vsSetTime->setRange(twelve ? 1 : 0, twelve ? 12 : 23);
        else
            vsSetTime->setRange(0, 59);
        if (value >= (hour && twelve ? 1 : 0))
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
    const int top = hour ? (twelveHour() ? 12 : 23) : 59;
    const int bottom = hour && twelveHour() ? 1 : 0;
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
    auto *item = new ScheduleItem;
    showRecord(item, rec);
    item->setData(0, TagRole, recNo);
    lvSchedule->addTopLevelItem(item);
}

void frmCorvidelSchedule::showRecord(QTreeWidgetItem *item, const SchRec &rec) const
{
    const SchRec r = rec.trimmed();
    const QString fields[] = {r.Schedule, r.Date, r.Day, r.Time, r.SentBy, r.Type, r.SendTo, r.MsgFile};
    for (int i = 0; i < 8; ++i)
        item->setText(i, fields[i]);
    // Date, weekday and time as the session writes them; the record keeps its own forms.
    const QDate date = due::recordDate(r.Date);
    if (date.isValid()) {
        item->setText(1, shown::date(date));
        item->setData(1, SortRole, date.toString(Qt::ISODate));
    }
    if (const int day = due::recordWeekday(r.Day))
        item->setText(2, shown::weekday(day));
    const QTime time = due::recordTime(r.Time);
    if (time.isValid()) {
        item->setText(3, shown::time(time, twelveHour() ? shown::Hours::Twelve : shown::Hours::TwentyFour));
        item->setData(3, SortRole, time.toString(QStringLiteral("HH:mm")));
    }
    markRow(item);
}

QString frmCorvidelSchedule::problemOf(const QString &file) const
{
    if (!msgfile::isDeliverable(file))
        return tr("No station can be sent this file name: it holds \"|\", blanks at its start or end, or "
                  "characters other stations cannot read.");
    if (msgfile::findCaseBlind(st.gsMsgPath, file).isEmpty())
        return tr("The message file is missing: nothing is delivered.");
    if (isInstantMessageName(file))
        return tr("An instant message file: save it under a name of its own.");
    return {};
}

void frmCorvidelSchedule::markRow(QTreeWidgetItem *item, int column) const
{
    const QString file = item->text(column);
    auto known = m_problems.constFind(file);
    if (known == m_problems.cend())
        known = m_problems.insert(file, problemOf(file));
    const QString problem = *known;
    item->setData(column, ProblemRole, problem.isEmpty() ? QVariant() : QVariant(problem));
    item->setToolTip(column, problem);
    item->setIcon(column, problem.isEmpty() ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // The mark is a picture: a screen reader says it in words.
    item->setData(column, Qt::AccessibleTextRole,
                  problem.isEmpty() ? file : file + QStringLiteral(", ") + problem);
}

void frmCorvidelSchedule::listMessageFiles()
{
    const QSignalBlocker block(filMsgFile);
    filMsgFile->clear();
    for (const QString &name : messagefiles::list(st.gsMsgPath, chkInstant->isChecked())) {
        auto *item = new QListWidgetItem(filenames::shown(name), filMsgFile);
        // Listed, but no schedule can name it: the schedule file and the datagram hold
        // Windows-1252 names, and this one is not even UTF-8.
        if (filenames::hasRawBytes(name)) {
            item->setFlags(Qt::NoItemFlags);
            item->setToolTip(tr("This file name is not valid text; rename the file to schedule it."));
        }
    }
    for (QListWidgetItem *item : filMsgFile->findItems(m_msgFile, Qt::MatchExactly))
        item->setSelected(!m_msgFile.isEmpty());
}

void frmCorvidelSchedule::showMessageFile()
{
    const bool instant = !m_msgFile.isEmpty() && isInstantMessageName(m_msgFile);
    lblFileNote->setText(instant ? tr("This schedule sends the file of a message sent at once (an instant "
                                      "message file). Save a copy under a name of its own, so that it is "
                                      "kept apart from the sent messages.")
                                 : QString());
    lblFileNote->setVisible(instant);
    cmdSaveCopy->setVisible(instant);
    txtPreview->clear();
    if (m_msgFile.isEmpty())
        return;
    // A file that cannot be shown leaves the pane empty.
    QByteArray data;
    const QString onDisk = msgfile::findCaseBlind(st.gsMsgPath, m_msgFile);
    if (onDisk.isEmpty() ||
        safefile::readRegularFileIn(st.gsMsgPath, onDisk, richtext::MaxMessageBytes, data))
        return;
    QTextDocument doc;
    if (richtext::readRtf(doc, data))
        richtext::readRtf(*txtPreview->document(), data);
}

void frmCorvidelSchedule::cmdSaveCopy_Click()
{
    const QString from = m_msgFile;
    if (from.isEmpty())
        return;
    QByteArray data;
    if (const Fault fault = safefile::readRegularFileIn(st.gsMsgPath, from, richtext::MaxFileBytes, data)) {
        reportError(*st.msgBox, QStringLiteral("frmCorvidelSchedule cmdSaveCopy Click"), fault);
        return;
    }
    // The save dialog answers in gsMsgFile, which belongs to the outgoing editor.
    const QString outgoing = st.gsMsgFile;
    frmCorvidelSaveFile dialog(st, this);
    dialog.exec();
    const QString to = st.gsMsgFile;
    st.gsMsgFile = outgoing;
    if (to.isEmpty())
        return;
    if (const Fault fault = sharedfs::replaceFile(QDir(st.gsMsgPath).filePath(to), data, st.gsDataPath)) {
        reportError(*st.msgBox, QStringLiteral("frmCorvidelSchedule cmdSaveCopy Click"), fault);
        return;
    }
    m_msgFile = to;
    m_problems.clear();
    listMessageFiles();
    showMessageFile();
    ValidateFields();
}

QString frmCorvidelSchedule::entrySummary(const QStringList &recipients) const
{
    const QString recordTime = schTime(numericValue(txtHour->text()), numericValue(txtMin->text()),
                                       txtAmPm->text().trimmed(), twelveHour());
    const QTime at = due::recordTime(recordTime);
    const QString time = at.isValid()
                             ? shown::time(at, twelveHour() ? shown::Hours::Twelve : shown::Hours::TwentyFour)
                             : recordTime;
    QString when;
    if (m_kind == QLatin1String("Once")) {
        const QDate date = due::recordDate(txtDate->text());
        const QString dateText = date.isValid() ? shown::date(date) : txtDate->text().trimmed();
        const QString weekday = date.isValid() ? shown::weekday(date.dayOfWeek()) : QString();
        //: %1 is the date, %2 its weekday, %3 the time.
        when = tr("Once on %1 (%2) at %3").arg(dateText, weekday, time);
    } else if (m_kind == QLatin1String("Day")) {
        QStringList days;
        for (int i = 0; i < 7; ++i) {
            if (chkDay[i]->isChecked())
                days << chkDay[i]->text();
        }
        //: %1 lists the weekdays, %2 is the time.
        when = tr("Every %1 at %2").arg(days.join(QStringLiteral(", ")), time);
    } else {
        when = tr("Daily at %1").arg(time);
    }
    return when + QLatin1Char('\r') + tr("To: %1").arg(recipients.join(QStringLiteral(", ")));
}

void frmCorvidelSchedule::notifyIfDueNow(const QList<SchRec> &records)
{
    const QDateTime now = st.now();
    for (const SchRec &r : records) {
        for (int d = -1; d <= 0; ++d) {
            const QDateTime at = due::occurrenceOn(r.trimmed(), now.date().addDays(d));
            if (at.isValid() && at <= now && at.secsTo(now) < 60) {
                // The service delivers it in this minute only if it hears of it now.
                NotifyScheduler();
                return;
            }
        }
    }
}

QTreeWidget *frmCorvidelSchedule::cmdNextDeliveries_Click()
{
    if (!m_next) {
        m_next = new QDialog(this);
        m_next->setObjectName(QStringLiteral("frmNextDeliveries"));
        m_next->setWindowTitle(tr("Next Deliveries"));
        auto *list = new QTreeWidget(m_next);
        list->setObjectName(QStringLiteral("lvNextDeliveries"));
        list->setRootIsDecorated(false);
        list->setAccessibleName(tr("Deliveries of the next seven days"));
        list->setHeaderLabels({tr("When"), tr("Schedule"), tr("Send To"), tr("Message File")});
        auto *note = new QLabel(m_next);
        note->setObjectName(QStringLiteral("lblNextDeliveries"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        auto *layout = new QVBoxLayout(m_next);
        layout->addWidget(note);
        layout->addWidget(list);
        modGeneral::keepTitleWhole(m_next);
        m_next->resize(modGeneral::twipsToPixels(8565, modGeneral::twipsPerPixel(this).x), 300);
    }
    auto *list = m_next->findChild<QTreeWidget *>(QStringLiteral("lvNextDeliveries"));
    auto *note = m_next->findChild<QLabel *>(QStringLiteral("lblNextDeliveries"));
    list->clear();
    m_problems.clear();
    QList<SchRecEntry> entries;
    if (const Fault fault = corvidel::SchRecLst(schedulePath(), entries)) {
        reportError(*st.msgBox, SchRecLstWhere, fault);
        return list;
    }
    const QDateTime now = st.now();
    //: %1 is the scheduler PC's name.
    note->setText(tr("What %1 delivers in the next seven days, while it runs. Marked deliveries "
                     "will not reach anyone.")
                      .arg(st.gsSchedulerPc.trimmed().isEmpty() ? tr("the scheduler PC") : st.gsSchedulerPc));
    const shown::Hours hours = twelveHour() ? shown::Hours::Twelve : shown::Hours::TwentyFour;
    // The service's own computation of what falls due.
    for (const due::Occurrence &o : due::between(entries, now, now.addDays(kNextDays))) {
        const SchRec &r = o.entry.rec;
        auto *item = new QTreeWidgetItem(QStringList{shown::weekday(o.at.date().dayOfWeek()) +
                                                         QLatin1Char(' ') + shown::dateTime(o.at, hours),
                                                     r.Schedule, r.SendTo, r.MsgFile});
        item->setData(0, TagRole, o.entry.recNo);
        markRow(item, 3);
        list->addTopLevelItem(item);
    }
    for (int c = 0; c < 4; ++c)
        list->resizeColumnToContents(c);
    m_next->show();
    m_next->raise();
    return list;
}

void frmCorvidelSchedule::SchRecLst()
{
    m_problems.clear();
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
    // A record that names an instant message file shows it listed.
    if (filMsgFile->findItems(m_msgFile, Qt::MatchExactly).isEmpty() && isInstantMessageName(m_msgFile))
        chkInstant->setChecked(true);
    filMsgFile->clearSelection();
    for (int i = 0; i < filMsgFile->count(); ++i) {
        if (filMsgFile->item(i)->text() == m_msgFile)
            filMsgFile->item(i)->setSelected(true);
    }
    showMessageFile();
    m_mode = QStringLiteral("dsp");
    cmdSchAdd->setEnabled(false);
    cmdSchDelete->setEnabled(true);
    cmdSchUpdate->setEnabled(true);
    keepEntryState();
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
    QStringList names;
    for (QTreeWidgetItem *item : picker->lvSend->selectedItems())
        names << item->text(0);
    if (!confirm(tr("Add this scheduled message?") + QStringLiteral("\r\r") + m_msgFile +
                 QStringLiteral("\r\r") + entrySummary(names)))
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
        notifyIfDueNow(records.mid(0, recNos.size()));
    }
    cmdSchCancel_Click();
}

void frmCorvidelSchedule::cmdSchUpdate_Click()
{
    const QList<QTreeWidgetItem *> to = picker->lvSend->selectedItems();
    if (!confirm(tr("Update this scheduled message?") + QStringLiteral("\r\r") + m_msgFile +
                 QStringLiteral("\r\r") +
                 entrySummary(to.isEmpty() ? QStringList() : QStringList{to.first()->text(0)})))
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
            if (item->data(0, TagRole).toInt() == m_recNo)
                showRecord(item, rec);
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
