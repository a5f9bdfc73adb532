#pragma once
// FilterRequest: a filter context asking for one file, filled as the entry
// functions fill it, whose progress callback notes every report and can
// cancel at the report given; and the result list's first entry, taken out.
#include <string>
#include <vector>

#include "imagefilters/VRSImageFilterContext.h"
#include "imagefilters/VRSImageFilterEntry.h"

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
