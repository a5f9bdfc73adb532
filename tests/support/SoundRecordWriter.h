#pragma once
// The stored record of a sound object, written into its folder field by
// field: the entries of the events and their map, then the data block.
// `storedFields` cuts the data block after that many of its seven fields.
//
//   SoundFields f;
//   f.flags = VRSSoundObject::PlaysAtStart;
//   WriteSoundRecord(page.Object(2, 0, 1), f);   // then its resource child
#include <cstdint>
#include <vector>

#include "objects/sound/VRSSoundObject.h"
#include "tests/support/GraphicalRecordWriter.h"
#include "tests/support/PublicationWriter.h"

struct SoundFields {
    uint8_t flags = 0;
    int16_t loops = 0;
    uint32_t from = 0;
    uint32_t to = 0xFFFFFFFF;
    int16_t volume = 100;
    uint32_t fadeIn = 0;
    uint32_t fadeOut = 0;
    std::vector<StoredTrigger> triggers;
    int storedFields = 7;
};

void WriteSoundRecord(FolderWriter& object, const SoundFields& fields);

// Writes the record and reads it back with the record's own reader; false
// when the reader raised the file's failure for a record cut short.
bool ReadSoundRecord(const SoundFields& fields, VRSSoundObject::VRSSoundProperties& record);
