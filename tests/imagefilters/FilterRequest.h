#pragma once
// FilterRequest: a filter context asking for one file, filled as the entry
// functions fill it, whose progress callback notes every report and can
// cancel at the report given; and the result list's first entry, taken out.
// FileCase: a row of a table of files and the status their reader gives
// them. ExpectInformation: the checks of an information block.
// ExpectEntryHandsOut: the checks of an entry function that hands out the
// picture alone.
#include <cstdint>
#include <string>
#include <vector>

#include "imagefilters/VRSImageFilterContext.h"
#include "imagefilters/VRSImageFilterEntry.h"
#include "imagefilters/VRSImageFilterImporter.h"

class FilterRequest {
public:
    explicit FilterRequest(const std::string& path, bool load = true);
    FilterRequest(const FilterRequest&) = delete;
    FilterRequest& operator=(const FilterRequest&) = delete;
    ~FilterRequest();

    VRSImageFilterContext context = {};
    // The done values reported so far.
    std::vector<int32_t> reports;
    // The report (counted from 0) whose answer cancels; -1 for none.
    int cancelAt = -1;

    // Entry 0 of the list, which is then freed; its pictures become the
    // caller's. Empty without a list.
    VRSImageFilterEntry TakeFirst();

private:
    static int32_t Report(void* progress);
};

struct FileCase {
    const char* name;
    std::vector<uint8_t> bytes;
    VRSImageFilterError expected;
};

// The picture fields of an information block; the rest the tests check
// where it matters.
struct ExpectedInformation {
    uint16_t kind;
    uint16_t variant;
    int32_t width;
    int32_t height;
    uint16_t bits;
    uint16_t planes;
    int32_t colours;
    int32_t imageBytes;
};
void ExpectInformation(const VRSImageFilterInformation& information, const ExpectedInformation& expected);

// The entry hands out the picture of the file (of that width) and, for a
// file that is missing, 201 and no picture.
void ExpectEntryHandsOut(VRSImageFilterImporter::Entry entry, const std::vector<uint8_t>& bytes, const char* extension,
                         int32_t width);
