#pragma once
#include <cstdint>

// Memory that the resource manager handed out for a loaded block, with how it
// was taken: from movable global memory (locked while held; its handle set)
// or from the heap (no handle). Freeing goes by the record, never by the size.
struct VRSResourceMemory {
    uint8_t* data = nullptr;
    void* globalHandle = nullptr;
};
