#pragma once
#include <cstdint>
#include <vector>

#include "core/app/VRSActionReceiver.h"
#include "core/app/VRSApp.h"
#include "core/app/VRSEventQ.h"
#include "core/app/VRSIdleTimer.h"
#include "core/app/VRSReceiverTable.h"
#include "core/app/VRSTimer.h"
#include "core/app/VRSTimerTickReceiver.h"
#include "core/app/VRSUpdateController.h"
#include "core/resources/VRSResourceManager.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/state/VRSScoreManager.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/KTList.h"
#include "graphics/VRSProcessorFeatures.h"

class VRSCodedObject;
class VRSPage;
class VRSPrintReceiver;
class VRSPageView;

struct HWND__;

// The player: the receiver {0,0,1} of the go-to-page, quit, exit, beep and
// search actions, and the part of the application that delivers actions
// (at once, through its event queue after a delay, or to every object
// shown), finds their receivers and keeps the views.
class VRSPlayer : public VRSActionReceiver, public VRSTimerTickReceiver, public VRSApp {
public:
    static constexpr int32_t ReceiverInstance = 1;
    // Delays are clamped below half the clock's range: an action due 2^31 ms
    // or more ahead would count as already due.
    static constexpr uint32_t MaxDelay = 0x7FFFFFF0;
    // Due times fall on this grid of milliseconds: an action posted to wait
    // less than that may fall due in the drain that posts it.
    static constexpr uint32_t Grid = 55;

    // Sets the process-wide application pointer to this player.
    VRSPlayer();
    // Deletes the views still open, the timer window and the queue, and
    // clears the application pointer when it still names this player.
    ~VRSPlayer() override;

    // The due time of an action posted at `now` with `delay`: on the 55 ms
    // grid at or up to 54 ms before now + delay, plus the delay's bit 0, so
    // that odd delays form a group of their own 1 ms after the even ones.
    static uint32_t DueTime(uint32_t now, uint32_t delay);
    // A run-time action to the player, from no view and no page; owned by the caller.
    static VRSPlayerGotoPageAction* NewPlayerAction(int32_t actionCode, const VRSObjectCode& target,
                                                    const VRSObjectCode& viewSelector);

    // The event queue and its timer window (ticking this player); until they
    // exist, and once deleted, posted actions are dropped.
    void CreateEventQueue(HINSTANCE__* instance);
    void DeleteEventQueue();
    VRSEventQ* GetEventQueue() { return eventQueue.Get(); }

    // The receiver's part.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;

    // Drains the event queue of every action due by the last tick time, group
    // by group of equal due times, updating the views between groups. True.
    bool OnTimerTick(uint32_t now) override;

    // The application's part that the player answers.
    VRSResourceManager* GetResourceManager() override { return resourceManager.Get(); }
    VRSSoundReceiver* GetSoundManager() override { return nullptr; }
    VRSReceiverTable& GetReceiverTable() override { return receiverTable; }
    VRSUpdateController* GetUpdateController() override { return &updateController; }
    VRSVariableList* GetVariables() override { return &scoreManager.GetVariables(); }
    VRSScoreManager* GetScoreManager() override { return &scoreManager; }
    uint32_t GetLastTickTime() override { return lastTickTime; }
    // The views of class index 3 first, then the player, the sound manager,
    // the score manager, the printer and the publication by their fixed
    // codes, then the receiver table.
    VRSActionReceiver* FindReceiver(const VRSObjectCode& code, const VRSObjectCode& viewCode,
                                    const VRSObjectCode& pageCode) override;
    void PostAction(uint32_t delay, VRSObjectAction* action, VRSEventCondition* condition) override;
    void SendAction(VRSObjectAction& action) override;
    bool BroadcastAction(const VRSObjectAction& action) override;
    VRSPalette* GetPalette() override;
    bool NoInputSinceLastCheck() override;
    void SetBusy(bool busy) override;
    bool IsBusy() override { return busy != 0; }

    // Delivers at once; false when no receiver was found or it did not take
    // the action. Exceptions pass to the caller.
    bool SendActionNow(VRSObjectAction& action);
    // Update of every view in list order.
    void UpdateViews();
    // The idle work of every view in list order.
    void IdleViews();
    // Lets every view go: its page is released, the actions queued from that
    // view and page are dropped, and the view is deleted.
    void CloseAllViews();
    // A view's window is being closed: that view goes; when it is the main
    // view every view goes, every sound stops and the run ends. A window that no view has
    // (already closed) changes nothing.
    virtual void CloseView(HWND__* window);
    // The first object of the publication's tree, in pre-order, with that code.
    VRSCodedObject* FindObject(VRSClassCode classCode, int32_t instance);

    // Shows the page an action names, resolving relative targets against the
    // view it comes from (the last view when no view has its view code).
    virtual bool GotoPage(VRSPlayerGotoPageAction& action);
    // Quits, through the publication's exit page when it has one. True.
    virtual bool Quit(VRSObjectAction& action);
    // Ends the run unless the exit password is refused.
    virtual bool RequestExit(VRSObjectAction& action) = 0;
    // A new view for the page, owned by the player; null when none can be made.
    virtual VRSPageView* OpenView(VRSPage& page) = 0;
    virtual VRSPrintReceiver* GetPrinter() = 0;

    // Probes the processor once; the pixel loops of graphics read the answer.
    static void DetectMMX();
    static bool HasMMX() { return VRSProcessorFeatures::HasMMX(); }
    // The display mode of index 0 to 5 (above 5 counts as 5) for this run; -1
    // restores the desktop's. A mode that the display cannot take changes nothing.
    static void SetDisplayMode(int32_t index);
    static void GetDisplayModeSize(int32_t index, int32_t& width, int32_t& height);

    // Takes the resource manager (null: none; the one held is deleted).
    void SetResourceManager(VRSResourceManager* manager) { resourceManager.Reset(manager); }

    // Clock time when the player was made.
    uint32_t GetStartTime() const { return startTime; }

protected:
    // Takes the view into the list (owned from then on); the first is the main view.
    void AddView(VRSPageView* view);
    // The main view; null while no view is open.
    VRSPageView* FirstView();
    // Releases the view's page, drops the actions queued from that view and
    // page, and takes the view out of the list and deletes it.
    void DeleteView(VRSPageView* view);

    uint32_t lastTickTime = 0;
    // Armed by the application's start-up when the publication asks for it.
    VRSIdleTimer idleTimer{*this};

private:
    using ViewList = KTList<VRSPageView*, KTListBase::MaxCursors>;

    // DueTime, moved one grid point on when a delayed action would fall due
    // by the last tick, and so would an action without delay posted by one
    // that the drain running was itself given without delay.
    uint32_t DueAfterTick(uint32_t now, uint32_t delay) const;
    // Delivers what is due by the last tick, in groups of equal due times.
    void Drain();
    // The drain's delivery of an entry, knowing whether that drain was
    // given the entry without delay.
    void DeliverInDrain(VRSObjectAction& action, VRSEventCondition* condition);

    // Runs act on every view in list order.
    template <class Act>
    void ForEachView(Act&& act);
    // The fixed receivers {0,0,n}; null for other codes.
    VRSActionReceiver* FindSystemReceiver(const VRSObjectCode& code);
    // The first view, in list order, that matches.
    template <class Matches>
    VRSPageView* FindViewWhere(Matches&& matches);
    VRSPageView* FindView(const VRSObjectCode& code);
    VRSPageView* FindViewOf(HWND__* window);
    VRSPageView* LastView();
    VRSPage* FindPage(const VRSObjectCode& code);
    VRSPage* FindRelativePage(VRSPageView& view, const VRSObjectCode& target);
    VRSPageView* ChooseView(VRSPage& page, VRSPageView* source);
    bool ShowInView(VRSPage& page, VRSPageView& view, bool push);
    void ReleaseViewPage(VRSPageView& view);
    bool AnyViewShows(const VRSObjectCode& pageCode);
    void DeliverDue(VRSObjectAction& action, VRSEventCondition* condition);

    // First, so that it outlives everything else of the player: views and
    // managers hold update targets that unregister as they go.
    VRSUpdateController updateController;
    // Next, so that it outlives the pages: their resource objects let go of
    // their resources as they are deleted.
    KTAutoPtr<VRSResourceManager> resourceManager;
    KTAutoPtr<VRSEventQ> eventQueue;
    KTAutoPtr<VRSTimer> timer;
    // The drains running (a delivery's modal loop drains again), the
    // actions posted without delay while they run, and whether the
    // delivery running is of one of those: an action that posts itself
    // again without delay then waits for the next grid point, and cannot
    // hold the drain for ever.
    int32_t drains = 0;
    std::vector<const VRSObjectAction*> postedInDrain;
    bool deliveringPostedInDrain = false;
    ViewList views;
    VRSReceiverTable receiverTable;
    // Holds the publication's variables.
    VRSScoreManager scoreManager;
    int32_t busy = 0;
    uint32_t startTime;
};
