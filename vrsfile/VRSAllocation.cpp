// The global allocation functions, replaced so that an allocation failure can
// report the byte count it was asked for: the standard new-handler is not told.
#include "foundation/VRSException.h"

#include <cstdlib>
#include <new>

namespace {

thread_local size_t lastRequest = 0;

[[noreturn]] void ThrowNewFail() { throw VRSNewFailException(lastRequest); }

void* Allocate(size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    for (;;) {
        if (void* p = std::malloc(bytes))
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        lastRequest = bytes;
        handler();
    }
}

void* AllocateNoThrow(size_t bytes) noexcept {
    try {
        return Allocate(bytes);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void VRSInstallAllocationFailureHandler() { std::set_new_handler(ThrowNewFail); }

void* operator new(size_t bytes) { return Allocate(bytes); }
void* operator new[](size_t bytes) { return Allocate(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return AllocateNoThrow(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return AllocateNoThrow(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
