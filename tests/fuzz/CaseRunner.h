#pragma once
// CaseRunner: the reading side of the damaged-file driver, run in a process
// of its own: damages the format's files case after case from the seed,
// writes each to a file and reads it as the player would, telling the
// watching driver each case before it starts. A crash ends the process
// through a filter that notes the exception; a case that asks for more
// memory than its bound ends it too.
#include <cstdint>

#include "tests/fuzz/CaseProgress.h"
#include "tests/fuzz/FuzzFormats.h"

class CaseRunner {
public:
    CaseRunner(const FuzzFormat& format, uint32_t seed, CaseProgress& progress);

    // Reads the cases from first to before last; returns only when all came back.
    void Run(int32_t first, int32_t last);

    // The bytes of a case, the same on every run of the seed.
    static std::vector<uint8_t> CaseBytes(const FuzzFormat& format, uint32_t seed, int32_t index);

    // No block a damaged file makes may be larger than the largest picture
    // and its table, nor the process's touched memory grow past this.
    static constexpr size_t MostBlock = (256u << 20) + (64u << 10);
    static constexpr size_t MostPeak = 768u << 20;

private:
    static LONG WINAPI OnFault(EXCEPTION_POINTERS* pointers);
    static void OnAbort(int);

    const FuzzFormat& format;
    uint32_t seed;
    CaseProgress& progress;
};
