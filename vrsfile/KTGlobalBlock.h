#pragma once
#include <cstddef>
#include <cstdint>

#include <windows.h>

// A block of movable global memory, held locked while owned: the form in
// which pictures pass between the image loader, the outside readers and the
// code that draws them. Freed (unlocked first) when the owner ends.
class KTGlobalBlock {
public:
    KTGlobalBlock() = default;
    KTGlobalBlock(const KTGlobalBlock&) = delete;
    KTGlobalBlock& operator=(const KTGlobalBlock&) = delete;
    ~KTGlobalBlock() { Free(); }

    // A new zero-filled block of that size; false, owning nothing, when the
    // platform has none.
    bool Allocate(size_t size);
    // Takes over a block made by someone else and locks it; false, and the
    // block freed, when it cannot be locked. A null handle gives false.
    bool Adopt(HGLOBAL handle);
    void Free();
    // Unlocks the block and hands it over: the owner holds nothing after.
    HGLOBAL Release();

    uint8_t* Data() const { return data; }
    // The platform's size of the block, which may exceed the size asked.
    size_t Size() const { return size; }

private:
    HGLOBAL handle = nullptr;
    uint8_t* data = nullptr;
    size_t size = 0;
};
