#include "imagefilters/VRSImageFilters.h"

#include "vrsfile/KTImageImporter.h"

namespace {
constexpr KTImageImporter::Format NotRead[] = {KTImageImporter::Cgm, KTImageImporter::Png};
} // namespace

VRSImageFilters::VRSImageFilters() {
    for (KTImageImporter::Format format : NotRead)
        KTImageImporter::Install(format, nullptr);
}

VRSImageFilters::~VRSImageFilters() {
    for (KTImageImporter::Format format : NotRead)
        KTImageImporter::Install(format, nullptr);
}
