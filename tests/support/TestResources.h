#pragma once
// Doubles for tests of the resource manager and its users: a player that
// gives a real file manager and, once a test names one, a real publication
// file, and that records the resource and media errors it hears of
// (TestResourcePlayer); a manager whose budget the test sets
// (TestResourceManager), installed as the player's; and resource objects
// made with their records set, as the publication would give them.
//
//   TestClock clock(1000);
//   TestResourcePlayer player;
//   TestPublication pub(writer);                 // tests/support/TestPublication.h
//   player.UsePublication(pub.Path());
//   TestResourceManager& resources = player.InstallResourceManager(100);  // a budget of 100 bytes
//   player.OnTimerTick(clock.Now());             // the tick time that stamps blocks
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/publication/VRSPublicationFile.h"
#include "core/resources/VRSResourceManager.h"
#include "objects/resources/VRSPlayerExternalResourceObject.h"
#include "objects/resources/VRSPlayerInternalResourceObject.h"
#include "tests/support/TestPlayer.h"
#include "vrsfile/VRSFileManager.h"

class TestResourceManager : public VRSResourceManager {
public:
    explicit TestResourceManager(uint32_t budget) : budgetGiven(budget) {}

    uint32_t budgetGiven;

protected:
    uint32_t MeasureBudget() override { return budgetGiven; }
};

class TestResourcePlayer : public TestPlayer {
public:
    TestResourcePlayer();
    ~TestResourcePlayer() override;

    // The publication file read through the path; the file manager's
    // publication folder becomes its folder.
    void UsePublication(const std::string& path);
    TestResourceManager& InstallResourceManager(uint32_t budget);

    VRSFileManager* GetFileManager() override { return &fileManager; }
    VRSPublicationFile* GetPublicationFile() override { return publicationFile.get(); }
    // Records the code, then runs onResourceError (as an error box's own
    // message loop would run the idle work).
    void ReportResourceError(int32_t code) override;
    // Records the path and the code; answers `mediaAnswers` in turn, then 1 (give up).
    int32_t ReportMediaError(const char* path, int32_t errorCode, int32_t extra) override;

    VRSFileManager fileManager;
    std::unique_ptr<VRSPublicationFile> publicationFile;
    std::vector<int32_t> resourceErrors;
    std::function<void()> onResourceError;
    std::vector<std::string> mediaErrors;
    std::vector<int32_t> mediaErrorCodes;
    std::vector<int32_t> mediaAnswers;
};

// A stored resource of the slot (also its instance) and type.
VRSPlayerInternalResourceObject* MakeStoredResource(int32_t slot, int32_t type, uint16_t readFlag);
// An outside file of the path and location, instance 1.
VRSPlayerExternalResourceObject* MakeOutsideResource(const std::string& path, int16_t location, uint16_t readFlag);
