#include "tests/vrsfile/ContainerWalker.h"

#include "tests/support/PublicationWriter.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

class Walker {
public:
    Walker(VRSCompiledFile& file, uint32_t keyLength, bool inMemory)
        : file(file), keyLength(keyLength), inMemory(inMemory) {}

    void Slots() {
        for (uint32_t slot = 0; slot < 16; ++slot) {
            const PublicationKey key = SlotKey(slot);
            if (Enter(key.data(), 4))
                Folder();
        }
    }

    WalkSummary summary;

private:
    bool Enter(const void* key, uint32_t length) {
        try {
            file.OpenFolder(key, length, false, inMemory, true);
        } catch (const VRSFileException&) {
            return false;
        }
        ++summary.folders;
        return true;
    }

    void Folder() {
        Data();
        if (keyLength == 0) {
            while (Enter(nullptr, 0))
                Folder();
        } else {
            uint8_t key[8];
            for (bool more = file.EnumFirst(key, keyLength); more; more = file.EnumNext(key, keyLength))
                if (Enter(key, keyLength))
                    Folder();
        }
        file.CloseFolder();
    }

    void Data() {
        uint8_t buffer[64];
        try {
            while (uint32_t got = file.Read(buffer, sizeof buffer))
                summary.dataBytes += got;
        } catch (const VRSFileNonFatalException&) {
            return;
        }
        if (file.GetDataLength() > 0 && file.Seek(-1, 2))
            summary.dataBytes += file.Read(buffer, sizeof buffer);
    }

    VRSCompiledFile& file;
    uint32_t keyLength;
    bool inMemory;
};

} // namespace

WalkSummary WalkContainer(VRSCompiledFile& file, uint32_t keyLength, bool inMemory) {
    Walker walker(file, keyLength, inMemory);
    walker.Slots();
    return walker.summary;
}
