#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace corvidel {

// One running station per user: a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else /tmp/corvidel-<uid>). The lock is held while the object lives; a
// lock left by a crashed copy is taken over.
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();

    // True when this is the only copy (the lock is now held by this object).
    bool tryAcquire();
    QString lockPath() const { return m_path; }

    static QString runtimeFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace corvidel
