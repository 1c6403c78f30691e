#pragma once

#include "Fault.h"

#include <QString>

namespace corvidel {

// An exclusive advisory fcntl lock over a whole open file, for one read-modify-write of a
// shared file. It is an open-file-description lock (F_OFD_SETLK): it belongs to this opening
// alone, so reading the same file through another descriptor and closing it, as the record
// and settings code does, does not drop it, and two threads of one process exclude each other.
// Local disks, NFS and CIFS all honour it. The lock covers one byte far beyond any data, not
// the data itself: an SMB server enforces byte-range locks on reads and writes, and the data
// must stay readable by other stations and writable through the holder's other descriptors.
// A lock that is not had within the wait is a Fault: a station never writes a shared file
// unguarded.
class FileLock
{
public:
    // How long a station waits for another station's read-modify-write.
    static constexpr int DefaultWaitMs = 4000;
    // The byte every station locks: 1 GiB, past the end of any file of ours.
    static constexpr long long LockByte = 0x40000000;
    // The byte of the profile file held for a whole backup, beside the one of its writes.
    static constexpr long long BackupLockByte = LockByte + 1;

    FileLock() = default;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock() { release(); }

    // Locks `byte` of `fd` (open for writing), polling with short sleeps for at most `waitMs`.
    // `path` only names the file in the fault.
    Fault acquire(int fd, const QString &path, int waitMs = DefaultWaitMs, long long byte = LockByte);
    void release();
    bool isHeld() const { return m_fd >= 0; }
    // Whether the last acquire failed only because another holder kept it past the wait.
    bool timedOut() const { return m_timedOut; }

private:
    int m_fd = -1;
    bool m_timedOut = false;
    long long m_byte = LockByte;
};

} // namespace corvidel
