#pragma once

#include <QPointer>
#include <QWidget>

namespace corvidel {

// The one window whose drawing is suspended by SetLockWindow. The platform knew a single
// locked window per desktop; here whoever locks windows owns one of these, so that several
// stations in one process do not share it.
class WindowLock
{
public:
    WindowLock() = default;
    WindowLock(const WindowLock &) = delete;
    WindowLock &operator=(const WindowLock &) = delete;
    // A lock left behind must not leave a window frozen.
    ~WindowLock() { unlock(); }

    // Suspends drawing of `w`; a window locked before is released first.
    void lock(QWidget *w)
    {
        if (m_locked == w)
            return;
        unlock();
        m_locked = w;
        if (w)
            w->setUpdatesEnabled(false);
    }

    // Resumes drawing of whichever window is locked.
    void unlock()
    {
        if (m_locked)
            m_locked->setUpdatesEnabled(true);
        m_locked.clear();
    }

    QWidget *locked() const { return m_locked; }

private:
    QPointer<QWidget> m_locked;
};

} // namespace corvidel
