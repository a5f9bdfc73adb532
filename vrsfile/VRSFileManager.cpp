#include "vrsfile/VRSFileManager.h"

#include "vrsfile/KTImageFile.h"
#include "vrsfile/KTWin32File.h"

VRSFileManager::VRSFileManager(const VRSDriveQuery& drives) : cdRomRoot(FindCdRomRoot(drives)) {}

VRSFileManager::~VRSFileManager() = default;

KTString VRSFileManager::FindCdRomRoot(const VRSDriveQuery& drives) {
    const uint32_t mask = drives.GetLogicalDrives();
    for (int bit = 0; bit < 32; ++bit) {
        if (!(mask & (uint32_t{1} << bit)))
            continue;
        const char drive[3] = {static_cast<char>('A' + bit), ':', '\0'};
        if (drives.IsCdRom(drive))
            return KTString(drive);
    }
    return KTString();
}

bool VRSFileManager::ResolvePath(const VRSExternalResourceIdentifier& identifier, KTString& path) const {
    switch (identifier.location) {
    case VRSExternalResourceIdentifier::LocationAsIs:
        path = identifier.path;
        return true;
    case VRSExternalResourceIdentifier::LocationPublicationFolder: {
        KTString resolved(publicationFolder);
        resolved += identifier.path;
        path = resolved;
        return true;
    }
    case VRSExternalResourceIdentifier::LocationCdRomRoot: {
        KTString resolved(cdRomRoot);
        if (identifier.path.CStr()[0] != '\\')
            resolved += "\\";
        resolved += identifier.path;
        path = resolved;
        return true;
    }
    default:
        return false;
    }
}

std::unique_ptr<KTFile> VRSFileManager::CreateFileObject(const VRSExternalResourceIdentifier& identifier) const {
    KTString path;
    if (!ResolvePath(identifier, path))
        return nullptr;
    // Pictures are read decoded.
    if (identifier.resourceType == VRSExternalResourceIdentifier::ResourceImage)
        return std::make_unique<KTImageFile>(path.CStr());
    return std::make_unique<KTWin32File>(path.CStr());
}
