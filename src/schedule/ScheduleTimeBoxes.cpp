// The schedule editor's time boxes: focus rewriting, arrow-key steps and the spin button.
#include "ScheduleTimeBoxes.h"

#include "directory/ScheduleTimes.h"
#include "settings/Station.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace corvidel {

using schtime::boxValue;
using schtime::twoDigits;

// Each box and the spin button send their events to `form`; the form's event filter passes them to
// filter(), which does the focus and arrow-key work.
ScheduleTimeBoxes::ScheduleTimeBoxes(Station &station, QWidget &owner) : st(station), form(owner)
{
    txtHour = new QLineEdit(&form);
    txtHour->setObjectName(QStringLiteral("txtHour"));
    txtMin = new QLineEdit(&form);
    txtMin->setObjectName(QStringLiteral("txtMin"));
    txtAmPm = new QLineEdit(&form);
    txtAmPm->setObjectName(QStringLiteral("txtAmPm"));
    for (QLineEdit *box : {txtHour, txtMin, txtAmPm}) {
        // Two characters hold any hour, minute or AM/PM text.
        box->setMaxLength(2);
        box->installEventFilter(&form);
    }
    vsSetTime = new QScrollBar(Qt::Vertical, &form);
    vsSetTime->setObjectName(QStringLiteral("vsSetTime"));
    vsSetTime->setInvertedAppearance(true); // the up arrow increases
    vsSetTime->setFixedHeight(txtHour->sizeHint().height());
    // Click focus keeps Tab from stopping on the spin button.
    vsSetTime->setFocusPolicy(Qt::ClickFocus);
    vsSetTime->installEventFilter(&form);
    txtHour->setAccessibleName(tr("Hour"));
    txtMin->setAccessibleName(tr("Minute"));
    txtAmPm->setAccessibleName(tr("AM or PM"));
    vsSetTime->setAccessibleName(tr("Change time"));
    vsSetTime->setAccessibleDescription(tr("Moves the hour, minute or AM/PM field last entered up or down"));
}

QHBoxLayout *ScheduleTimeBoxes::makeRow()
{
    auto *time = new QHBoxLayout;
    time->addWidget(txtHour);
    time->addWidget(new QLabel(QStringLiteral(":"), &form));
    time->addWidget(txtMin);
    time->addWidget(txtAmPm);
    time->addWidget(vsSetTime);
    return time;
}

bool ScheduleTimeBoxes::twelveHour() const
{
    return schtime::twelveHourClock(st.gsTimeFormat);
}

void ScheduleTimeBoxes::clear()
{
    // -1 marks an hour or minute with no value yet.
    m_hour = m_minute = -1;
    m_amPm.clear();
    txtHour->clear();
    txtMin->clear();
    txtAmPm->clear();
}

void ScheduleTimeBoxes::setNow()
{
    // Only the texts change here; m_hour and m_minute are read from the boxes again when the focus
    // enters them or an arrow key steps them.
    const QTime now = st.now().time();
    const bool twelve = twelveHour();
    txtHour->setText(twoDigits(schtime::clockHour(now, twelve)));
    // On a 24-hour clock the AM/PM box is left empty.
    if (twelve)
        txtAmPm->setText(schtime::amPm(now));
    else
        txtAmPm->clear();
    txtMin->setText(twoDigits(now.minute()));
}

void ScheduleTimeBoxes::showRecordTime(const QString &timeField)
{
    // The stored parts go into the boxes as they are, without the two-digit rewriting that focus
    // changes apply.
    const schtime::TimeParts parts = schtime::timeParts(timeField);
    txtHour->setText(parts.hour);
    m_hour = boxValue(parts.hour);
    txtMin->setText(parts.minute);
    m_minute = boxValue(parts.minute);
    txtAmPm->setText(parts.amPm);
    m_amPm = txtAmPm->text();
}

QString ScheduleTimeBoxes::recordTime() const
{
    return schtime::recordTimeOf(txtHour->text(), txtMin->text(), txtAmPm->text(), twelveHour());
}

QString ScheduleTimeBoxes::entryKey() const
{
    return schtime::entryTimeKey(txtHour->text(), txtMin->text(), txtAmPm->text());
}

void ScheduleTimeBoxes::focus(QLineEdit *box, bool in)
{
    const bool twelve = twelveHour();
    if (box == txtAmPm) {
        // On a 24-hour clock the AM/PM box takes no part: entering it empties it, and the spin
        // button is not tied to it.
        if (!twelve) {
            if (in)
                box->clear();
            return;
        }
        if (in) {
            m_activePart = QStringLiteral("ap");
            // Signals are blocked while range and value are set, so valueChanged does not reach
            // spun() and rewrite the box being entered.
            vsSetTime->blockSignals(true);
            vsSetTime->setRange(1, 2);
            // Any text starting with P, in either case, counts as PM. Everything else, an empty
            // box included, becomes AM, and the spin button's 1..2 range follows (1 AM, 2 PM).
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
        value = boxValue(box->text());
        vsSetTime->blockSignals(true);
        if (hour)
            vsSetTime->setRange(schtime::lowestHour(twelve), schtime::highestHour(twelve));
        else
            vsSetTime->setRange(0, 59);
        // A value below the range leaves the spin button where it was instead of letting setValue
        // clamp it to an end.
        if (value >= (hour ? schtime::lowestHour(twelve) : 0))
            vsSetTime->setValue(value);
        vsSetTime->blockSignals(false);
        // An empty box stays empty; otherwise it is rewritten in two digits, so 7 shows as 07.
        if (!box->text().isEmpty())
            box->setText(twoDigits(value));
        box->selectAll();
    } else {
        // Leaving rereads the box into m_hour or m_minute and rewrites it in two digits; an empty
        // box keeps its last value.
        if (!box->text().isEmpty()) {
            value = boxValue(box->text());
            box->setText(twoDigits(value));
        }
        m_activePart.clear();
    }
}

void ScheduleTimeBoxes::key(QLineEdit *box, bool up)
{
    if (box == txtAmPm) {
        if (!twelveHour())
            return;
        // Up always gives PM and Down AM; the spin button is moved to match without calling
        // spun().
        box->setText(up ? QStringLiteral("PM") : QStringLiteral("AM"));
        vsSetTime->blockSignals(true);
        vsSetTime->setValue(up ? 2 : 1);
        vsSetTime->blockSignals(false);
        box->selectAll();
        return;
    }
    const bool hour = box == txtHour;
    // Hours step within the clock's own bounds from schtime and minutes within 0..59; the step
    // starts from the box's text, not from the kept value.
    const int top = hour ? schtime::highestHour(twelveHour()) : 59;
    const int bottom = hour ? schtime::lowestHour(twelveHour()) : 0;
    int &value = hour ? m_hour : m_minute;
    value = schtime::stepped(boxValue(box->text()), up, bottom, top);
    box->setText(twoDigits(value));
    box->selectAll();
}

void ScheduleTimeBoxes::spun()
{
    if (m_activePart.isEmpty())
        return;
    const QTime now = st.now().time();
    const int v = vsSetTime->value();
    if (m_activePart == QLatin1String("hh")) {
        // An empty box starts from the current time instead of the spin button's value, so the
        // first move fills in now.
        m_hour = txtHour->text().isEmpty() ? schtime::clockHour(now, twelveHour()) : v;
        txtHour->setText(twoDigits(m_hour));
        txtHour->selectAll();
    } else if (m_activePart == QLatin1String("mm")) {
        m_minute = txtMin->text().isEmpty() ? now.minute() : v;
        txtMin->setText(twoDigits(m_minute));
        txtMin->selectAll();
    } else if (m_activePart == QLatin1String("ap")) {
        // Likewise an empty AM/PM box takes the current half of the day.
        if (txtAmPm->text().isEmpty())
            txtAmPm->setText(schtime::amPm(now));
        else
            txtAmPm->setText(v == 1 ? QStringLiteral("AM") : QStringLiteral("PM"));
        txtAmPm->selectAll();
    }
}

bool ScheduleTimeBoxes::filter(QObject *watched, QEvent *event)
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
    // Events of any other object pass through untouched.
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box || (box != txtHour && box != txtMin && box != txtAmPm))
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        focus(box, true);
        break;
    case QEvent::FocusOut:
        focus(box, false);
        break;
    case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent *>(event)->key();
        // Up and Down are taken (true) so the line edit does not also act on them; every other
        // event goes on to the box.
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            key(box, k == Qt::Key_Up);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace corvidel
