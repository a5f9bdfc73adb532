#include <string>

#include "tests/core/resources/ResourceTestBase.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"

namespace {

using Identifier = VRSExternalResourceIdentifier;

class ResourceRegistrationTest : public ResourceTestBase {};

TEST_F(ResourceRegistrationTest, StoredResourcesAreNumberedInOrderAndFoundAgain) {
    const uint32_t first = Stored(1);
    const uint32_t second = Stored(2);
    EXPECT_EQ(first, 1u << 16);
    EXPECT_EQ(second, 2u << 16);
    EXPECT_EQ(Stored(1), first) << "the same slot and type again";
    EXPECT_EQ(Stored(1, VRSResourceManager::WaveSound), 3u << 16) << "another type is another resource";
    EXPECT_EQ(resources->GetResourceSize(first), SlotSize);
    EXPECT_EQ(resources->GetResourceType(second), VRSResourceManager::PictureFile);
}

TEST_F(ResourceRegistrationTest, MissingAndEmptySlotsRegisterNothing) {
    EXPECT_EQ(Stored(MissingSlot), 0u);
    EXPECT_EQ(Stored(EmptySlot), 0u);
    EXPECT_EQ(Stored(1), 1u << 16) << "refused slots use no number";
}

TEST_F(ResourceRegistrationTest, UsersAreKeptOncePerCode) {
    const uint32_t id = Stored(1);
    resources->AddUser(id, {0, 4, 1});
    resources->AddUser(id, {0, 4, 2});
    resources->AddUser(id, {0, 4, 1});
    resources->AddUser(0x7FFF0000, {0, 4, 3});
    EXPECT_EQ(resources->GetResource(id)->GetUsers(), (std::vector<VRSObjectCode>{{0, 4, 1}, {0, 4, 2}}));
}

TEST_F(ResourceRegistrationTest, BlocksAreNumberedPerResourceAndSharedWithTheSmallerPriorities) {
    Stored(1);
    Stored(2);
    const uint32_t third = Stored(3);
    EXPECT_EQ(resources->AddBlock(third, 3, 7, 0, 200, false, false), third + 1);
    EXPECT_EQ(resources->AddBlock(third, 2, 9, 50, 100, false, false), third + 1) << "inside the first block";
    EXPECT_EQ(resources->AddBlock(third, 2, 9, 50, 100, true, false), third + 2) << "exact: a block of its own";
    VRSResourceBlock* shared = resources->GetResource(third)->FindBlock(third + 1);
    EXPECT_EQ(shared->GetPriority1(), 2);
    EXPECT_EQ(shared->GetPriority2(), 7u);
    EXPECT_EQ(resources->AddBlock(0x7FFF0000, 0, 0, 0, 10, false, false), 0u) << "no such resource";
}

TEST_F(ResourceRegistrationTest, OutsideFilesAreFoundByTheirIdentifier) {
    TempFile file(CountingBytes(60));
    const Identifier identifier(file.Path().c_str(), Identifier::LocationAsIs);
    const uint32_t id = resources->AddExternal(identifier, 3, 7, 10);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(resources->AddExternal(identifier, 2, 9, 10), id);
    EXPECT_EQ(resources->GetResourceSize(id), 60u);
    VRSResourceBlock* block = resources->GetResource(id)->GetBlock(0);
    EXPECT_EQ(block->GetPriority1(), 2);
    EXPECT_EQ(block->GetPriority2(), 7u);
    EXPECT_TRUE(player.mediaErrors.empty());
}

TEST_F(ResourceRegistrationTest, OutsideFilesThatAreMissingOrDoNotResolveRegisterNothing) {
    const Identifier missing("Z:\\no\\such.wav", Identifier::LocationAsIs);
    const Identifier unresolved("a.wav", 7);
    EXPECT_EQ(resources->AddExternal(missing, 0, 0, 0), 0u);
    EXPECT_EQ(resources->AddExternal(unresolved, 0, 0, 0), 0u);
    EXPECT_EQ(player.mediaErrors, (std::vector<std::string>{"Z:\\no\\such.wav", "a.wav"}));
}

TEST_F(ResourceRegistrationTest, AMissingOutsideFileIsAskedForAgainWhileTheHookSaysTryAgain) {
    player.mediaAnswers = {2, 2};
    EXPECT_EQ(resources->AddExternal(Identifier("Z:\\no\\such.wav", Identifier::LocationAsIs), 0, 0, 0), 0u);
    EXPECT_EQ(player.mediaErrors.size(), 3u);
}

TEST_F(ResourceRegistrationTest, AnOutsideFileChangedOnDiskDropsItsBlocksUnlessInUse) {
    TempFile file(CountingBytes(60));
    const Identifier identifier(file.Path().c_str(), Identifier::LocationAsIs);
    const uint32_t id = resources->AddExternal(identifier, 0, 0, 0);
    Touch(id);
    ASSERT_TRUE(IsLoaded(id));
    file.Rewrite(CountingBytes(70));
    ASSERT_TRUE(resources->OpenResource(id));
    resources->AddExternal(identifier, 0, 0, 0);
    EXPECT_TRUE(IsLoaded(id)) << "open: kept";
    resources->CloseResource(id);
    resources->AddExternal(identifier, 0, 0, 0);
    EXPECT_EQ(resources->GetResource(id)->GetBlockCount(), 0u);
    EXPECT_EQ(resources->GetResourceSize(id), 70u);
}

// In each case the first resource's user is the tenth page wanted and the
// second's is not wanted: only the first preloads.
TEST_F(ResourceRegistrationTest, TenPagesAreWantedAtMostAndEmptyCodesNone) {
    const VRSObjectCode shown{0, 4, 1};
    const struct {
        const char* name;
        std::vector<VRSObjectCode> marked;
        VRSObjectCode firstUser, secondUser;
    } cases[] = {
        {"an eleventh wanted page is ignored",
         {{0, 4, 10}, {0, 4, 11}, {0, 4, 12}, {0, 4, 13}, {0, 4, 14}, {0, 4, 15}, {0, 4, 16}, {0, 4, 17},
          {0, 4, 18}, {0, 4, 19}, {0, 4, 20}},
         {0, 4, 19}, {0, 4, 20}},
        {"empty codes take no slot and match no user",
         {{0, 0, 0}, VRSObjectCode::None(), {0, 4, 10}, {0, 4, 11}, {0, 4, 12}, {0, 4, 13}, {0, 4, 14},
          {0, 4, 15}, {0, 4, 16}, {0, 4, 17}, {0, 4, 18}, {0, 4, 19}},
         {0, 4, 19}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resources->AddActivePage(shown);
        for (const VRSObjectCode& code : c.marked)
            resources->MarkWanted(shown, code);
        const uint32_t first = Stored(1);
        const uint32_t second = Stored(2);
        resources->AddUser(first, c.firstUser);
        resources->AddUser(second, c.secondUser);
        resources->BuildPreloadOrder();
        EXPECT_EQ(resources->GetPreloadOrder(), std::vector<uint32_t>{first});
        resources->RemoveActivePage(shown);
        resources->RemoveResource(first);
        resources->RemoveResource(second);
    }
}

// A long image sequence adds a block per frame offset. Numbers are never
// reused, so dropping the blocks in between keeps the walk short.
TEST_F(ResourceRegistrationTest, BlockNumbersRunOutBeforeTheyReachTheResourceBits) {
    const uint32_t id = Stored(1);
    VRSResource& resource = *resources->GetResource(id);
    uint32_t last = 0;
    for (uint32_t number = 1; number <= 0xFFFF; ++number) {
        last = resources->AddBlock(id, 0, 0, 0, 10, true, false);
        resources->DropAllBlocks(resource);
    }
    EXPECT_EQ(last, id + 0xFFFF);
    EXPECT_EQ(resources->AddBlock(id, 0, 0, 0, 10, true, false), 0u) << "the next would name another resource";
    EXPECT_EQ(resource.GetBlockCount(), 0u);
    EXPECT_FALSE(resources->OpenResource(id)) << "no number left for the whole range";
    EXPECT_FALSE(resource.IsLoaded());
    EXPECT_EQ(resource.GetOpenCount(), 0);
}

struct ExtensionCase {
    const char* name;
    int32_t type;
};

TEST(ResourceTypeFromExtension, GivesTheTypeOfTheLastThreeLetters) {
    const ExtensionCase cases[] = {
        {"PICTURE.JPG", 2}, {"x.mov", 10}, {"abc", 1},    {"a.bmp", 2},  {"a.Wmf", 3},  {"a.emf", 4},
        {"a.wav", 5},       {"a.avi", 6},  {"a.FLI", 7},  {"a.flc", 7},  {"a.rmi", 8},  {"a.txt", 9},
        {"a.vob", 10},      {"a.cdr", 14}, {"a.rtf", 15}, {"xpng", 2},   {"a.doc", 1},  {"", 1},
    };
    for (const ExtensionCase& c : cases)
        EXPECT_EQ(VRSResourceManager::ResourceTypeFromExtension(c.name), c.type) << c.name;
}

} // namespace
