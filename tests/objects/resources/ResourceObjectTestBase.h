#pragma once
// Pages {0,4,1} to {0,4,4} of one chapter, held by a TestResourcePlayer with
// two views; a publication file whose slots 1 to 4 hold 40 bytes each (byte
// i is i), which the stored resources read; and resource objects made with
// their records set, as the publication would give them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "objects/resources/VRSPlayerExternalResourceObject.h"
#include "objects/resources/VRSPlayerInternalResourceObject.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestResources.h"

class ResourceObjectTestBase : public ::testing::Test {
protected:
    static constexpr uint32_t SlotSize = 40;

    ResourceObjectTestBase() : slots(Slots()) {
        player.SetPublication(ReadChapters({4}).release());
        pages = OnlyChapter(*player.GetPublication())->GetPages();
        player.UsePublication(slots.Path());
        resources = &player.InstallResourceManager(1000);
        views[0] = player.AddTestView(1);
        views[1] = player.AddTestView(2);
        player.OnTimerTick(clock.Now());
    }

    static std::vector<uint8_t> Slots() {
        PublicationWriter pub;
        for (uint32_t slot = 1; slot <= 4; ++slot)
            ResourceSlot(pub, slot, CountingBytes(SlotSize));
        return pub.Build();
    }

    // A stored picture of the slot, added to the page (1 to 4; 0: to none).
    VRSPlayerInternalResourceObject* Stored(int32_t slot, int32_t page, uint16_t readFlag = 1) {
        return Added(MakeStoredResource(slot, VRSResourceManager::PictureFile, readFlag), page);
    }
    VRSPlayerExternalResourceObject* Outside(const std::string& path, int16_t location, int32_t page,
                                             uint16_t readFlag = 1) {
        return Added(MakeOutsideResource(path, location, readFlag), page);
    }
    template <class Object>
    Object* Added(Object* object, int32_t page) {
        if (page > 0)
            Page(page).InsertAfter(object, nullptr);
        return object;
    }

    VRSPage& Page(int32_t n) { return *pages[n - 1]; }
    void Show(int32_t page, int32_t view = 1) { ASSERT_TRUE(Page(page).GetInstanceForView(*views[view - 1], false)); }
    void Leave(int32_t page, int32_t view = 1) { Page(page).ReleaseInstance(*views[view - 1]); }

    TestClock clock{1000};
    TestResourcePlayer player;
    TempFile slots;
    std::vector<VRSPage*> pages;
    TestResourceManager* resources = nullptr;
    TestView* views[2] = {};
};
