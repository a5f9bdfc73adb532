#pragma once
// The stored record of a scroll bar, written into its folder: the scroll
// bar's fields in the folder's data block (with four codes after the down
// button in publications of format 0x00100001 and older), the hot-spot
// record as the folder's first keyless entry. `storedFields` cuts the data
// after that numbered field.
//
//   ScrollbarFields f;
//   f.target = {1, 4, 1};
//   f.storedFields = 7;
//   WriteScrollbarRecord(writer.Slot(0).Object(1, 16, 1), f);
#include <cstdint>

#include "tests/support/HotSpotRecordWriter.h"

struct ScrollbarFields {
    // The format whose records hold the four codes that readers skip.
    static constexpr uint32_t LegacyCodesVersion = 0x00100001;
    static constexpr StoredCode SkippedCode{9, 9, 9};

    HotSpotFields hotSpot;
    StoredCode target{0, 0, 0};
    uint32_t vertical = 1;
    StoredCode upButton{0, 0, 0};
    StoredCode downButton{0, 0, 0};
    StoredCode thumb{0, 0, 0};
    StoredCode track{0, 0, 0};
    double pageRatio = 0.1;
    double positionRatio = 0.0;
    uint8_t frame = 0;
    uint8_t proportionalThumb = 1;

    int storedFields = 10;
};

void WriteScrollbarRecord(FolderWriter& folder, const ScrollbarFields& fields);
