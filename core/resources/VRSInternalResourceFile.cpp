#include "core/resources/VRSInternalResourceFile.h"

#include "core/app/VRSApp.h"
#include "foundation/KTLittleEndian.h"
#include "foundation/VRSFileException.h"
#include "vrsfile/VRSCompiledFile.h"

VRSInternalResourceFile::VRSInternalResourceFile(const VRSInternalResourceIdentifier& identifier)
    : identifier(identifier) {}

VRSInternalResourceFile::~VRSInternalResourceFile() { Release(); }

// The scope is kept only once the slot is open: a missing slot, or one whose
// opening raises, lets go of the publication file.
bool VRSInternalResourceFile::Open() {
    if (scope) {
        ++openCount;
        return true;
    }
    VRSApp* app = VRSGetApp();
    VRSPublicationFile* publicationFile = app ? app->GetPublicationFile() : nullptr;
    if (!publicationFile)
        return false;
    auto opening = std::make_unique<VRSPublicationFile::Scope>(*publicationFile);
    VRSCompiledFile* container = opening->Get();
    if (!container)
        return false;
    uint8_t key[4];
    StoreLittleEndian32(key, uint32_t(identifier.id));
    try {
        container->OpenFolder(key, sizeof key, false, false, true);
    } catch (const VRSFileNonFatalException&) {
        return false; // No such slot.
    }
    scope = std::move(opening);
    openCount = 1;
    return true;
}

void VRSInternalResourceFile::Close() {
    if (scope && --openCount == 0)
        Release();
}

void VRSInternalResourceFile::Release() {
    if (!scope)
        return;
    scope->Get()->CloseFolder();
    scope.reset();
    openCount = 0;
}

VRSCompiledFile* VRSInternalResourceFile::OpenContainer() { return scope ? scope->Get() : nullptr; }

bool VRSInternalResourceFile::Read(void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    VRSCompiledFile* container = OpenContainer();
    if (!container)
        return false;
    try {
        got = container->Read(buffer, count);
        return true;
    } catch (const VRSFileNonFatalException&) {
        return false;
    }
}

bool VRSInternalResourceFile::Seek(uint32_t offset) {
    VRSCompiledFile* container = OpenContainer();
    if (!container || offset > uint32_t(INT32_MAX))
        return false;
    try {
        return container->Seek(int32_t(offset), KTFile::SeekStart);
    } catch (const VRSFileException&) {
        // A slot without data has nowhere to seek to.
        return false;
    }
}

bool VRSInternalResourceFile::GetSize(uint32_t& size) {
    size = 0;
    const bool openedHere = !scope;
    if (openedHere && !Open())
        return true;
    size = OpenContainer()->GetDataLength();
    if (openedHere)
        Close();
    return true;
}
