#pragma once
// RecordingFile: a real file that keeps a log of the platform reads made on
// it, so tests can see where and how much the code under test read. A read
// that reaches failFrom fails with nothing read, as a platform read error.
#include <cstdint>
#include <vector>

#include "vrsfile/KTWin32File.h"

class RecordingFile : public KTWin32File {
public:
    struct Access {
        int64_t offset;
        uint32_t count;
        uint32_t got;
    };

    using KTWin32File::KTWin32File;

    bool Read(void* buffer, uint32_t count, uint32_t& got) override {
        const int64_t offset = Tell();
        got = 0;
        const bool fails = failFrom >= 0 && offset + int64_t(count) > failFrom;
        const bool ok = !fails && KTWin32File::Read(buffer, count, got);
        reads.push_back({offset, count, got});
        return ok;
    }

    std::vector<Access> reads;
    int64_t failFrom = -1;
};
