#include "tests/support/TestResources.h"

TestResourcePlayer::TestResourcePlayer() = default;

// The resources go before the publication file they read from.
TestResourcePlayer::~TestResourcePlayer() { SetResourceManager(nullptr); }

void TestResourcePlayer::UsePublication(const std::string& path) {
    const size_t separator = path.find_last_of("\\/:");
    fileManager.SetPublicationFolder(KTString(path.substr(0, separator + 1).c_str()));
    publicationFile = std::make_unique<VRSPublicationFile>(
        VRSExternalResourceIdentifier(path.c_str(), VRSExternalResourceIdentifier::LocationAsIs), fileManager);
}

TestResourceManager& TestResourcePlayer::InstallResourceManager(uint32_t budget) {
    auto* manager = new TestResourceManager(budget);
    SetResourceManager(manager);
    return *manager;
}

void TestResourcePlayer::ReportResourceError(int32_t code) {
    resourceErrors.push_back(code);
    if (onResourceError)
        onResourceError();
}

int32_t TestResourcePlayer::ReportMediaError(const char* path, int32_t, int32_t) {
    mediaErrors.push_back(path);
    if (mediaAnswers.empty())
        return 1;
    const int32_t answer = mediaAnswers.front();
    mediaAnswers.erase(mediaAnswers.begin());
    return answer;
}
