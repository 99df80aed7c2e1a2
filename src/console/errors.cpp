/*
 * Maps errno values to the console's error numbers and passes errors to a single handler. The
 * handler runs inside report, whose result tells the caller whether retrying is still allowed.
 * With no handler, the error is thrown as PlatformError.
 */
#include "console/errors.h"

#include <cerrno>

namespace kw {

int errorNumberForErrno(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EISDIR:
            return kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return kPermissionDenied;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case EAGAIN:
            return kDiskNotReady;
        case EIO:
        case EBADMSG:
            return kDiskMediaError;
        case ETIMEDOUT:
            return kDeviceTimeout;
        case EFAULT:
            return kDeviceFault;
        default:
            return kDeviceIoError;
    }
}

PlatformError::PlatformError(int errorNumber)
    : std::runtime_error("platform error " + std::to_string(errorNumber)),
      errorNumber_(errorNumber) {}

bool ErrorChannel::report(int errorNumber) {
    if (retriesStopped_) return false;
    // An error raised while the handler runs is thrown too, so handling never nests.
    if (!handler_ || handling_) throw PlatformError(errorNumber);
    handling_ = true;
    try {
        handler_(errorNumber);
    } catch (...) {
        // Without this, later errors would be taken for nested ones.
        handling_ = false;
        throw;
    }
    handling_ = false;
    return !retriesStopped_;
}

void ErrorChannel::reportOnce(int errorNumber) {
    if (handling_) return;
    report(errorNumber);
}

}  // namespace kw
