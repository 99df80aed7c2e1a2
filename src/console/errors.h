#pragma once
// The single error path of the platform: a failing operation reports an error number to the
// handler that start-up installs, and is tried again once the handler returns.

#include <functional>
#include <stdexcept>
#include <string>

namespace kw {

// Error numbers the platform reports, in the numbering the game's screens know.
enum ErrorNumber : int {
    kIllegalArgument = 5,
    kDeviceTimeout = 24,
    kDeviceFault = 25,
    kFileNotFound = 53,
    kDeviceIoError = 57,
    kPermissionDenied = 70,
    kDiskNotReady = 71,
    kDiskMediaError = 72,
};

// Maps an errno value from the operating system to the error number shown to the player.
int errorNumberForErrno(int errnoValue);

// Thrown when an operation fails and no handler can take the error (none installed yet, or the
// handler itself is running). Start-up installs the handler first, so in play this only reaches
// tests and tools.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(int errorNumber);
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

class ErrorChannel {
public:
    using Handler = std::function<void(int errorNumber)>;

    void install(Handler handler) { handler_ = std::move(handler); }
    bool installed() const { return static_cast<bool>(handler_); }

    // Hands the error to the handler. Returns once the handler has returned; the caller then
    // tries its operation again. A report made while the handler is already running is not
    // shown again (that would recurse without end): it throws PlatformError instead, as does a
    // report with no handler installed.
    // Returns whether to try again: not once retries have been stopped.
    bool report(int errorNumber);

    // No failed operation is tried again from here on, and no error is shown any more: once the
    // input has ended nobody can answer the screen, and the game returns up its stack.
    void stopRetries() { retriesStopped_ = true; }
    bool retriesStopped() const { return retriesStopped_; }

    // For an argument error the operation cannot succeed on a retry, so it is reported once and
    // then skipped. A nested report is dropped; with no handler installed it throws.
    void reportOnce(int errorNumber);

    bool handling() const { return handling_; }

private:
    Handler handler_;
    bool handling_ = false;
    bool retriesStopped_ = false;
};

}  // namespace kw
