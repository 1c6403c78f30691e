// The colour table destination: the colours \cf, \cb and \highlight refer to by number.
#pragma once

#include "RtfControlWords.h"

#include <QColor>
#include <QList>
#include <QStringView>

namespace corvidel::richtext::detail {

class RtfColours
{
public:
    // \colortbl starts: no colour is being read.
    void start() { m_started = false; }
    // \red, \green and \blue of the colour being read.
    void word(Op op, int param);
    // Text inside \colortbl: each ';' ends a colour. True when one was completed.
    bool text(QStringView text);
    // Whether a colour has been started since the last ';'.
    bool started() const { return m_started; }
    // Ends the colour being read; one never given any component is "auto" (invalid).
    void commit();

    // The colour `index` refers to, invalid for "auto" and for a number the table lacks.
    QColor at(int index) const { return index > 0 && index < m_colours.size() ? m_colours[index] : QColor(); }

private:
    QList<QColor> m_colours;
    QColor m_colour{0, 0, 0};
    bool m_started = false;
};

} // namespace corvidel::richtext::detail
