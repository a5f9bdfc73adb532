#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "core/app/VRSPlayerApp.h"
#include "core/app/VRSSoundMaker.h"
#include "core/publication/VRSPublicationFile.h"
#include "core/tree/VRSClassRegistry.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestPlayer.h"
#include "vrsfile/KTWin32File.h"

namespace {

constexpr uint16_t WatchedCategory = 1;
constexpr uint16_t WatchedClass = 0x7E02;

// The publication file's open count that the running application showed
// while its publication was being deleted; -1 until one was deleted.
int32_t openCountWhileDeleted = -1;

// A publication that notes, as it is deleted, whether the application's
// publication file is still held open.
class WatchedPublication : public VRSPlayerPublication {
public:
    WatchedPublication(VRSClassCode classCode, int32_t instance) : VRSPlayerPublication(classCode, instance) {}
    ~WatchedPublication() override {
        VRSPublicationFile* file = VRSGetApp() ? VRSGetApp()->GetPublicationFile() : nullptr;
        openCountWhileDeleted = file ? file->GetOpenCount() : 0;
    }
};

// A publication of that class without chapters: the run finds no page to
// show and goes straight from start-up to the shutdown, without a message.
std::vector<uint8_t> WatchedPublicationWithoutPages() {
    PublicationRoot root;
    root.category = WatchedCategory;
    root.classIndex = WatchedClass;
    PublicationWriter writer;
    WritePublication(writer, root);
    return writer.Build();
}

bool RegisterWatchedPublication() {
    RegisterPlayerClasses();
    VRSClassRegistry& registry = VRSClassRegistry::Instance();
    registry.RegisterClassFactory(WatchedCategory, WatchedClass, CreateWithCode<WatchedPublication>);
    const std::unique_ptr<VRSCodedObject> probe(registry.Create(MakeClassCode(WatchedCategory, WatchedClass), 0));
    return dynamic_cast<WatchedPublication*>(probe.get()) != nullptr;
}

// The publication's teardown may still read through the file, so the run
// keeps it open until the publication is gone, and closes it after.
TEST(PlayerAppShutdown, PublicationFileStaysOpenUntilThePublicationIsDeleted) {
    ASSERT_TRUE(RegisterWatchedPublication()) << "a failed open would show a message box";
    openCountWhileDeleted = -1;

    const TempFile file(WatchedPublicationWithoutPages());
    {
        VRSPlayerApp app(GetModuleHandleA(nullptr));
        app.Run(file.Path().c_str(), nullptr);
        EXPECT_EQ(openCountWhileDeleted, 1) << "the run's own hold, with the file open";
        EXPECT_EQ(app.GetPublicationFile(), nullptr);
    }
    KTWin32File writer(file.Path().c_str());
    EXPECT_TRUE(writer.Open(KTFile::OpenWrite | KTFile::OpenDenyRead)) << "the run closed the file";
    writer.Close();
}

// Makes sound managers that note whether the application holds them and
// when they go.
class RecordingSoundMaker : public VRSSoundMaker {
public:
    class Manager : public TestSoundManager {
    public:
        explicit Manager(RecordingSoundMaker& maker) : TestSoundManager(maker.log), maker(maker) {}
        ~Manager() override {
            ++maker.deleted;
        }

    private:
        RecordingSoundMaker& maker;
    };

    VRSSoundReceiver* MakeSoundManager() override {
        ++made;
        return new Manager(*this);
    }

    TestLog log;
    int32_t made = 0;
    int32_t deleted = 0;
};

} // namespace

// The sound manager is made at start-up through the maker the program
// installed, and deleted at the shutdown's device step.
TEST(PlayerAppShutdown, TheSoundManagerLivesFromStartUpToShutdown) {
    ASSERT_TRUE(RegisterWatchedPublication()) << "a failed open would show a message box";
    const TempFile file(WatchedPublicationWithoutPages());
    RecordingSoundMaker maker;
    {
        VRSPlayerApp app(GetModuleHandleA(nullptr));
        EXPECT_EQ(app.GetSoundManager(), nullptr) << "none before the start-up";
        app.SetSoundMaker(maker);
        app.Run(file.Path().c_str(), nullptr);
        EXPECT_EQ(maker.made, 1);
        EXPECT_EQ(maker.deleted, 1) << "gone with the run";
        EXPECT_EQ(app.GetSoundManager(), nullptr);
    }
    EXPECT_EQ(maker.deleted, 1);

    VRSPlayerApp silent(GetModuleHandleA(nullptr));
    silent.Run(file.Path().c_str(), nullptr);
    EXPECT_EQ(silent.GetSoundManager(), nullptr) << "without a maker there is none";
}
