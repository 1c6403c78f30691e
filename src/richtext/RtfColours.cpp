// The colour table destination: components and the ';' that ends each colour.
#include "RtfColours.h"

#include <algorithm>

namespace corvidel::richtext::detail {

void RtfColours::word(Op op, int param)
{
    // Components are clamped: \red300 gives 255 and a negative value 0.
    const int v = std::clamp(param, 0, 255);
    switch (op) {
    case Op::Red:
        m_colour.setRed(v);
        break;
    case Op::Green:
        m_colour.setGreen(v);
        break;
    case Op::Blue:
        m_colour.setBlue(v);
        break;
    default:
        return;
    }
    if (!m_started)
        m_colour.setAlpha(255);
    m_started = true;
}

// Every ';' commits, so ";;" adds two colours; characters other than ';' are ignored.
bool RtfColours::text(QStringView text)
{
    bool committed = false;
    for (QChar c : text) {
        if (c == u';') {
            commit();
            committed = true;
        }
    }
    return committed;
}

void RtfColours::commit()
{
    // A colour given no component becomes an invalid QColor, which at() reports as auto; the usual
    // leading ';' makes entry 0 such a colour.
    m_colours.append(m_started ? m_colour : QColor());
    m_colour = QColor(0, 0, 0);
    m_started = false;
}

} // namespace corvidel::richtext::detail
