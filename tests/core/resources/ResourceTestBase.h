#pragma once
// A publication whose slots 1 to 8 hold 40 bytes each (byte i is i), slot
// 20 an empty data block, read through a TestResourcePlayer whose resource
// manager has a budget of 100 bytes, under a test clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/resources/VRSResourceManager.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestResources.h"

class ResourceTestBase : public ::testing::Test {
protected:
    static constexpr uint32_t SlotSize = 40;
    static constexpr int32_t EmptySlot = 20;
    static constexpr int32_t MissingSlot = 30;

    ResourceTestBase() : publication(Written()) {
        player.UsePublication(publication.Path());
        resources = &player.InstallResourceManager(100);
        TickAt(1000);
    }

    static std::vector<uint8_t> Written() {
        PublicationWriter pub;
        for (uint32_t slot = 1; slot <= 8; ++slot)
            ResourceSlot(pub, slot, CountingBytes(SlotSize));
        pub.Slot(EmptySlot).Data();
        return pub.Build();
    }

    void TickAt(uint32_t time) {
        clock.Set(time);
        player.OnTimerTick(time);
    }
    // A stored resource of the slot (a picture unless told), with its priorities.
    uint32_t Stored(int32_t slot, int32_t type = VRSResourceManager::PictureFile, int32_t priority1 = 0,
                    uint32_t priority2 = 0) {
        return resources->AddInternal({slot, type}, priority1, priority2, 0);
    }
    // Opened and closed at once: in memory, unlocked, stamped now.
    void Touch(uint32_t id) {
        ASSERT_TRUE(resources->OpenResource(id));
        resources->CloseResource(id);
    }
    bool IsLoaded(uint32_t id) {
        VRSResourceBlock* whole = resources->GetResource(id)->GetCurrentBlock();
        return whole && whole->IsLoaded();
    }

    TestClock clock;
    TestResourcePlayer player;
    TempFile publication;
    TestResourceManager* resources = nullptr;
};
