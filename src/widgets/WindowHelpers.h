#pragma once

#include "WindowLock.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QScreen;
class QWidget;

namespace corvidel {
struct Station;
}

// Window placement and management. Form geometry is reckoned in twips (1/1440 inch), as the
// stored sizes are; the platform speaks pixels, so values are converted at the screen's
// logical resolution.
namespace corvidel::modGeneral {

// Twips per pixel, horizontally and vertically: 1440 per logical inch (15 at 96 DPI).
struct TwipsPerPixel
{
    double x = 15.0;
    double y = 15.0;
};

TwipsPerPixel twipsPerPixel(const QScreen *screen);
// Of the screen the widget is on (the primary screen when it has none yet).
TwipsPerPixel twipsPerPixel(const QWidget *w);

// Whole twips from pixels and back. Halves go to the even neighbour, as the classic
// conversion to a whole number does.
long pixelsToTwips(int pixels, double twipsPerPixel);
int twipsToPixels(double twips, double twipsPerPixel);
QSize pixelsToTwips(const QSize &pixels, TwipsPerPixel tpp);
QSize twipsToPixels(const QSize &twips, TwipsPerPixel tpp);

// The desktop work area: in pixels as the platform reports it, and its twip figures.
struct WorkArea
{
    QRect pixels;
    long width = 0;  // glWorkWidth
    long height = 0; // glWorkHeight
    long left = 0;   // glWorkLeft
    long top = 0;    // glWorkTop
};

WorkArea workAreaOf(const QRect &pixels, TwipsPerPixel tpp);

// What the window covers on the desktop, frame included; a child widget's own rectangle in
// desktop coordinates.
QRect outerGeometry(const QWidget *w);

// Where CenterForm puts a window (outer top-left, pixels). "Form": centred over the parent,
// the top kept at 0 or below, the left not limited.
QPoint formCentre(const QRect &window, const QRect &parent, TwipsPerPixel tpp);
// "Screen": centred in the work area.
QPoint screenCentre(const QSize &window, const WorkArea &area, TwipsPerPixel tpp);

// Places `w` by `mode`: "Form" over `parent`; "Screen" in the work area of the window's
// screen, which also refreshes the station's work area figures (gtWorkArea, glWorkWidth,
// glWorkHeight, glWorkLeft, glWorkTop) when `st` is given. Any other mode, in any letter
// case, does nothing. "Form" without a parent reports the error through the station's box.
void CenterForm(QWidget *w, const QString &mode, QWidget *parent, Station *st);

// For a dialog's show event: the window manager's frame is known only once the window is up,
// so the dialog is centred over `parent` again, frame included, the first time it has one.
// `placed` remembers that it was done; nothing happens without a parent.
void CenterOnceFramed(QWidget *w, bool &placed, QWidget *parent, Station *st);

// Puts the window into the stay-on-top band or takes it out; nothing else about it changes.
void SetFormTopMost(QWidget *w, bool on);

// Suspends (lock) or resumes drawing. One window at a time: locking another releases the
// first, and releasing resumes whichever window is locked.
void SetLockWindow(WindowLock &lock, QWidget *w, bool on);

// Makes the window wide enough for its title as the desktop shows it (Qt adds the program's
// name) beside the title bar's icon and buttons, so that the title is never cut off. Call
// once the window has its title and its layout.
void keepTitleWhole(QWidget *window);

} // namespace corvidel::modGeneral
