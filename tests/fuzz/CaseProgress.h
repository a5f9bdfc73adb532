#pragma once
// CaseProgress: what a reading process tells the driver that watches it,
// through memory the two share: the case it is reading, and how a case
// ended that ended the process. The driver restarts the reading after a
// case that ends it.
#include <cstdint>

#include <windows.h>

struct CaseProgress {
    volatile LONG current = -1;     // the case being read; -1 before the first
    volatile LONG finished = 0;     // cases read, counted from the first asked for
    volatile LONG fault = 0;        // the exception code of a crash, 0 without one
    volatile LONG largest = 0;      // kilobytes of the largest block a case asked for
    volatile LONG peak = 0;         // kilobytes of the process's peak working set
    volatile LONG faultAddress = 0; // where the crash was
    // The code the player's code runs in: the reading program's image and
    // the C run time it calls (its copies and fills act for the player).
    volatile LONG imageStart = 0;
    volatile LONG imageEnd = 0;
    volatile LONG runTimeStart = 0;
    volatile LONG runTimeEnd = 0;
};

// How a reading process ends when a case is over its memory bound.
constexpr UINT MemoryExit = 0x4D454D;
// How it ends after a crash that its filter saw.
constexpr UINT FaultExit = 0x464C54;
