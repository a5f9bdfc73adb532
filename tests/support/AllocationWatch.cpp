#include "tests/support/AllocationWatch.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

// The program's allocation functions are the product's own (they all end in
// the C run time's malloc), so the watch stands in the program's import of
// malloc instead and passes every call on.
extern "C" void* (*__MINGW_IMP_SYMBOL(malloc))(size_t);

namespace {

using MallocFunction = void* (*)(size_t);

std::atomic<size_t> largest{0};
std::atomic<size_t> count{0};
// The count at which an allocation is refused; none at the largest.
std::atomic<size_t> refusedAt{SIZE_MAX};
MallocFunction original = nullptr;

void* WatchedMalloc(size_t size) {
    if (count.fetch_add(1, std::memory_order_relaxed) == refusedAt.load(std::memory_order_relaxed))
        return nullptr;
    size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
    return original(size);
}

void SetImport(MallocFunction function) {
    DWORD oldProtection = 0;
    VirtualProtect(&__MINGW_IMP_SYMBOL(malloc), sizeof(MallocFunction), PAGE_READWRITE, &oldProtection);
    __MINGW_IMP_SYMBOL(malloc) = function;
    VirtualProtect(&__MINGW_IMP_SYMBOL(malloc), sizeof(MallocFunction), oldProtection, &oldProtection);
}

// The program's first exception makes the run time sort its unwind tables,
// a large allocation of its own; it is made before the watch starts.
void WarmUpExceptions() {
    static const bool done = [] {
        try {
            throw 0;
        } catch (int) {
        }
        return true;
    }();
    (void)done;
}

} // namespace

AllocationWatch::AllocationWatch() {
    WarmUpExceptions();
    largest = 0;
    count = 0;
    refusedAt = SIZE_MAX;
    original = __MINGW_IMP_SYMBOL(malloc);
    SetImport(WatchedMalloc);
}

AllocationWatch::~AllocationWatch() { SetImport(original); }

size_t AllocationWatch::Largest() const { return largest; }

size_t AllocationWatch::Count() const { return count; }

void AllocationWatch::RefuseOneAfter(size_t granted) { refusedAt = count + granted; }
