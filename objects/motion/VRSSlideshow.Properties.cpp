/*
 * Loads and copies a slideshow's record. Read takes the hot-spot part, the fixed fields and then
 * the slides, in stored order, and leaves three lists of equal length, so that one slide index
 * serves for times, codes and effects.
 */
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "objects/motion/VRSSlideshow.h"
#include "vrsfile/VRSCompiledFile.h"

VRSSlideshow::VRSSlideshowProperties::VRSSlideshowProperties() = default;

VRSSlideshow::VRSSlideshowProperties::~VRSSlideshowProperties() = default;

void VRSSlideshow::VRSSlideshowProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope entry(file);
    entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
    // This comes before the slides' effects because both are child entries of the folder just
    // opened, and the hot spot's is the first.
    VRSHotSpotProperties::Read(file);
    ReadField(file, showFlags);
    ReadField(file, loops);
    ReadField(file, slideCountStored);
    ReadSlides(file);
}

// A count that the rest of the data block cannot hold (a time and a code
// each) marks the record as damaged before anything is allocated for it.
void VRSSlideshow::VRSSlideshowProperties::ReadSlides(VRSCompiledFile& file) {
    constexpr uint64_t slideSize = sizeof(uint32_t) + VRSObjectCode::StoredSize;
    // The sign is tested before the cast, which would turn -1 into a huge unsigned count; 64 bits
    // keep the product from overflowing.
    if (slideCountStored < 0 || uint64_t(slideCountStored) * slideSize > file.GetDataRemaining())
        throw VRSFileIncompleteReadException();
    const size_t count = size_t(slideCountStored);
    slideTimes.assign(count, 0);
    slides.assign(count, VRSObjectCode(0, 0, 0));
    slideEffects.assign(count, VRSFXParams());
    for (uint32_t& time : slideTimes)
        ReadField(file, time);
    for (VRSObjectCode& code : slides)
        ReadField(file, code);
    for (VRSFXParams& effect : slideEffects)
        effect.Read(file);
}

void VRSSlideshow::VRSSlideshowProperties::CopyFrom(const VRSObjectProperties& other) {
    // A record of another type hands over its hot-spot part alone, and the slides here stay as
    // they were.
    if (const auto* record = dynamic_cast<const VRSSlideshowProperties*>(&other)) {
        showFlags = record->showFlags;
        loops = record->loops;
        slideCountStored = record->slideCountStored;
        slideTimes = record->slideTimes;
        slides = record->slides;
        slideEffects.assign(record->slideEffects.size(), VRSFXParams());
        for (size_t i = 0; i < slideEffects.size(); ++i)
            slideEffects[i].Assign(record->slideEffects[i]);
    }
    VRSHotSpotProperties::CopyFrom(other);
}
