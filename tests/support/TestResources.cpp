/*
 * Gives resource tests a player whose publication file and resource manager are set up on request,
 * and factories for resource objects with filled records. Errors reported to the player are stored
 * in lists for the test to check, and the value returned for a media error comes from a queue the
 * test fills.
 */
#include "tests/support/TestResources.h"

#include "core/app/VRSPlayerApp.h"

TestResourcePlayer::TestResourcePlayer() = default;

// The resources go before the publication file they read from.
TestResourcePlayer::~TestResourcePlayer() { SetResourceManager(nullptr); }

void TestResourcePlayer::UsePublication(const std::string& path) {
    fileManager.SetPublicationFolder(VRSPlayerApp::FolderOf(KTString(path.c_str())));
    publicationFile = std::make_unique<VRSPublicationFile>(
        VRSExternalResourceIdentifier(path.c_str(), VRSExternalResourceIdentifier::LocationAsIs), fileManager);
}

TestResourceManager& TestResourcePlayer::InstallResourceManager(uint32_t budget) {
    auto* manager = new TestResourceManager(budget);
    SetResourceManager(manager);
    return *manager;
}

void TestResourcePlayer::ReportResourceError(int32_t code) {
    // Stored before the callback runs, so the callback already finds this code in the list.
    resourceErrors.push_back(code);
    if (onResourceError)
        onResourceError();
}

int32_t TestResourcePlayer::ReportMediaError(const char* path, int32_t errorCode, int32_t) {
    mediaErrors.push_back(path);
    mediaErrorCodes.push_back(errorCode);
    if (mediaAnswers.empty())
        return 1;
    // Each answer is used once, from the front: with {4, 2} the calls return 4, then 2, then 1
    // from there on.
    const int32_t answer = mediaAnswers.front();
    mediaAnswers.erase(mediaAnswers.begin());
    return answer;
}

VRSPlayerInternalResourceObject* MakeStoredResource(int32_t slot, int32_t type, uint16_t readFlag) {
    auto* object = new VRSPlayerInternalResourceObject(MakeClassCode(4, 1), slot);
    auto& record =
        static_cast<VRSInternalResourceObject::VRSInternalResourceObjectProperties&>(*object->GetProperties());
    record.identifier = {slot, type};
    record.readFlag = readFlag;
    return object;
}

VRSPlayerExternalResourceObject* MakeOutsideResource(const std::string& path, int16_t location, uint16_t readFlag) {
    auto* object = new VRSPlayerExternalResourceObject(MakeClassCode(4, 0), 1);
    auto& record =
        static_cast<VRSExternalResourceObject::VRSExternalResourceObjectProperties&>(*object->GetProperties());
    // The location is stored as given, whereas UsePublication fixes it to LocationAsIs.
    record.identifier = VRSExternalResourceIdentifier(path.c_str(), location);
    record.readFlag = readFlag;
    return object;
}
