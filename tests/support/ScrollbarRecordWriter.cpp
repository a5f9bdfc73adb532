/*
 * Writes a scroll bar's record: an ordered table holds one writer for each field, the leading
 * storedFields of them run, and the hot spot's record follows.
 */
#include "tests/support/ScrollbarRecordWriter.h"

#include <functional>
#include <iterator>

void WriteScrollbarRecord(FolderWriter& folder, const ScrollbarFields& f) {
    RecordWriter& data = folder.Data();
    const std::function<void()> fields[] = {
        [&] { Code(data, f.target); },
        [&] { data.U32(f.vertical); },
        [&] { Code(data, f.upButton); },
        [&] {
            // The four extra codes belong to this entry, so storedFields does not count them.
            Code(data, f.downButton);
            if (data.GetVersion() <= ScrollbarFields::LegacyCodesVersion)
                for (int skipped = 0; skipped < 4; ++skipped)
                    Code(data, ScrollbarFields::SkippedCode);
        },
        [&] { Code(data, f.thumb); },
        [&] { Code(data, f.track); },
        [&] { data.F64(f.pageRatio); },
        [&] { data.F64(f.positionRatio); },
        [&] { data.U8(f.frame); },
        [&] { data.U8(f.proportionalThumb); },
    };
    // A count of 3 stops after upButton; one above ten writes all ten.
    for (int n = 0; n < f.storedFields && n < int(std::size(fields)); ++n)
        fields[n]();
    WriteHotSpotRecord(folder, f.hotSpot);
}
