#pragma once
// The stored record of a text object, written into its folder: the hot-spot
// record as the folder's first keyless entry, the text's fields in the
// folder's data block, each link's event map and then, after the codes, each
// link's event list as the folder's next keyless entries. `storedFields`
// cuts the record after that numbered field (fields the record holds only
// under a condition count whether or not they are written).
//
//   TextFields f;
//   f.rtf = "{\\rtf1 Hello}";
//   f.storedFields = 12;
//   WriteTextRecord(writer.Slot(0).Object(1, 4, 1), f);
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/HotSpotRecordWriter.h"

// A text style of the engine's stored form with the few attributes tests use.
struct StoredTextStyle {
    uint32_t mask = 0; // of FontName 0x20, FontSize 0x40, TextColour 0x80
    std::string fontName = "Arial";
    int32_t fontSize = 12;
    uint32_t textColour = 0;

    static StoredTextStyle Colour(uint32_t colour) { return {0x80, "Arial", 12, colour}; }
};

struct TextFields {
    HotSpotFields hotSpot;
    std::string rtf = "{\\rtf1 Text}";
    int8_t verticalAlignment = 0;
    uint32_t textFlags = 1;
    uint32_t defaultTabWidth = 30;
    int32_t shadowX = 3, shadowY = 3;
    StoredTextStyle defaultStyle{0xE0, "Arial", 12, 0};
    StoredTextStyle highlightStyle = StoredTextStyle::Colour(0x6464FF);
    std::vector<uint32_t> readAlongTagIds; // with the end times, N pairs
    std::vector<uint32_t> readAlongEndTimes;
    std::optional<uint32_t> readAlongCount; // none: the size of the lists
    StoredCode readAlongSound{0, 0, 0};
    uint32_t editFlags = 0;
    std::string variableName;
    uint32_t maxLength = 0;
    std::vector<uint32_t> linkIds; // each link with an empty event map and list
    std::optional<uint32_t> linkCount;
    StoredTextStyle linkStyles[4] = {StoredTextStyle::Colour(1), StoredTextStyle::Colour(2),
                                     StoredTextStyle::Colour(3), StoredTextStyle::Colour(4)};
    StoredCode scrollbar{0, 0, 0};
    StoredCode contentResource{0, 0, 0};
    StoredCode extraCode{0, 0, 0};
    uint8_t scrollMode = 0;
    uint8_t smoothTextOption = 1;

    int storedFields = 23;
};

void WriteTextStyle(RecordWriter& data, const StoredTextStyle& style);
void WriteTextRecord(FolderWriter& folder, const TextFields& fields);
