#include "core/resources/VRSExternalResourceFile.h"

#include "vrsfile/KTImageFile.h"
#include "vrsfile/VRSFileManager.h"

VRSExternalResourceFile::VRSExternalResourceFile(const VRSExternalResourceIdentifier& identifier,
                                                 const VRSFileManager* fileManager)
    : identifier(identifier), fileManager(fileManager),
      file(fileManager ? fileManager->CreateFileObject(identifier) : nullptr) {}

VRSExternalResourceFile::~VRSExternalResourceFile() = default;

bool VRSExternalResourceFile::Open() { return file && file->Open(KTFile::OpenRead); }

void VRSExternalResourceFile::Close() {
    if (file)
        file->Close();
}

bool VRSExternalResourceFile::Read(void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    return file && file->Read(buffer, count, got);
}

bool VRSExternalResourceFile::Seek(uint32_t offset) { return file && file->Seek(offset, KTFile::SeekStart); }

bool VRSExternalResourceFile::GetSize(uint32_t& size) {
    int32_t stored = 0, time = 0;
    if (!file || !file->GetSizeAndTime(stored, time) || stored < 0)
        return false;
    size = uint32_t(stored);
    return true;
}

int32_t VRSExternalResourceFile::GetPictureKey() const {
    const auto* picture = dynamic_cast<const KTImageFile*>(file.get());
    return picture ? picture->GetTransparencyKey() : -1;
}

bool VRSExternalResourceFile::HasChanged() {
    if (!fileManager || !file)
        return false;
    std::unique_ptr<KTFile> fresh = fileManager->CreateFileObject(identifier);
    return !fresh || !file->IsSameFile(*fresh);
}

void VRSExternalResourceFile::Renew() {
    if (fileManager && (!file || file->GetOpenCount() == 0))
        file = fileManager->CreateFileObject(identifier);
}

bool VRSExternalResourceFile::Exists() { return file && file->Exists(); }
