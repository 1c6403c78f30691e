#pragma once

#include <QString>

namespace corvidel {

// One running station per user: a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else corvidel-<uid> in the temporary folder). The lock is held while the
// object lives, and ends with its process however that ends.
//
// The fallback folder lives where every user may create files, so it is trusted only when it
// is a real folder owned by this user that nobody else can enter: otherwise another user
// could hold or plant the lock and keep this user's station from starting.
class SingleInstance
{
public:
    enum class Outcome { Acquired, AlreadyRunning, UnsafeFolder };

    SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;
    ~SingleInstance();

    Outcome tryAcquire();
    QString lockPath() const { return m_path; }
    // Why the runtime folder or the lock file in it was refused, after UnsafeFolder.
    QString problem() const { return m_problem; }

    // The folder for the lock, or an empty text with `problem` saying why there is none.
    static QString runtimeFolder(QString &problem);

private:
    QString m_path;
    QString m_problem;
    int m_fd = -1;
};

} // namespace corvidel
