// The schedule editor's time boxes (hour, minute, AM/PM) and the spin button beside them: how
// they rewrite their text as the focus passes and step with the arrow keys and the button.
#pragma once

#include <QCoreApplication>
#include <QString>

class QEvent;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QScrollBar;
class QWidget;

namespace corvidel {

struct Station;

class ScheduleTimeBoxes
{
    Q_DECLARE_TR_FUNCTIONS(corvidel::ScheduleTimeBoxes)

public:
    // Makes the boxes and the spin button on `form`, which filters their events through filter().
    ScheduleTimeBoxes(Station &st, QWidget &form);

    QLineEdit *hourBox() const { return txtHour; }
    QLineEdit *minuteBox() const { return txtMin; }
    QLineEdit *amPmBox() const { return txtAmPm; }
    QScrollBar *spinButton() const { return vsSetTime; }
    // The boxes in a row, their colon between hour and minute.
    QHBoxLayout *makeRow();

    // The boxes' and the spin button's events; true when one is taken.
    bool filter(QObject *watched, QEvent *event);
    // The spin button moved: the box last entered follows it.
    void spun();

    // Empties the boxes.
    void clear();
    // The time now, on the clock the site uses.
    void setNow();
    // A record's Time field, as stored.
    void showRecordTime(const QString &timeField);
    // The Time field the boxes make.
    QString recordTime() const;
    // What the boxes hold, for telling whether the entry changed.
    QString entryKey() const;

private:
    bool twelveHour() const;
    void focus(QLineEdit *box, bool in);
    void key(QLineEdit *box, bool up);

    Station &st;
    QWidget &form;
    QLineEdit *txtHour;
    QLineEdit *txtMin;
    QLineEdit *txtAmPm;
    QScrollBar *vsSetTime;
    // The box the spin button acts on: "hh", "mm" or "ap"; empty while none is entered.
    QString m_activePart;
    int m_hour = -1;
    int m_minute = -1;
    QString m_amPm;
};

} // namespace corvidel
