#pragma once
// The stored records of hot spots and buttons, written into an object's
// folder: the hot-spot record is a keyless entry holding the graphical
// record with the input fields after it; the button record a keyless entry
// holding the hot-spot record as its first entry, with the button's fields
// in its data; the slideshow record a keyless entry holding the hot-spot
// record as its first entry and the slides' transitions after it, with the
// slideshow's fields in its data; the video record a keyless entry holding
// the hot-spot record as its first entry, with the video's fields in its
// data.
//
//   HotSpotFields f;
//   f.graphical.triggers = {{StoredTrigger::Mouse, 1, 1}};
//   f.autoRepeat = 1;
//   WriteHotSpotRecord(writer.Slot(0).Object(1, 7, 1), f);
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/GraphicalRecordWriter.h"

struct HotSpotFields {
    GraphicalFields graphical;
    uint8_t passThrough = 0xFF;
    std::string cursor; // paths, each with location -1
    std::string heldCursor;
    std::optional<uint8_t> autoRepeat; // none: the record ends before it
};

struct ButtonFields {
    HotSpotFields hotSpot;
    uint16_t flags = 0x11;
    StoredCode upPicture{0xFFFF, 0xFFFF, -1};
    StoredCode pressedPicture{0xFFFF, 0xFFFF, -1};
    StoredCode hoverPicture{0xFFFF, 0xFFFF, -1};
    uint32_t faceColour = 0xC0C0C0;
    uint32_t lightColour = 0xFFFFFF;
    uint32_t darkColour = 0;
    int16_t bevelWidth = 2;
};

struct SlideFields {
    uint32_t time = 1000;
    StoredCode resource{4, 1, 1};
    TransitionFields effect; // effect name empty: none
};

struct SlideshowFields {
    HotSpotFields hotSpot;
    int16_t showFlags = 1;
    int16_t loops = 0;
    std::optional<int16_t> count; // none: the number of slides
    std::vector<SlideFields> slides;
};

struct VideoFields {
    HotSpotFields hotSpot;
    uint16_t videoFlags = 0;
    int16_t repeat = 0;
    uint32_t keyColour = 0xFFFFFFFF;
    std::optional<uint8_t> noSound; // none: the record ends before it
};

void WriteHotSpotRecord(FolderWriter& folder, const HotSpotFields& fields);
void WriteButtonRecord(FolderWriter& folder, const ButtonFields& fields);
void WriteSlideshowRecord(FolderWriter& folder, const SlideshowFields& fields);
void WriteVideoRecord(FolderWriter& folder, const VideoFields& fields);
