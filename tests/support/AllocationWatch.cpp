#include "tests/support/AllocationWatch.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

// The program's allocation functions are the product's own (they all end in
// the C run time's malloc), so the watch stands in the program's import of
// malloc instead and passes every call on.
extern "C" void* (*__MINGW_IMP_SYMBOL(malloc))(size_t);
// Likewise the program's import of GlobalAlloc, whose slot carries the
// stdcall decoration.
extern HGLOBAL(WINAPI* importedGlobalAlloc)(UINT, SIZE_T) asm("__imp__GlobalAlloc@8");

namespace {

using MallocFunction = void* (*)(size_t);
using GlobalAllocFunction = HGLOBAL(WINAPI*)(UINT, SIZE_T);

std::atomic<size_t> largest{0};
std::atomic<size_t> largestGlobal{0};
std::atomic<size_t> count{0};
// The count at which an allocation is refused; none at the largest.
std::atomic<size_t> refusedAt{SIZE_MAX};
MallocFunction original = nullptr;
GlobalAllocFunction originalGlobalAlloc = nullptr;

void NoteLargest(std::atomic<size_t>& record, size_t size) {
    size_t seen = record.load(std::memory_order_relaxed);
    while (size > seen && !record.compare_exchange_weak(seen, size)) {
    }
}

void* WatchedMalloc(size_t size) {
    if (count.fetch_add(1, std::memory_order_relaxed) == refusedAt.load(std::memory_order_relaxed))
        return nullptr;
    NoteLargest(largest, size);
    return original(size);
}

HGLOBAL WINAPI WatchedGlobalAlloc(UINT flags, SIZE_T size) {
    NoteLargest(largestGlobal, size);
    return originalGlobalAlloc(flags, size);
}

template <typename Function>
void SetImport(Function& slot, Function function) {
    DWORD oldProtection = 0;
    VirtualProtect(&slot, sizeof(Function), PAGE_READWRITE, &oldProtection);
    slot = function;
    VirtualProtect(&slot, sizeof(Function), oldProtection, &oldProtection);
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
    largestGlobal = 0;
    count = 0;
    refusedAt = SIZE_MAX;
    original = __MINGW_IMP_SYMBOL(malloc);
    originalGlobalAlloc = importedGlobalAlloc;
    SetImport(__MINGW_IMP_SYMBOL(malloc), MallocFunction(WatchedMalloc));
    SetImport(importedGlobalAlloc, GlobalAllocFunction(WatchedGlobalAlloc));
}

AllocationWatch::~AllocationWatch() {
    SetImport(importedGlobalAlloc, originalGlobalAlloc);
    SetImport(__MINGW_IMP_SYMBOL(malloc), original);
}

size_t AllocationWatch::Largest() const { return largest; }

size_t AllocationWatch::Count() const { return count; }

size_t AllocationWatch::LargestGlobal() const { return largestGlobal; }

void AllocationWatch::RefuseOneAfter(size_t granted) { refusedAt = count + granted; }
