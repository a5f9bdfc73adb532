#pragma once
#include <cstdint>

#include "foundation/KTAutoPtr.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"

class VRSCompiledFile;
class VRSFileManager;

// The shared holder of the open publication file. Every reader acquires it
// through a Scope; the file opens with the first acquire and closes when the
// last scope ends.
class VRSPublicationFile {
public:
    VRSPublicationFile(const VRSExternalResourceIdentifier& identifier, const VRSFileManager& fileManager);
    ~VRSPublicationFile();
    VRSPublicationFile(const VRSPublicationFile&) = delete;
    VRSPublicationFile& operator=(const VRSPublicationFile&) = delete;

    // The open container, or null when the file cannot be opened.
    VRSCompiledFile* Acquire();
    void Release();
    int32_t GetOpenCount() const { return openCount; }
    const VRSExternalResourceIdentifier& GetIdentifier() const { return identifier; }

    class Scope {
    public:
        explicit Scope(VRSPublicationFile& file) : file(file), container(file.Acquire()) {}
        ~Scope() {
            if (container)
                file.Release();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        VRSCompiledFile* Get() const { return container; }

    private:
        VRSPublicationFile& file;
        VRSCompiledFile* container;
    };

private:
    VRSExternalResourceIdentifier identifier;
    const VRSFileManager& fileManager;
    int32_t openCount = 0;
    KTAutoPtr<VRSCompiledFile> container;
};
