#include "imagefilters/VRSImageFilters.h"

namespace {
constexpr KTImageImporter::Format NotRead[] = {KTImageImporter::Png};
} // namespace

VRSImageFilters::VRSImageFilters() {
    KTImageImporter::Install(KTImageImporter::Pcx, &pcx);
    KTImageImporter::Install(KTImageImporter::Cgm, &cgm);
    for (KTImageImporter::Format format : NotRead)
        KTImageImporter::Install(format, nullptr);
}

VRSImageFilters::~VRSImageFilters() {
    for (KTImageImporter::Format format : {KTImageImporter::Pcx, KTImageImporter::Cgm, KTImageImporter::Png})
        KTImageImporter::Install(format, nullptr);
}
