/*
 * Lays out a grid of ColorSwatch widgets, one per colour table entry, and passes their clicks and
 * double clicks on as 1-based indexes. Each swatch paints its colour, an optional frame and a
 * focus rectangle, and turns arrow keys into moveRequested, which the grid turns into focus moves
 * within 1 to Count. The grid keeps a single swatch on the Tab path at a time through makeTabStop,
 * and moves it on clicks, arrow moves and frameColour. colourName gives each swatch its tooltip
 * and accessible name.
 */
#include "ColorGrid.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace corvidel {

QColor colourFromRef(std::uint32_t ref)
{
    // Red is the low byte, green the next and blue the third; the top byte is ignored. For example
    // 0x204080 gives red 0x80, green 0x40 and blue 0x20.
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

std::uint32_t refFromColour(const QColor &colour)
{
    // The inverse of colourFromRef; alpha is dropped, so the top byte is always zero.
    return std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 |
           std::uint32_t(colour.blue()) << 16;
}

ColorSwatch::ColorSwatch(int index, std::uint32_t colorRef, const QString &colourName, QWidget *parent)
    : QFrame(parent), m_index(index), m_colorRef(colorRef)
{
    // The object name carries the 1-based index, for example lblFColor_7 for swatch 7.
    setObjectName(QStringLiteral("lblFColor_%1").arg(index));
    setAccessibleName(colourName);
    setToolTip(colourName);
    // ClickFocus by default; ColorGrid::makeTabStop raises one swatch to StrongFocus, so Tab
    // reaches the grid only once.
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(24, 24);
}

void ColorSwatch::setFramed(bool framed)
{
    // Repaints only when the value really changes.
    if (m_framed == framed)
        return;
    m_framed = framed;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // On the fixed 24 by 24 widget this fills the 16 by 16 square starting at (4,4), leaving a
    // margin for the frame and the focus rectangle.
    p.fillRect(r.adjusted(4, 4, -4, -4), colourFromRef(m_colorRef));
    if (m_framed) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus rectangle lies between the frame and the colour, one pixel outside the fill.
        option.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void ColorSwatch::mousePressEvent(QMouseEvent *event)
{
    // The base handler still runs afterwards, so a ClickFocus swatch takes focus on the same
    // press.
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked(m_index);
    QFrame::mousePressEvent(event);
}

void ColorSwatch::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked(m_index);
}

void ColorSwatch::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys always go to the grid, whatever the modifiers. Return, Enter and Space choose
    // only when unmodified or from the keypad. Every other key reaches the base class, so the
    // dialog still gets keys such as Escape.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        Q_EMIT moveRequested(m_index, event->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            Q_EMIT clicked(m_index);
            return;
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

void ColorSwatch::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    // Repaints so that the focus rectangle is drawn; focusOutEvent does the same to remove it.
    update();
}

void ColorSwatch::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
}

ColorGrid::ColorGrid(const std::array<std::uint32_t, Count> &colours, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("grdFColor"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Indexes run from 1 to Count; index i sits at row (i-1)/Columns and column (i-1)%Columns, so
    // swatch 8 lands at row 1, column 1.
    for (int i = 1; i <= Count; ++i) {
        const std::uint32_t ref = colours[std::size_t(i - 1)];
        auto *s = new ColorSwatch(i, ref, colourName(ref), this);
        m_swatches[std::size_t(i - 1)] = s;
        layout->addWidget(s, (i - 1) / Columns, (i - 1) % Columns);
        connect(s, &ColorSwatch::clicked, this, [this](int index) {
            // The clicked swatch becomes the Tab stop before the click is passed on.
            makeTabStop(index);
            Q_EMIT clicked(index);
        });
        connect(s, &ColorSwatch::doubleClicked, this, &ColorGrid::doubleClicked);
        connect(s, &ColorSwatch::moveRequested, this, &ColorGrid::moveFocus);
    }
    // Until a swatch is framed or clicked, Tab enters the grid at swatch 1.
    makeTabStop(1);
}

void ColorGrid::makeTabStop(int index)
{
    // Only the swatch matching index gets StrongFocus; an index outside 1..Count leaves all of
    // them at ClickFocus.
    for (ColorSwatch *s : m_swatches)
        s->setFocusPolicy(s->index() == index ? Qt::StrongFocus : Qt::ClickFocus);
}

void ColorGrid::moveFocus(int from, int key)
{
    // Moves are linear in the index, so Left from 7 lands on 6 at the end of the first row. Up
    // from 3 gives -3 and Right from 12 gives 13, and both are ignored.
    int to = from;
    switch (key) {
    case Qt::Key_Left:
        to = from - 1;
        break;
    case Qt::Key_Right:
        to = from + 1;
        break;
    case Qt::Key_Up:
        to = from - Columns;
        break;
    case Qt::Key_Down:
        to = from + Columns;
        break;
    default:
        break;
    }
    if (to < 1 || to > Count)
        return;
    makeTabStop(to);
    swatch(to)->setFocus(Qt::TabFocusReason);
}

bool ColorGrid::frameColour(std::uint32_t colorRef)
{
    // The first pass frames every match, so duplicate colours are all framed. The second pass
    // makes the first framed swatch the Tab stop. With no match nothing is framed and the Tab stop
    // stays where it was.
    bool any = false;
    for (ColorSwatch *s : m_swatches) {
        s->setFramed(s->colorRef() == colorRef);
        any = any || s->isFramed();
    }
    for (ColorSwatch *s : m_swatches) {
        if (s->isFramed()) {
            makeTabStop(s->index());
            break;
        }
    }
    return any;
}

void ColorGrid::frameOnly(int index)
{
    // Indexes start at 1, so index 0 clears every frame.
    for (ColorSwatch *s : m_swatches)
        s->setFramed(s->index() == index);
}

QString ColorGrid::colourName(std::uint32_t colorRef)
{
    static const struct
    {
        std::uint32_t ref;
        const char *name;
    } names[] = {
        {0x000000, QT_TR_NOOP("Black")}, {0x800000, QT_TR_NOOP("Navy")},   {0x008000, QT_TR_NOOP("Green")},
        {0x808000, QT_TR_NOOP("Teal")},  {0x000080, QT_TR_NOOP("Maroon")}, {0x800080, QT_TR_NOOP("Purple")},
        {0x808080, QT_TR_NOOP("Grey")},  {0xFF0000, QT_TR_NOOP("Blue")},   {0x00FF00, QT_TR_NOOP("Lime")},
        {0xFFFF00, QT_TR_NOOP("Cyan")},  {0x0000FF, QT_TR_NOOP("Red")},    {0xFF00FF, QT_TR_NOOP("Magenta")},
        {0xFFFFFF, QT_TR_NOOP("White")}, {0xC0C0C0, QT_TR_NOOP("Silver")}, {0x00FFFF, QT_TR_NOOP("Yellow")},
        {0x008080, QT_TR_NOOP("Olive")}};
    // The first exact match wins; the names are marked with QT_TR_NOOP and translated here with
    // tr.
    for (const auto &n : names) {
        if (n.ref == colorRef)
            return tr(n.name);
    }
    // Any other entry is spelled out by component; for example 0x204080 reads "Red 128, green 64,
    // blue 32".
    const QColor c = colourFromRef(colorRef);
    return tr("Red %1, green %2, blue %3").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace corvidel
