#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "core/app/VRSPlayerApp.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestResources.h"

namespace {

std::vector<uint8_t> OnePicture() {
    PublicationWriter pub;
    ResourceSlot(pub, 1, PackedDib(2, 2, 24, std::vector<uint8_t>(12, 0x80)));
    return pub.Build();
}

// The application without a run: a publication file holding one picture,
// and a resource manager with a budget of 1000 bytes.
class IdleApp : public VRSPlayerApp {
public:
    IdleApp() : VRSPlayerApp(GetModuleHandleA(nullptr)), file(OnePicture()) {
        publication = std::make_unique<VRSPublicationFile>(
            VRSExternalResourceIdentifier(file.Path().c_str(), VRSExternalResourceIdentifier::LocationAsIs), files);
        SetResourceManager(new TestResourceManager(1000));
    }
    ~IdleApp() override { SetResourceManager(nullptr); }
    using VRSPlayerApp::DoIdleWork;
    VRSPublicationFile* GetPublicationFile() override { return publication.get(); }

    TempFile file;
    VRSFileManager files;
    std::unique_ptr<VRSPublicationFile> publication;
};

TEST(IdleWork, APassThatPreloadedSaysSoAndTheNextFindsNothingLeft) {
    IdleApp app;
    VRSResourceManager& resources = *app.GetResourceManager();
    const VRSObjectCode shown{0, 4, 1};
    const uint32_t picture = resources.AddInternal({1, VRSResourceManager::PictureFile}, 0, 0, 0);
    ASSERT_NE(picture, 0u);
    resources.AddUser(picture, shown);
    resources.AddActivePage(shown);
    resources.BuildPreloadOrder();
    EXPECT_TRUE(app.DoIdleWork());
    EXPECT_TRUE(resources.GetResource(picture)->IsLoaded());
    EXPECT_FALSE(app.DoIdleWork());
    EXPECT_EQ(resources.GetBudget(), 1000u) << "the budget was recomputed";
}

TEST(IdleWork, WithoutAResourceManagerNothingIsPreloaded) {
    IdleApp app;
    app.SetResourceManager(nullptr);
    EXPECT_FALSE(app.DoIdleWork());
}

} // namespace
