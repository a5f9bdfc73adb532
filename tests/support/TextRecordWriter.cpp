/*
 * Writes a text object's record as a numbered list of steps run in order, so a test can cut it
 * short at a chosen field. The steps share the folder's data block, and some also add keyless
 * entries, whose order matters as much as that of the fields.
 */
#include "tests/support/TextRecordWriter.h"

#include <functional>

void WriteTextStyle(RecordWriter& data, const StoredTextStyle& style) {
    data.U32(style.mask).U32(0x300);
    // Only attributes whose bit is set are stored: mask 0x80 writes the colour but neither name
    // nor size.
    if (style.mask & 0x20)
        data.String(style.fontName);
    if (style.mask & 0x40)
        data.I32(style.fontSize);
    if (style.mask & 0x80)
        data.U32(style.textColour);
}

void WriteTextRecord(FolderWriter& folder, const TextFields& f) {
    WriteHotSpotRecord(folder, f.hotSpot);
    if (f.hotSpot.graphical.textPartSwitch != 0)
        return;
    RecordWriter& data = folder.Data();
    // A count set by the test wins over the list's size, so a record can claim more or fewer
    // entries than it holds.
    const uint32_t readAlong = f.readAlongCount.value_or(uint32_t(f.readAlongTagIds.size()));
    const uint32_t links = f.linkCount.value_or(uint32_t(f.linkIds.size()));
    const std::function<void()> fields[] = {
        [&] { data.String(f.rtf); },
        [&] { data.U8(uint8_t(f.verticalAlignment)); },
        [&] { data.U32(f.textFlags); },
        [&] { data.U32(f.defaultTabWidth); },
        [&] { data.I32(f.shadowX).I32(f.shadowY); },
        [&] { WriteTextStyle(data, f.defaultStyle); },
        [&] { WriteTextStyle(data, f.highlightStyle); },
        [&] { data.U32(readAlong); },
        [&] { for (uint32_t id : f.readAlongTagIds) data.U32(id); },
        [&] { for (uint32_t time : f.readAlongEndTimes) data.U32(time); },
        [&] { Code(data, f.readAlongSound); },
        [&] { data.U32(f.editFlags); },
        [&] { if (f.editFlags & 1) data.String(f.variableName); },
        [&] { if (f.editFlags & 1) data.U32(f.maxLength); },
        [&] { data.U32(links); },
        [&] { if (links > 0) for (const StoredTextStyle& style : f.linkStyles) WriteTextStyle(data, style); },
        [&] {
            for (uint32_t id : f.linkIds) {
                data.U32(id);
                // One entry per link here; the later step adds the second set only after all of
                // these.
                folder.Keyless().Data();
            }
        },
        [&] { Code(data, f.scrollbar); },
        [&] { Code(data, f.contentResource); },
        [&] { Code(data, f.extraCode); },
        [&] { for (size_t i = 0; i < f.linkIds.size(); ++i) folder.Keyless(); },
        [&] { data.U8(f.scrollMode); },
        [&] { data.U8(f.smoothTextOption); },
    };
    // With storedFields 12 the steps 0 to 11 run, and editFlags is the last field written.
    for (int n = 0; n < f.storedFields && n < int(std::size(fields)); ++n)
        fields[n]();
}
