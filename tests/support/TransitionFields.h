#pragma once
// TransitionFields: a stored transition as the fixtures write it, the
// effect's name and, when it has one, its property record: the record's
// class and the bytes of its data block.
//
//   PageFields page;
//   page.transitionIn = FadeTransition(400, 8, 0);   // "Fade" through black
//   page.transitionOut = "Slide";                     // a name alone: no record
//   WriteTransition(folder, page.transitionIn);       // the next keyless entry
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PublicationWriter.h"

struct TransitionFields {
    static constexpr uint16_t NoRecord = 0xFFFF;

    TransitionFields() = default;
    TransitionFields(const char* name) : name(name) {}
    TransitionFields(std::string name) : name(std::move(name)) {}

    std::string name; // empty: no transition
    uint16_t category = NoRecord;
    uint16_t classIndex = NoRecord;
    std::vector<uint8_t> record;
};

TransitionFields FadeTransition(int16_t duration, int16_t steps, int32_t colour);
TransitionFields PixelTransition(int32_t duration, uint8_t mode);
TransitionFields BlindTransition(int16_t count, uint8_t mode, int16_t duration, uint8_t keepContent,
                                 uint8_t vertical);
TransitionFields ScrollTransition(int32_t dx, int32_t dy, int32_t duration, uint16_t wipe);
TransitionFields SlideTransition(int32_t dx, int32_t dy, int32_t duration);
// "Block" or "Jigsaw", which share the block's record.
TransitionFields BlockTransition(const char* name, int32_t columns, int32_t rows, int32_t duration, uint8_t order);
TransitionFields ShapeTransition(uint8_t shape, int16_t points, int32_t columns, int32_t rows, int32_t rotation,
                                 int32_t duration);
TransitionFields ZoomTransition(int32_t duration, uint8_t flags);

// The transition as the next keyless entry of the folder: the name in its
// data, the record (when there is one) in its child keyed by the class.
void WriteTransition(FolderWriter& holder, const TransitionFields& transition);
