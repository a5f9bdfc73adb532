#pragma once
#include "core/publication/VRSChapter.h"

// The chapter the class registry makes for class code {0,2}: it holds its
// record and reads itself and its pages' records from the publication.
class VRSPlayerChapter : public VRSChapter {
public:
    using VRSChapter::VRSChapter;

    // Opens the chapter's folder, reads the record from its first entry and
    // then the pages (their records only).
    void Read(VRSCompiledFile& file) override;
    VRSChapterProperties* GetProperties() override { return &properties; }

private:
    VRSChapterProperties properties;
};
