#pragma once

#include <QString>

namespace corvidel {

// A failed operation, numbered as the classic runtime numbers its errors (53 file not found,
// 70 permission denied, 75 path/file access error, ...) or with the system's errno.
// Functions that can fail return one; nothing is thrown across a procedure.
struct Fault
{
    int number = 0;
    QString description;

    bool isError() const { return number != 0; }
    explicit operator bool() const { return isError(); }

    static Fault none() { return {}; }
    static Fault fromErrno(int err);
    // The error of a QFile/QSaveFile/QDir operation, mapped to the classic numbers.
    static Fault fileError(const QString &path, int qfileError, const QString &qtText);
};

namespace errnum {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIoError = 57;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int PrinterError = 482;
} // namespace errnum

} // namespace corvidel
