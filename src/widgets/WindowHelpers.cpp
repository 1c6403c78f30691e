#include "WindowHelpers.h"

#include "platform/ErrorReport.h"
#include "settings/Station.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace corvidel::modGeneral {

namespace {

// The classic runtime's error for a window reference that is not set.
constexpr int ObjectNotSet = 91;

constexpr double TwipsPerInch = 1440.0;

} // namespace

TwipsPerPixel twipsPerPixel(const QScreen *screen)
{
    TwipsPerPixel tpp;
    if (screen && screen->logicalDotsPerInchX() > 0 && screen->logicalDotsPerInchY() > 0) {
        tpp.x = TwipsPerInch / screen->logicalDotsPerInchX();
        tpp.y = TwipsPerInch / screen->logicalDotsPerInchY();
    }
    return tpp;
}

TwipsPerPixel twipsPerPixel(const QWidget *w)
{
    const QScreen *screen = w ? w->screen() : nullptr;
    return twipsPerPixel(screen ? screen : QGuiApplication::primaryScreen());
}

long pixelsToTwips(int pixels, double twipsPerPixel)
{
    // lrint rounds in the default mode, to nearest with halves to even.
    return std::lrint(pixels * twipsPerPixel);
}

int twipsToPixels(double twips, double twipsPerPixel)
{
    return static_cast<int>(std::lrint(twips / twipsPerPixel));
}

QSize pixelsToTwips(const QSize &pixels, TwipsPerPixel tpp)
{
    return {static_cast<int>(pixelsToTwips(pixels.width(), tpp.x)),
            static_cast<int>(pixelsToTwips(pixels.height(), tpp.y))};
}

QSize twipsToPixels(const QSize &twips, TwipsPerPixel tpp)
{
    return {twipsToPixels(twips.width(), tpp.x), twipsToPixels(twips.height(), tpp.y)};
}

WorkArea workAreaOf(const QRect &pixels, TwipsPerPixel tpp)
{
    WorkArea area;
    area.pixels = pixels;
    // (right - left) with an exclusive right edge is the width.
    area.width = pixelsToTwips(pixels.width(), tpp.x);
    area.height = pixelsToTwips(pixels.height(), tpp.y);
    area.left = pixelsToTwips(pixels.left(), tpp.x);
    area.top = pixelsToTwips(pixels.top(), tpp.y);
    return area;
}

QRect outerGeometry(const QWidget *w)
{
    if (w->isWindow())
        return w->frameGeometry();
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

QPoint formCentre(const QRect &window, const QRect &parent, TwipsPerPixel tpp)
{
    const double parentLeft = pixelsToTwips(parent.x(), tpp.x);
    const double parentTop = pixelsToTwips(parent.y(), tpp.y);
    const double parentWidth = pixelsToTwips(parent.width(), tpp.x);
    const double parentHeight = pixelsToTwips(parent.height(), tpp.y);
    const double width = pixelsToTwips(window.width(), tpp.x);
    const double height = pixelsToTwips(window.height(), tpp.y);

    // Exact divisions; only the top is kept on the desktop.
    const double left = (parentWidth - width) / 2 + parentLeft;
    double top = (parentHeight - height) / 2 + parentTop;
    if (top < 0)
        top = 0;
    return {twipsToPixels(left, tpp.x), twipsToPixels(top, tpp.y)};
}

QPoint screenCentre(const QSize &window, const WorkArea &area, TwipsPerPixel tpp)
{
    // Integer division truncates toward zero, as the classic "\" does.
    const long top = (area.height - pixelsToTwips(window.height(), tpp.y)) / 2 + area.top;
    const long left = (area.width - pixelsToTwips(window.width(), tpp.x)) / 2 + area.left;
    return {twipsToPixels(left, tpp.x), twipsToPixels(top, tpp.y)};
}

namespace {

// Moves the outer top-left of `w` to `pos` (desktop coordinates) without resizing it.
void moveOuter(QWidget *w, const QPoint &pos)
{
    if (w->isWindow())
        w->move(pos); // a window's position is that of its frame
    else
        w->move(w->parentWidget()->mapFromGlobal(pos));
}

} // namespace

void CenterOnceFramed(QWidget *w, bool &placed, QWidget *parent, Station *st)
{
    if (placed || !parent || w->frameGeometry().size() == w->size())
        return;
    placed = true;
    CenterForm(w, QStringLiteral("Form"), parent, st);
}

void CenterForm(QWidget *w, const QString &mode, QWidget *parent, Station *st)
{
    const bool form = mode == QLatin1String("Form");
    if (!form && mode != QLatin1String("Screen"))
        return;
    if (!w || (form && !parent)) {
        if (st && st->msgBox)
            reportError(
                *st->msgBox, QStringLiteral("modGeneral CenterForm"),
                Fault{ObjectNotSet, QStringLiteral("Object variable or With block variable not set")});
        return;
    }

    if (form) {
        moveOuter(w, formCentre(outerGeometry(w), outerGeometry(parent), twipsPerPixel(parent)));
        return;
    }

    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const TwipsPerPixel tpp = twipsPerPixel(screen);
    const WorkArea area = workAreaOf(screen->availableGeometry(), tpp);
    if (st) {
        st->gtWorkArea = area.pixels;
        st->glWorkWidth = area.width;
        st->glWorkHeight = area.height;
        st->glWorkLeft = area.left;
        st->glWorkTop = area.top;
    }
    moveOuter(w, screenCentre(outerGeometry(w).size(), area, tpp));
}

void SetFormTopMost(QWidget *w, bool on)
{
    if (!w)
        return;
    QWidget *win = w->window();
    // Changing the widget's flags through setWindowFlags would re-create the native window;
    // the flag goes to the existing QWindow, and the widget's copy is kept in step.
    Qt::WindowFlags flags = win->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    win->overrideWindowFlags(flags);
    if (QWindow *handle = win->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
    // Only the stacking band changes: a hidden or minimised window stays as it is, so that
    // clearing the band never brings a window the user put away back on screen.
}

void SetLockWindow(WindowLock &lock, QWidget *w, bool on)
{
    if (on)
        lock.lock(w);
    else
        lock.unlock();
}

void keepTitleWhole(QWidget *window)
{
    // An icon and three buttons beside the title, at the sizes desktops draw them.
    constexpr int TitleBarChrome = 96;
    QString title = window->windowTitle();
    const QString name = QGuiApplication::applicationDisplayName();
    if (!name.isEmpty() && !title.endsWith(name))
        title += (title.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + name;
    const int needed = window->fontMetrics().horizontalAdvance(title) + TitleBarChrome;
    auto *box = qobject_cast<QBoxLayout *>(window->layout());
    if (box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        // A strut holds also where the layout fixes the window's size.
        const QMargins m = box->contentsMargins();
        box->addStrut(needed - m.left() - m.right());
    } else {
        window->setMinimumWidth(qMax(window->minimumWidth(), needed));
    }
}

} // namespace corvidel::modGeneral
