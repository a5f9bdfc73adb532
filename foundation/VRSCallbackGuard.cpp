#include "foundation/VRSCallbackGuard.h"

#include <windows.h>

#include "foundation/VRSException.h"

namespace {
std::exception_ptr pending;
}

// Only the first exception is kept; a later one thrown by pointer (a reported
// or an assertion exception) is deleted, so dropping it leaks nothing.
void VRSCallbackGuard::Keep(std::exception_ptr exception) noexcept {
    if (!pending) {
        pending = exception;
        return;
    }
    VRSRunSwallowing([&] { std::rethrow_exception(exception); });
}

bool VRSCallbackGuard::HasPending() { return static_cast<bool>(pending); }

void VRSCallbackGuard::RethrowPending() {
    if (!pending)
        return;
    std::exception_ptr exception = pending;
    pending = nullptr;
    std::rethrow_exception(exception);
}

bool VRSCallbackGuard::NextMessage(MSG& message) {
    const bool more = GetMessageA(&message, nullptr, 0, 0) > 0;
    RethrowPending();
    return more;
}
