#include "imagefilters/VRSImageFilters.h"

#include "imagefilters/VRSImageFilterImporter.h"
#include "imagefilters/VRSPngReader.h"
#include "vrsfile/KTImageImporter.h"

namespace {
constexpr KTImageImporter::Format NotRead[] = {KTImageImporter::Cgm};

VRSImageFilterImporter png(ImportPngImage);
} // namespace

VRSImageFilters::VRSImageFilters() {
    for (KTImageImporter::Format format : NotRead)
        KTImageImporter::Install(format, nullptr);
    KTImageImporter::Install(KTImageImporter::Png, &png);
}

VRSImageFilters::~VRSImageFilters() {
    for (KTImageImporter::Format format : NotRead)
        KTImageImporter::Install(format, nullptr);
    KTImageImporter::Install(KTImageImporter::Png, nullptr);
}
