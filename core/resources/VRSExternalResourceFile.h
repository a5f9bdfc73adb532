#pragma once
#include <cstdint>
#include <memory>

#include "core/resources/VRSResourceFile.h"
#include "vrsfile/KTFile.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"

class VRSFileManager;

// A resource in a file beside the publication (or anywhere an external
// identifier can name). The file object is made once, when the resource is
// registered; without a file manager, or when the identifier does not
// resolve, there is none and the file does not exist.
class VRSExternalResourceFile : public VRSResourceFile {
public:
    VRSExternalResourceFile(const VRSExternalResourceIdentifier& identifier, const VRSFileManager* fileManager);
    ~VRSExternalResourceFile() override;

    bool Open() override;
    void Close() override;
    bool Read(void* buffer, uint32_t count, uint32_t& got) override;
    bool Seek(uint32_t offset) override;
    bool GetSize(uint32_t& size) override;
    int32_t GetType() const override { return identifier.resourceType; }
    // The key of a picture file read as its decoded picture.
    int32_t GetPictureKey() const override;
    // A file object made afresh from the identifier is not the same file
    // (name, size and modification time) as the one held.
    bool HasChanged() override;
    // A file object made afresh from the identifier.
    void Renew() override;

    bool Exists();
    const VRSExternalResourceIdentifier& GetIdentifier() const { return identifier; }

private:
    VRSExternalResourceIdentifier identifier;
    const VRSFileManager* fileManager;
    std::unique_ptr<KTFile> file;
};
