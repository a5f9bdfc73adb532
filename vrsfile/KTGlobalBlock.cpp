#include "vrsfile/KTGlobalBlock.h"

bool KTGlobalBlock::Allocate(size_t bytes) {
    Free();
    return Adopt(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes));
}

bool KTGlobalBlock::Adopt(HGLOBAL block) {
    Free();
    if (!block)
        return false;
    void* locked = GlobalLock(block);
    if (!locked) {
        GlobalFree(block);
        return false;
    }
    handle = block;
    data = static_cast<uint8_t*>(locked);
    size = GlobalSize(block);
    return true;
}

void KTGlobalBlock::Free() {
    if (!handle)
        return;
    GlobalUnlock(handle);
    GlobalFree(handle);
    handle = nullptr;
    data = nullptr;
    size = 0;
}

HGLOBAL KTGlobalBlock::Release() {
    HGLOBAL released = handle;
    if (released)
        GlobalUnlock(released);
    handle = nullptr;
    data = nullptr;
    size = 0;
    return released;
}
