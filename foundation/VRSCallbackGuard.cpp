#include "foundation/VRSCallbackGuard.h"

namespace {
std::exception_ptr pending;
}

void VRSCallbackGuard::Keep(std::exception_ptr exception) noexcept {
    if (!pending)
        pending = exception;
}

bool VRSCallbackGuard::HasPending() { return static_cast<bool>(pending); }

void VRSCallbackGuard::RethrowPending() {
    if (!pending)
        return;
    std::exception_ptr exception = pending;
    pending = nullptr;
    std::rethrow_exception(exception);
}
