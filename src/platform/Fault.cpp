/*
 * Maps errno values and QFileDevice error codes onto Fault values with the classic numbers of
 * errnum and English descriptions. Zero and NoError give an empty Fault, which is no error. An
 * errno without a classic mapping keeps its own number and the system's text. fileError adds the
 * path in brackets, a detail translatedDescription can cut off.
 */
#include "Fault.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace corvidel {

Fault Fault::fromErrno(int err)
{
    switch (err) {
    case 0:
        return {};
    case ENOENT:
        return {errnum::FileNotFound, QStringLiteral("File not found")};
    case EACCES:
    // EPERM and EROFS are reported as permission denied too.
    case EPERM:
    case EROFS:
        return {errnum::PermissionDenied, QStringLiteral("Permission denied")};
    case ENOTDIR:
        return {errnum::PathNotFound, QStringLiteral("Path not found")};
    case EIO:
        return {errnum::DeviceIoError, QStringLiteral("Device I/O error")};
    case ENAMETOOLONG:
    case EINVAL:
        return {errnum::BadFileNameOrNumber, QStringLiteral("Bad file name or number")};
    default:
        // Number is the errno itself; the text comes from strerror in the local encoding.
        return {err, QString::fromLocal8Bit(std::strerror(err))};
    }
}

Fault Fault::fileError(const QString &path, int qfileError, const QString &qtText)
{
    // Example: empty Qt text and path "/srv/a.ini" give "Path/File access error (/srv/a.ini)".
    QString text = qtText.isEmpty() ? QStringLiteral("Path/File access error") : qtText;
    if (!path.isEmpty())
        text += QStringLiteral(" (") + path + QLatin1Char(')');
    switch (qfileError) {
    case QFileDevice::NoError:
        return {};
    case QFileDevice::PermissionsError:
        return {errnum::PermissionDenied, text};
    case QFileDevice::OpenError:
        // Qt folds "not found" into OpenError; errno still tells them apart.
        if (errno == ENOENT)
            return {errnum::FileNotFound, text};
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return {errnum::PermissionDenied, text};
        return {errnum::PathFileAccessError, text};
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        // Read, write and resource failures all become device I/O error 57.
        return {errnum::DeviceIoError, text};
    default:
        return {errnum::PathFileAccessError, text};
    }
}

} // namespace corvidel
