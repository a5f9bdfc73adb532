#include "foundation/VRSCallbackGuard.h"

#include "foundation/VRSException.h"

namespace {
std::exception_ptr pending;
}

// Only the first exception is kept; a later reported one thrown by pointer
// is deleted, so dropping it leaks nothing.
void VRSCallbackGuard::Keep(std::exception_ptr exception) noexcept {
    if (!pending) {
        pending = exception;
        return;
    }
    try {
        std::rethrow_exception(exception);
    } catch (VRSException* reported) {
        delete reported;
    } catch (...) {
    }
}

bool VRSCallbackGuard::HasPending() { return static_cast<bool>(pending); }

void VRSCallbackGuard::RethrowPending() {
    if (!pending)
        return;
    std::exception_ptr exception = pending;
    pending = nullptr;
    std::rethrow_exception(exception);
}
