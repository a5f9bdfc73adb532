#include "core/publication/VRSPublicationFile.h"

#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSFileManager.h"

VRSPublicationFile::VRSPublicationFile(const VRSExternalResourceIdentifier& identifier,
                                       const VRSFileManager& fileManager)
    : identifier(identifier), fileManager(fileManager) {}

VRSPublicationFile::~VRSPublicationFile() {
    if (openCount > 0)
        container->Close();
}

VRSCompiledFile* VRSPublicationFile::Acquire() {
    if (openCount > 0) {
        ++openCount;
        return container.Get();
    }
    std::unique_ptr<KTFile> file = fileManager.CreateFileObject(identifier);
    if (!file)
        return nullptr;
    KTAutoPtr<VRSCompiledFile> opened(new VRSCompiledFile(std::move(file)));
    if (!opened->Open(false, false))
        return nullptr;
    container.Reset(opened.Release());
    openCount = 1;
    return container.Get();
}

void VRSPublicationFile::Release() {
    if (openCount <= 0)
        return;
    if (--openCount == 0) {
        container->Close();
        container.Reset();
    }
}
