#pragma once
// AllocationWatch: while one is alive, this test program notes the size of
// the largest single allocation, so a test can show that nothing was sized
// from an unchecked length, and counts the allocations, so a test can show
// that work which should reuse its memory allocates nothing; and it can
// refuse one allocation, so a test can show what running out of memory at
// that point does. It notes the largest global memory block asked for
// apart, since the pictures live in those. One watch at a time.
#include <cstddef>

class AllocationWatch {
public:
    AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;
    ~AllocationWatch();

    size_t Largest() const;
    size_t Count() const;
    size_t LargestGlobal() const;
    // The allocation after the next granted ones fails, once.
    void RefuseOneAfter(size_t granted);
};
