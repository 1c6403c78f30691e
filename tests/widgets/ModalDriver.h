#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace corvidel::test {

// Runs `act` on the modal window once it is up, from inside that window's own event loop:
// how a test answers a box shown with exec(). `act` must close the window.
void onModal(std::function<void(QWidget *)> act);

// The child of `w` with this objectName and type.
template<typename T>
T *child(const QWidget *w, const QString &name)
{
    return w->findChild<T *>(name);
}

// Twice the centre of a rectangle, so that half pixels stay whole.
inline QPoint doubleCentre(const QRect &r)
{
    return {2 * r.x() + r.width(), 2 * r.y() + r.height()};
}

} // namespace corvidel::test
