/*
 * Registers one importer per format on construction and installs null for the same formats on
 * destruction.
 */
#include "imagefilters/VRSImageFilters.h"

namespace {
// Must list each format the constructor installs; one left out would stay registered with a
// pointer to a destroyed member.
constexpr KTImageImporter::Format FilterFormats[] = {KTImageImporter::Pcx, KTImageImporter::Targa,
                                                     KTImageImporter::Jpeg, KTImageImporter::Cgm,
                                                     KTImageImporter::Png};
} // namespace

VRSImageFilters::VRSImageFilters() {
    KTImageImporter::Install(KTImageImporter::Pcx, &pcx);
    KTImageImporter::Install(KTImageImporter::Targa, &targa);
    KTImageImporter::Install(KTImageImporter::Jpeg, &jpeg);
    KTImageImporter::Install(KTImageImporter::Cgm, &cgm);
    KTImageImporter::Install(KTImageImporter::Png, &png);
}

VRSImageFilters::~VRSImageFilters() {
    for (KTImageImporter::Format format : FilterFormats)
        KTImageImporter::Install(format, nullptr);
}
