/*
 * Checks a shown window the way a user or a screen reader meets it. layoutFaults walks the widget
 * tree down through visible children that are in sight, testing each against its parent's
 * rectangle, its siblings and, for scroll areas, their scroll bars. tabOrderFaults takes the ring
 * from tabChain and rotates it to start at the top-left control in sight. It then checks that each
 * control is reached once and that each step follows reading order. unnamedControls asks the
 * accessibility layer for the name of each focusable widget it keeps. The fault functions return
 * readable lines rather than failing themselves.
 */
#include "WindowChecks.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace corvidel::test {

namespace {

QString nameOf(const QWidget *w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
    return name + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QList<QWidget *> shownChildren(const QWidget *parent, const QWidget *window, const QStringList &outOfSight)
{
    QList<QWidget *> shown;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // A name in outOfSight drops the widget and, because checkChildren recurses only into what
        // this returns, its whole subtree; separate windows are left out too.
        if (w && !w->isWindow() && w->isVisibleTo(window) && !outOfSight.contains(w->objectName()))
            shown << w;
    }
    return shown;
}

void checkScrollBar(const QAbstractScrollArea *area, const QScrollBar *bar, QStringList &faults)
{
    if (!bar || !bar->isVisibleTo(area->window()))
        return;
    // The bar may sit in a container inside the area, so its position is mapped into area
    // coordinates before the containment test.
    const QRect inArea(bar->mapTo(area, QPoint(0, 0)), bar->size());
    if (!area->rect().contains(inArea))
        faults << nameOf(area) + QStringLiteral(": scroll bar ") + rectText(inArea) +
                      QStringLiteral(" outside ") + rectText(area->rect());
    const QSize least = bar->minimumSizeHint();
    const bool vertical = bar->orientation() == Qt::Vertical;
    // Only the length along the bar is checked: a vertical bar 30 px high with a hinted minimum
    // height of 45 is reported as cut.
    if ((vertical ? bar->height() < least.height() : bar->width() < least.width()))
        faults << nameOf(area) + QStringLiteral(": scroll bar cut to ") + rectText(bar->rect());
}

void checkChildren(const QWidget *parent, const QWidget *window, const QStringList &outOfSight,
                   QStringList &faults)
{
    const QList<QWidget *> shown = shownChildren(parent, window, outOfSight);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QWidget *w = shown[i];
        // geometry() is in the parent's coordinates, so it is compared with parent->rect(), whose
        // origin is 0,0.
        if (!parent->rect().contains(w->geometry()))
            faults << nameOf(w) + QStringLiteral(" at ") + rectText(w->geometry()) +
                          QStringLiteral(" outside ") + nameOf(parent) + QLatin1Char(' ') +
                          rectText(parent->rect());
        if (w->width() <= 0 || w->height() <= 0)
            faults << nameOf(w) + QStringLiteral(" has no room: ") + rectText(w->geometry());
        // Starting at i + 1 reports each overlapping pair once, and only among siblings; widgets
        // under different parents are never compared.
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            if (w->geometry().intersects(shown[j]->geometry()))
                faults << nameOf(w) + QLatin1Char(' ') + rectText(w->geometry()) +
                              QStringLiteral(" overlaps ") + nameOf(shown[j]) + QLatin1Char(' ') +
                              rectText(shown[j]->geometry());
        }
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w)) {
            checkScrollBar(area, area->verticalScrollBar(), faults);
            checkScrollBar(area, area->horizontalScrollBar(), faults);
        }
        checkChildren(w, window, outOfSight, faults);
    }
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w);
}

bool takesTab(const QWidget *w, const QWidget *window)
{
    // A widget with a focus proxy hands its focus on, so it is not counted as a Tab stop itself.
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() &&
           w->isVisibleTo(window);
}

bool insideSomeControl(const QWidget *w, const QWidget *window)
{
    // Stops below the window, so the window never counts as an enclosing control; a combo box's
    // line edit or a view's viewport is skipped through this.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (isControl(p))
            return true;
    }
    return false;
}

} // namespace

QStringList layoutFaults(const QWidget *window, const QStringList &outOfSight)
{
    QStringList faults;
    checkChildren(window, window, outOfSight, faults);
    return faults;
}

QList<QWidget *> tabChain(QWidget *window)
{
    QList<QWidget *> chain;
    // Follows the focus ring until it comes back to the window or breaks off, keeping only widgets
    // that Tab would stop at.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (takesTab(w, window))
            chain << w;
    }
    return chain;
}

QStringList tabOrderFaults(QWidget *window, const QStringList &outOfSight)
{
    QStringList faults;
    QList<QWidget *> chain = tabChain(window);
    // Tab goes round: read the round from the control at the top left.
    const auto at = [window](const QWidget *w) { return w->mapTo(window, QPoint(0, 0)); };
    // Controls in sight sort before those out of sight, then by top edge and then left edge in
    // window coordinates; an empty chain leaves nothing to rotate.
    const auto first = std::min_element(chain.begin(), chain.end(), [&](const QWidget *a, const QWidget *b) {
        const bool aSeen = !outOfSight.contains(a->objectName());
        const bool bSeen = !outOfSight.contains(b->objectName());
        if (aSeen != bSeen)
            return aSeen;
        return std::pair(at(a).y(), at(a).x()) < std::pair(at(b).y(), at(b).x());
    });
    if (first != chain.end())
        std::rotate(chain.begin(), first, chain.end());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!isControl(w) || w->window() != window || !w->isEnabled() || !w->isVisibleTo(window) ||
            insideSomeControl(w, window) || w->focusProxy())
            continue;
        // A count of 0 means Tab never gets there; 2 or more means the ring passes it repeatedly.
        const qsizetype times = chain.count(w);
        if (times != 1)
            faults << nameOf(w) + QStringLiteral(" reached %1 times by Tab").arg(times);
    }
    const QWidget *previous = nullptr;
    for (const QWidget *w : chain) {
        if (outOfSight.contains(w->objectName()))
            continue;
        if (previous) {
            const QRect a(previous->mapTo(window, QPoint(0, 0)), previous->size());
            const QRect b(w->mapTo(window, QPoint(0, 0)), w->size());
            // Two controls share a row when their vertical spans overlap. After a control at 10,10
            // 80x20 (bottom 29), one at 100,15 is in order to its right, one at 10,40 is in order
            // below, and one at 10,5 only 4 px high is out of order.
            const bool sameRow = b.top() <= a.bottom() && a.top() <= b.bottom();
            const bool inOrder = sameRow ? b.left() > a.left() : b.top() > a.bottom();
            if (!inOrder)
                faults << QStringLiteral("Tab goes from ") + nameOf(previous) + QLatin1Char(' ') +
                              rectText(a) + QStringLiteral(" to ") + nameOf(w) + QLatin1Char(' ') +
                              rectText(b);
        }
        previous = w;
    }
    return faults;
}

QStringList unnamedControls(QWidget *window)
{
    QStringList faults;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        const QWidget *proxy = w->focusProxy();
        // The window itself is included and visibility is not required; widgets that take no
        // focus, belong to another window, hand focus to a widget outside themselves, or sit
        // inside a control are skipped.
        if (w->window() != window || w->focusPolicy() == Qt::NoFocus || (proxy && !w->isAncestorOf(proxy)) ||
            insideSomeControl(w, window))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        // A combo box reports its current text as its name here; what it is for must be set
        // all the same.
        const bool combo = qobject_cast<const QComboBox *>(w) != nullptr;
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty() || (combo && w->accessibleName().isEmpty()))
            faults << nameOf(window) + QStringLiteral(": ") + nameOf(w) + QStringLiteral(" has no accessible name");
    }
    return faults;
}

} // namespace corvidel::test
