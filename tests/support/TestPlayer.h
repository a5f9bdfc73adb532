#pragma once
// Doubles of the running application for tests of whatever reaches the
// player through VRSApp: a player with no window and no publication file
// (TestPlayer), a view that records what is asked of it (TestView), a
// receiver that records what it is sent (TestReceiver), a page manager whose
// pages hold just the objects a test gives them (TestPageManager) and a
// sound manager that records what it is told to stop (TestSoundManager). A
// TestPlayer becomes the process-wide application while it lives.
//
//   TestClock clock(1000);
//   TestPlayer player;                        // with its event queue and timer window
//   TestView* view = player.AddTestView(1);   // the main view {0,3,1}
//   TestReceiver object({1, 2, 5}, view->GetCode(), {0, 4, 7});
//   player.PostAction(0, action, nullptr);
//   player.OnTimerTick(clock.Now());
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/VRSPageView.h"
#include "core/app/VRSPlayer.h"
#include "core/app/VRSSoundReceiver.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/publication/VRSPageManager.h"
#include "core/publication/VRSPublication.h"
#include "core/tree/VRSRecursiveObjectContainer.h"
#include "foundation/KTAutoPtr.h"

// What the doubles did, in order: "update 0.3.1" (a view's code), "idle 0.3.1",
// "received 1.2.5 101", "set 0.4.7 0.3.1" (a page instance's page code and the
// view's), "show 0.3.1", "leave 0.4.7 0.3.1", "stop wave", ...
using TestLog = std::vector<std::string>;

std::string CodeText(const VRSObjectCode& code);

// A view that logs what it is asked to do; it throws a file exception from
// the call `throwsIn` names ("update", "set", "invalidate", "show").
class TestView : public VRSPageView {
public:
    TestView(int32_t instance, TestLog& log) : VRSPageView(instance), log(log) {}

    bool Update() override;
    void InvalidateAll() override;
    VRSPageInstance* GetPageInstance() override { return shown; }
    bool SetPageInstance(VRSPageInstance* instance) override;
    void ShowPage() override;
    void LeavePage(VRSPageInstance* instance) override;
    bool HistoryBack(VRSObjectCode& code) override;
    bool HistoryForward(VRSObjectCode& code) override;
    void HistoryPush(const VRSObjectCode& code) override;
    bool IsTransitionDone() override { return transitionDone; }
    bool TestAndSetNoInput() override;
    void ApplyCursor() override { ++cursorApplications; }
    void OnIdle() override;
    bool IsInteractive() const override { return interactive; }

    // Shows the instance without its page knowing.
    void Show(VRSPageInstance* instance) { shown = instance; }

    VRSPageInstance* shown = nullptr;
    std::vector<VRSObjectCode> history;
    int32_t historyIndex = -1;
    bool transitionDone = true;
    bool hadInput = false;
    bool interactive = true;
    std::string throwsIn;
    int32_t invalidations = 0;
    int32_t cursorApplications = 0;
    int32_t noInputQuestions = 0;

private:
    void Call(const std::string& name, const std::string& text);

    TestLog& log;
};

// A receiver entered in the player's table under its own three codes; it
// logs every action it is sent and handles it unless told otherwise. An
// object of a page instance as well: it can be a child in the object tree.
class TestReceiver : public VRSActionReceiver, public VRSRecursiveObjectContainer {
public:
    TestReceiver(const VRSObjectCode& code, const VRSObjectCode& viewCode, const VRSObjectCode& pageCode,
                 TestLog* log = nullptr);

    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    VRSObjectCode GetViewCode() const override { return viewCode; }
    VRSObjectCode GetPageCode() const override { return pageCode; }

    VRSObjectCode viewCode;
    VRSObjectCode pageCode;
    bool handles = true;
    // Runs inside ReceiveAction, after logging; may throw.
    std::function<void(VRSObjectAction&, VRSActionContext&)> onReceive;
    std::vector<int32_t> received;
    VRSPageView* lastContextView = nullptr;

private:
    TestLog* log;
};

// Every load succeeds unless `loads` is false; the page keeps whatever
// objects it has.
class TestPageManager : public VRSPageManager {
public:
    bool Load(VRSPage&) override { return loads; }
    void Unload(VRSPage&) override {}
    void Forget(VRSPage&) override {}

    bool loads = true;
};

// Logs what it is told, one line a call: "stop wave", "stop MIDI", "stop CD
// audio", "stop all", "play wave 2 0 -1" (loops, from, to; "play wave
// source" for a borrowed source), "play MIDI 0 0 -1", "play CD audio 0 1 2",
// "stop wave 7" (a play number), "fade wave 1000 50" (ms, target; "fade wave
// 7 1000 50" with a play number), "fade MIDI 1000 0", "fade CD audio 0 80",
// "wave volume 60", "MIDI volume 60", "CD volume 60", "position", "received
// 1100" (an action sent to it, once the test registers it). Plays answer
// `duration`; a wave object's play gets the next play number. The current
// percents are the last ones set.
class TestSoundManager : public VRSSoundReceiver {
public:
    explicit TestSoundManager(TestLog& log) : log(log) {}

    bool ReceiveAction(VRSObjectAction& action, VRSActionContext&) override;

    int32_t PlayWaveSource(VRSWaveSource*, const VRSActionReceiver*, int32_t loops, uint32_t from,
                           uint32_t to) override;
    int32_t PlayWaveObject(VRSWaveSource* source, int32_t& playNumber, const VRSActionReceiver*, int32_t loops,
                           uint32_t from, uint32_t to) override;
    void StopWave(const VRSWaveSource*) override { log.push_back("stop wave"); }
    void StopWaveIfCurrent(int32_t playNumber) override;
    int32_t WavePosition(const VRSWaveSource*) override;
    bool HasWavePlayer() override { return true; }
    int32_t PlayMidi(VRSObject&, int32_t loops, uint32_t from, uint32_t to) override;
    void StopMidi(const VRSObject*) override { log.push_back("stop MIDI"); }
    int32_t PlayCDAudio(VRSObject&, int32_t loops, uint32_t from, uint32_t to) override;
    void StopCDAudio(const VRSObject*) override { log.push_back("stop CD audio"); }
    void StopAll() override { log.push_back("stop all"); }
    void FadeWave(uint32_t milliseconds, int32_t target, const VRSWaveSource*) override;
    void FadeWaveIfCurrent(uint32_t milliseconds, int32_t target, int32_t playNumber) override;
    void FadeMidi(uint32_t milliseconds, int32_t target, const VRSObject*) override;
    void FadeCDAudio(uint32_t milliseconds, int32_t target, const VRSObject*) override;
    void SetWaveVolume(int32_t percent) override;
    void SetMidiVolume(int32_t percent) override;
    void SetCDVolume(int32_t percent) override;
    int32_t GetWaveVolume() const override { return wavePercent; }
    int32_t GetMidiVolume() const override { return midiPercent; }
    int32_t GetCDVolume() const override { return cdPercent; }

    int32_t duration = 0;
    int32_t position = -1;
    int32_t playCounter = 0;
    int32_t wavePercent = 0;
    int32_t midiPercent = 0;
    int32_t cdPercent = 0;

private:
    void Log(const std::string& text) { log.push_back(text); }

    TestLog& log;
};

class TestPlayer : public VRSPlayer {
public:
    TestPlayer();
    ~TestPlayer() override;

    // A view with code {0,3,instance}, owned by the player.
    TestView* AddTestView(int32_t instance);
    // Takes the publication; it is deleted before the player.
    void SetPublication(VRSPublication* publication) { ownedPublication.Reset(publication); }

    VRSFXManager* GetFXManager() override { return nullptr; }
    VRSPublicationFile* GetPublicationFile() override { return nullptr; }
    VRSFileManager* GetFileManager() override { return fileManager; }
    VRSPageManager* GetPageManager() override { return &pageManager; }
    VRSSoundReceiver* GetSoundManager() override { return soundManager; }
    HINSTANCE__* GetInstance() override { return nullptr; }
    int32_t ReportMediaError(const char*, int32_t, int32_t) override { return 1; }
    void ReportMissingPage(const VRSObjectCode& pageCode) override { missingPages.push_back(pageCode); }
    void ReservedOperation() override {}
    [[noreturn]] void ThrowMidiError(int32_t code) override;
    [[noreturn]] void ThrowWaveError(int32_t code) override;
    void ReportError(int32_t code) override { errors.push_back(code); }
    void ReportResourceError(int32_t) override {}
    // Counts the questions and gives internetAnswer.
    bool ConfirmInternetConnection() override;
    VRSPublication* GetPublication() override { return ownedPublication.Get(); }
    // The palette given, else the publication's.
    VRSPalette* GetPalette() override { return palette ? palette : VRSPlayer::GetPalette(); }
    int32_t LaunchSearcher() override;
    uint32_t GetVersion() override { return Version; }
    VRSPrintReceiver* GetPrinter() override { return nullptr; }
    // A new TestView {0,3,n} for a page of a chapter with its own window n,
    // else {0,3,1}; none when `opensViews` is false.
    VRSPageView* OpenView(VRSPage& page) override;
    // Logs "exit"; refuses when `refusesExit`.
    bool RequestExit(VRSObjectAction& action) override;

    TestLog log;
    TestPageManager pageManager;
    // None unless a test gives one.
    TestSoundManager* soundManager = nullptr;
    VRSFileManager* fileManager = nullptr;
    VRSPalette* palette = nullptr;
    bool internetAnswer = false;
    int32_t internetQuestions = 0;
    std::vector<VRSObjectCode> missingPages;
    std::vector<int32_t> errors;
    bool opensViews = true;
    bool refusesExit = false;
    int32_t exitRequests = 0;

private:
    KTAutoPtr<VRSPublication> ownedPublication;
};
