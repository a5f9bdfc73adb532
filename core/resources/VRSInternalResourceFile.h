#pragma once
#include <cstdint>
#include <memory>

#include "core/publication/VRSPublicationFile.h"
#include "core/resources/VRSInternalResourceIdentifier.h"
#include "core/resources/VRSResourceFile.h"

// A resource stored in a top-level slot of the publication file: the slot's
// data block holds its bytes. While open it holds the publication file open
// (one acquisition) and the slot's folder opened. The slot is opened at the
// top level, so no other folder of the container may be open meanwhile.
class VRSInternalResourceFile : public VRSResourceFile {
public:
    explicit VRSInternalResourceFile(const VRSInternalResourceIdentifier& identifier);
    ~VRSInternalResourceFile() override;

    // The running application's publication file; false without one, or
    // when the slot is missing. Opened and closed in nested pairs: a block
    // that loads while a reader streams from the slot leaves it open.
    bool Open() override;
    void Close() override;
    bool Read(void* buffer, uint32_t count, uint32_t& got) override;
    bool Seek(uint32_t offset) override;
    // The slot's data length, opening the slot for the question when it is
    // not open; a slot that cannot be opened gives 0.
    bool GetSize(uint32_t& size) override;
    int32_t GetType() const override { return identifier.type; }

    const VRSInternalResourceIdentifier& GetIdentifier() const { return identifier; }

private:
    VRSCompiledFile* OpenContainer();
    // Closes the slot and lets go of the publication file, however often opened.
    void Release();

    VRSInternalResourceIdentifier identifier;
    std::unique_ptr<VRSPublicationFile::Scope> scope;
    int32_t openCount = 0;
};
