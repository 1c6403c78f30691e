/*
 * Lets a test answer a box shown with exec(). A timer polls every 10 ms, up to 500 more times, for
 * the active modal widget, then runs the action inside that window's own event loop.
 */
#include "ModalDriver.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvidel::test {

namespace {

void lookForModal(std::function<void(QWidget *)> act, int triesLeft)
{
    // Each try is a fresh single-shot timer, so the check runs from whatever event loop is
    // current, including one exec() started after onModal was called.
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        if (QWidget *w = QApplication::activeModalWidget())
            act(w);
        else if (triesLeft > 0)
            lookForModal(std::move(act), triesLeft - 1);
        else
            ADD_FAILURE() << "no modal window came up";
    });
}

} // namespace

void onModal(std::function<void(QWidget *)> act)
{
    lookForModal(std::move(act), 500);
}

} // namespace corvidel::test
