#pragma once
#include <cstdint>

#include "vrsfile/VRSFileDataObject.h"
#include "vrsfile/VRSString.h"

class VRSCompiledFile;

// A reference to an outside file (picture, sound, video, text, document to
// launch): its path, the place the path is relative to and the kind of file.
// The file manager turns it into a full path and a file object.
class VRSExternalResourceIdentifier : public VRSFileDataObject {
public:
    // Locations.
    static constexpr int16_t LocationAsIs = -1;             // the path unchanged
    static constexpr int16_t LocationPublicationFolder = 1; // beside the publication
    static constexpr int16_t LocationCdRomRoot = 2;         // from the root of the CD-ROM drive

    // Resource types; any type but an image is an ordinary file.
    static constexpr uint8_t ResourceFile = 1;
    static constexpr uint8_t ResourceImage = 2; // read as a decoded picture

    VRSExternalResourceIdentifier() = default;
    VRSExternalResourceIdentifier(const char* path, int16_t location, uint8_t resourceType = ResourceFile);
    VRSExternalResourceIdentifier(const VRSExternalResourceIdentifier& other) = default;
    VRSExternalResourceIdentifier& operator=(const VRSExternalResourceIdentifier& other) = default;
    ~VRSExternalResourceIdentifier() override;

    // Same path (case counts), same location and same resource type.
    bool Equals(const VRSExternalResourceIdentifier& other) const;
    // Copies the path, location and resource type.
    void Assign(const VRSExternalResourceIdentifier& other);

    // Reads the next entry of the current folder (key length 0): the path and
    // the location, which every record holds, then the resource type, 0 when
    // the record ends before it.
    void Read(VRSCompiledFile& file) override;

    int16_t location = LocationAsIs;
    VRSString path;
    uint8_t resourceType = ResourceFile;
};
