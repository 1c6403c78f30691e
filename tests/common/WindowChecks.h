#pragma once

#include <QList>
#include <QStringList>

class QWidget;

namespace corvidel::test {

// What a user would see wrong in a window's layout: a visible part reaching outside its
// parent, two visible siblings over each other, a scroll bar cut short. `outOfSight` names
// parts placed out of sight on purpose; they and their children are left out. Empty when
// the window is sound.
QStringList layoutFaults(const QWidget *window, const QStringList &outOfSight = {});

// The window's controls in the order Tab visits them, from the first.
QList<QWidget *> tabChain(QWidget *window);

// Faults of the tab order: an enabled visible control that Tab never reaches or reaches
// twice, and a step that goes back up or to the left against the reading order (parts out
// of sight are skipped in that comparison).
QStringList tabOrderFaults(QWidget *window, const QStringList &outOfSight = {});

// Controls a screen reader could not name: every widget of the window that takes focus, shown
// or not, whose accessible interface gives no name. Parts of a control (a combo box's editor,
// a view's viewport) and widgets passing their focus on are left out: the control is what is
// announced. Each fault names the window and the widget.
QStringList unnamedControls(QWidget *window);

} // namespace corvidel::test
