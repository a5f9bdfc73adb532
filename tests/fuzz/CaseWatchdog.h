#pragma once
// CaseWatchdog: the watching side of the damaged-file driver. Runs the cases
// of one format in reading processes of this same program, as many cases a
// process as come back, and gives each case a time bound; a case that
// crashes its process, outlives its bound or passes its memory bound is a
// finding: told, its file kept in the findings folder, and the reading
// started again after it. A finding is the platform's when the crash or the
// hang is in code outside the program (the platform's libraries), the
// process was given up by the platform's own assertion, or its memory grew
// with no block of the program's own past the bound.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzFormats.h"

struct Finding {
    std::string format;
    int32_t index;
    std::string what;
    std::string kept; // the path of the file kept
    bool platform;    // in the platform's code, not the player's
};

class CaseWatchdog {
public:
    CaseWatchdog(std::string program, std::string findings, uint32_t seed, uint32_t caseMilliseconds);

    // Runs the cases 0 to before count; the findings are added to those so far.
    void Run(const FuzzFormat& format, int32_t count);
    const std::vector<Finding>& Findings() const { return findings; }
    // The findings in the player's own code.
    size_t OwnFindings() const;

private:
    // Runs one process from the first case; returns the case after the last
    // it read, or after the one that ended it.
    int32_t RunFrom(const FuzzFormat& format, int32_t first, int32_t count);
    void Record(const FuzzFormat& format, int32_t index, const std::string& what, bool platform);

    std::string program;
    std::string folder;
    uint32_t seed;
    uint32_t caseMilliseconds;
    std::vector<Finding> findings;
};
