/*
 * Delivers actions to their receivers and turns page requests into pages shown in views. An action
 * is sent at once, broadcast to the objects of the shown pages, or posted to the event queue,
 * where it waits until a timer tick reaches its due time. Each delivery looks the receiver up by
 * code, and the player is itself a receiver, so a queued action can come back here as a page
 * change or a quit. The queue must be created before anything is posted. Deliveries can run nested
 * message loops, so the drain keeps its state in members that survive re-entry.
 */
#include "core/app/VRSPlayer.h"

#include <windows.h>

#include <algorithm>

#include "core/app/VRSClock.h"
#include "core/app/VRSPageView.h"
#include "core/app/VRSPrintReceiver.h"
#include "core/app/VRSSoundReceiver.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPublication.h"
#include "core/state/VRSScoreManager.h"
#include "core/tree/VRSContainerCursor.h"
#include "foundation/KTListCursor.h"
#include "foundation/VRSException.h"

namespace {

constexpr uint32_t RetryWhileTransitionRuns = 10;
const VRSObjectCode noCode(0, 0, 0);

// A go-to-page action with the base fields of another action and no
// target: a stored quit action is a base action.
VRSPlayerGotoPageAction GotoActionFrom(const VRSObjectAction& action) {
    // A go-to-page action is copied whole, so its target and history flag come along; Quit then
    // puts the exit page in as the target.
    if (auto* gotoAction = dynamic_cast<const VRSPlayerGotoPageAction*>(&action))
        return *gotoAction;
    VRSPlayerGotoPageAction made;
    made.SetReceiverCode(action.GetReceiverCode());
    made.SetActionCode(action.GetActionCode());
    made.SetViewCode(action.GetViewCode());
    made.SetPageCode(action.GetPageCode());
    made.SetExtraWord(action.GetExtraWord());
    return made;
}

// Codes {0,0,n} serve two purposes: FindReceiver reads them as fixed receivers, while GotoPage and
// FindRelativePage read them as relative steps. The empty code {0,0,0} passes this test too.
bool IsSystemCode(const VRSObjectCode& code) { return code.category == 0 && code.classIndex == 0; }

} // namespace

VRSPlayer::VRSPlayer()
    : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance), startTime(VRSClock::Read()) {
    VRSSetApp(this);
}

VRSPlayer::~VRSPlayer() {
    // Each view leaves the list before it is deleted, so LastView moves on and the loop ends.
    // Going from the back, the main view is deleted last.
    while (VRSPageView* view = LastView()) {
        views.RemoveValue(view);
        delete view;
    }
    DeleteEventQueue();
    // A player made later may have put itself in the application pointer, which must then stay as
    // it is.
    if (VRSGetApp() == this)
        VRSSetApp(nullptr);
}

VRSPlayerGotoPageAction* VRSPlayer::NewPlayerAction(int32_t actionCode, const VRSObjectCode& target,
                                                    const VRSObjectCode& viewSelector) {
    return new VRSPlayerGotoPageAction(VRSPlayerGotoPageAction::ToPlayer(actionCode, target, viewSelector));
}

uint32_t VRSPlayer::DueTime(uint32_t now, uint32_t delay) {
    // MaxDelay is even, so adding bit 0 keeps an odd delay odd after the clamp: 0xFFFFFFFF becomes
    // 0x7FFFFFF1.
    delay = std::min(delay, MaxDelay + (delay & 1));
    // With now 1000, a delay of 100 gives 1100 / 55 = 20, so the due time is 1100; a delay of 101
    // gives 1101. A delay of 0 gives 18 * 55 = 990, which is already past.
    return (now + delay) / Grid * Grid + (delay & 1);
}

void VRSPlayer::CreateEventQueue(HINSTANCE__* instance) {
    // The queue exists before the timer that drains it, and DeleteEventQueue takes them down in
    // the reverse order.
    eventQueue.Reset(new VRSEventQ());
    timer.Reset(new VRSTimer(this, instance, nullptr));
    lastTickTime = 0;
}

void VRSPlayer::DeleteEventQueue() {
    timer.Reset();
    eventQueue.Reset();
}

bool VRSPlayer::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    switch (action.GetActionCode()) {
    case VRSActionCode::Beep:
        MessageBeep(0xFFFFFFFF);
        return true;
    case VRSActionCode::GotoPage:
        // Only a go-to-page action carries a target; a plain action with
        // this code (a damaged record) is not handled.
        if (auto* gotoAction = dynamic_cast<VRSPlayerGotoPageAction*>(&action)) {
            // The action counts as handled even when GotoPage shows nothing, since its result is
            // dropped here.
            GotoPage(*gotoAction);
            return true;
        }
        return false;
    case VRSActionCode::Quit:
        Quit(action);
        return true;
    case VRSActionCode::ExitNow:
        RequestExit(action);
        return true;
    case VRSActionCode::OpenSearcher:
        LaunchSearcher();
        return true;
    default:
        return false;
    }
}

bool VRSPlayer::OnTimerTick(uint32_t now) {
    // Drain pops up to this time, and DueAfterTick compares new due times with it, so it must be
    // set before the drain starts.
    lastTickTime = now;
    // Once the outermost drain ends, what the drains were given has run or
    // waits for a later tick.
    struct Counted {
        explicit Counted(VRSPlayer& player) : player(player) { ++player.drains; }
        ~Counted() {
            // Only the outermost drain clears the list, because an outer drain still needs the
            // entries while a nested one runs. Pointers left behind could outlive their actions
            // and match a new action made at the same address.
            if (--player.drains == 0)
                player.postedInDrain.clear();
        }
        VRSPlayer& player;
    } counted(*this);
    Drain();
    return true;
}

void VRSPlayer::Drain() {
    bool grouped = false;
    uint32_t group = 0;
    KTAutoPtr<VRSObjectAction> action;
    KTAutoPtr<VRSEventCondition> condition;
    uint32_t due = 0;
    // lastTickTime is read afresh for every entry: a nested message loop
    // during a delivery may have moved it on.
    while (eventQueue && eventQueue->PopDue(lastTickTime, action, condition, due)) {
        // The views are updated once per group, before the first action of the next one. Due times
        // 990, 990 and 991 give two deliveries, an update, one delivery and a last update.
        if (grouped && due != group)
            UpdateViews();
        DeliverInDrain(*action, condition.Get());
        action.Reset();
        condition.Reset();
        group = due;
        grouped = true;
    }
    if (grouped)
        UpdateViews();
}

void VRSPlayer::DeliverInDrain(VRSObjectAction& action, VRSEventCondition* condition) {
    // The list is searched by address only; its pointers are not dereferenced.
    const auto posted = std::find(postedInDrain.begin(), postedInDrain.end(), &action);
    const bool wasPostedInDrain = posted != postedInDrain.end();
    // The entry goes before the delivery, as the action is deleted soon after it and its address
    // may be used again.
    if (wasPostedInDrain)
        postedInDrain.erase(posted);
    // A delivery may run a nested drain that sets this flag for its own entries, so the outer
    // value is put back afterwards. DeliverDue swallows what a receiver throws, so the restoring
    // line is still reached.
    const bool outer = deliveringPostedInDrain;
    deliveringPostedInDrain = wasPostedInDrain;
    DeliverDue(action, condition);
    deliveringPostedInDrain = outer;
}

// The condition is evaluated inside the same guard as the delivery: what it
// throws drops the action like a failing receiver would.
void VRSPlayer::DeliverDue(VRSObjectAction& action, VRSEventCondition* condition) {
    VRSRunSwallowing([&] {
        if (!condition || condition->Evaluate())
            SendActionNow(action);
    });
}

VRSActionReceiver* VRSPlayer::FindReceiver(const VRSObjectCode& code, const VRSObjectCode& viewCode,
                                           const VRSObjectCode& pageCode) {
    // Only the class index is tested here, but FindView compares the whole code. When no open view
    // matches, the search goes on to the steps below.
    if (code.classIndex == 3)
        if (VRSPageView* view = FindView(code))
            return view;
    // A fixed receiver that is null, such as the sound manager of this base class, does not end
    // the search; the receiver table is asked next.
    if (IsSystemCode(code))
        if (VRSActionReceiver* receiver = FindSystemReceiver(code))
            return receiver;
    // The publication's code ends the search here, even when there is no publication; the table is
    // not asked.
    if (code.category == 0 && code.classIndex == VRSPublication::ClassIndex) {
        VRSPublication* publication = GetPublication();
        return publication ? static_cast<VRSActionReceiver*>(publication) : nullptr;
    }
    return receiverTable.Find(code, viewCode, pageCode);
}

VRSActionReceiver* VRSPlayer::FindSystemReceiver(const VRSObjectCode& code) {
    switch (code.instance) {
    case ReceiverInstance:
        return this;
    case VRSSoundReceiver::ReceiverInstance:
        return GetSoundManager();
    case VRSScoreManager::ReceiverInstance:
        return GetScoreManager();
    case VRSPrintReceiver::ReceiverInstance:
        return GetPrinter();
    default:
        return nullptr;
    }
}

void VRSPlayer::PostAction(uint32_t delay, VRSObjectAction* action, VRSEventCondition* condition) {
    // Both objects are owned from the first line, so they are deleted when there is no queue or
    // when a later step throws.
    KTAutoPtr<VRSObjectAction> ownedAction(action);
    KTAutoPtr<VRSEventCondition> ownedCondition(condition);
    if (!eventQueue)
        return;
    // The address is noted so that DeliverInDrain can recognise this action when the running drain
    // reaches it.
    if (drains > 0 && delay == 0)
        postedInDrain.push_back(action);
    eventQueue->Post(DueAfterTick(VRSClock::Read(), delay), ownedAction.Release(), ownedCondition.Release());
}

// The grid can put a short delay at or before the tick that is draining
// the queue. An action that posts itself again while it waits (a page
// change during a transition) would then be delivered again and again in
// that same drain, and what it waits for could never move on: a delayed
// action goes to the next grid point instead. Only delays shorter than the
// grid can fall so early, and only while that tick is not after now.
// Without a delay an action runs in the drain that posts it, unless that
// drain was given the one posting it without delay too: a chain of them
// would hold it for ever.
uint32_t VRSPlayer::DueAfterTick(uint32_t now, uint32_t delay) const {
    // With the last tick at 1000, now 1002 and a delay of 20, the due time is 990 and would fall
    // in the running drain, so it moves to 1045. The due time is less than one grid step behind
    // now + delay, so one step added always lands after now, and so after the tick.
    const uint32_t due = DueTime(now, delay);
    const bool byTheTick = VRSClock::NotAfter(due, lastTickTime) && VRSClock::NotAfter(lastTickTime, now);
    // The first action posted without delay keeps its early due time and runs in the same drain.
    // If that one posts another without delay, the flag is set and the second waits for the next
    // grid point.
    const bool waits = delay == 0 ? deliveringPostedInDrain : delay < Grid;
    return waits && byTheTick ? due + Grid : due;
}

void VRSPlayer::SendAction(VRSObjectAction& action) {
    // The result is dropped and exceptions stop here; a caller that needs either uses
    // SendActionNow.
    VRSRunSwallowing([&] { SendActionNow(action); });
}

bool VRSPlayer::SendActionNow(VRSObjectAction& action) {
    VRSActionContext context(*this, action);
    VRSActionReceiver* receiver = FindReceiver(action.GetReceiverCode(), action.GetViewCode(), action.GetPageCode());
    return receiver && receiver->ReceiveAction(action, context);
}

bool VRSPlayer::BroadcastAction(const VRSObjectAction& action) {
    // The codes are rewritten for each object, so the work is done on a clone and the caller's
    // action stays untouched.
    KTAutoPtr<VRSObjectAction> copy(action.Clone());
    bool handled = false;
    KTListCursor<ViewList> walkViews(views);
    VRSPageView* view = nullptr;
    for (bool more = walkViews.First(view); more; more = walkViews.Next(view)) {
        VRSPageInstance* instance = view->GetPageInstance();
        if (!instance)
            continue;
        // The view and page codes tell the lookup which view's copy of an object is meant, as one
        // page may be shown in several views.
        copy->SetViewCode(view->GetCode());
        copy->SetPageCode(instance->GetPageCode());
        VRSContainerCursor walkObjects(instance);
        walkObjects.Begin();
        for (auto* node = walkObjects.First(true); node; node = walkObjects.Next(true)) {
            if (auto* object = dynamic_cast<VRSActionReceiver*>(node)) {
                copy->SetReceiverCode(object->GetCode());
                // The send stands first in the expression: the other way round, the first object
                // to handle the action would keep the rest from receiving it.
                handled = SendActionNow(*copy) || handled;
            }
        }
    }
    return handled;
}

VRSPalette* VRSPlayer::GetPalette() {
    VRSPublication* publication = GetPublication();
    return publication ? publication->GetPalette() : nullptr;
}

bool VRSPlayer::NoInputSinceLastCheck() {
    KTListCursor<ViewList> walk(views);
    VRSPageView* view = nullptr;
    // The walk stops at the first view that had input, so views after it are not asked in this
    // call. With no view open the answer is true.
    for (bool more = walk.First(view); more; more = walk.Next(view))
        if (!view->TestAndSetNoInput())
            return false;
    return true;
}

void VRSPlayer::SetBusy(bool flag) {
    // This is a flag and not a count, so nested users must save and restore it as ShowInView does.
    // It is set before the walk, so that IsBusy already gives the new answer when a view applies
    // its cursor.
    busy = flag ? 1 : 0;
    KTListCursor<ViewList> walk(views);
    VRSPageView* view = nullptr;
    for (bool more = walk.First(view); more; more = walk.Next(view))
        view->ApplyCursor();
}

template <class Act>
void VRSPlayer::ForEachView(Act&& act) {
    KTListCursor<ViewList> walk(views);
    VRSPageView* view = nullptr;
    for (bool more = walk.First(view); more; more = walk.Next(view))
        act(*view);
}

void VRSPlayer::UpdateViews() {
    ForEachView([](VRSPageView& view) { view.Update(); });
}

void VRSPlayer::IdleViews() {
    ForEachView([](VRSPageView& view) { view.OnIdle(); });
}

void VRSPlayer::CloseAllViews() {
    // DeleteView takes the view out of the list, which is what makes FirstView move on and the
    // loop end.
    while (VRSPageView* first = FirstView())
        DeleteView(first);
}

void VRSPlayer::CloseView(HWND__* window) {
    VRSPageView* view = FindViewOf(window);
    if (!view)
        return;
    // Being first in the list is what makes a view the main one, so the order of AddView calls
    // matters.
    if (view != FirstView()) {
        DeleteView(view);
        return;
    }
    CloseAllViews();
    if (VRSSoundReceiver* sound = GetSoundManager())
        sound->StopAll();
    // This only posts the quit message; the message loop ends later, when it retrieves it.
    PostQuitMessage(0);
}

void VRSPlayer::AddView(VRSPageView* view) {
    // If the append throws, the view is deleted here; ownership passes to the list only once the
    // append has succeeded.
    KTAutoPtr<VRSPageView> owned(view);
    views.Append(view);
    owned.Release();
}

void VRSPlayer::DeleteView(VRSPageView* view) {
    // The page is released while the view is still whole, since the release reads the view's code
    // and hands the view to the page. The view then leaves the list before deletion, so that no
    // walk meets a dangling pointer.
    ReleaseViewPage(*view);
    views.RemoveValue(view);
    delete view;
}

// The page codes are taken before the page lets go of the view.
void VRSPlayer::ReleaseViewPage(VRSPageView& view) {
    VRSPageInstance* instance = view.GetPageInstance();
    if (!instance)
        return;
    const VRSObjectCode pageCode = instance->GetPageCode();
    if (VRSPage* page = instance->GetPage())
        page->ReleaseInstance(view);
    // Actions still waiting from the old page would otherwise be delivered after the view has gone
    // or shows another page.
    if (eventQueue)
        eventQueue->RemoveFor(view.GetCode(), pageCode);
}

VRSCodedObject* VRSPlayer::FindObject(VRSClassCode classCode, int32_t instance) {
    const VRSObjectCode wanted = VRSObjectCode::FromClassCode(classCode, instance);
    VRSContainerCursor walk(GetPublication());
    walk.Begin();
    // Nodes without a code are passed over, but the walk goes on through the rest of the tree.
    for (auto* node = walk.First(true); node; node = walk.Next(true)) {
        auto* object = dynamic_cast<VRSCodedObject*>(node);
        if (object && object->GetCode() == wanted)
            return object;
    }
    return nullptr;
}

template <class Matches>
VRSPageView* VRSPlayer::FindViewWhere(Matches&& matches) {
    KTListCursor<ViewList> walk(views);
    VRSPageView* view = nullptr;
    for (bool more = walk.First(view); more; more = walk.Next(view))
        if (matches(*view))
            return view;
    return nullptr;
}

VRSPageView* VRSPlayer::FindView(const VRSObjectCode& code) {
    return FindViewWhere([&code](VRSPageView& view) { return view.GetCode() == code; });
}

VRSPageView* VRSPlayer::FindViewOf(HWND__* window) {
    return FindViewWhere([window](VRSPageView& view) { return view.GetWindow() == window; });
}

VRSPageView* VRSPlayer::FirstView() {
    VRSPageView* view = nullptr;
    return views.GetAt(view, 0) ? view : nullptr;
}

VRSPageView* VRSPlayer::LastView() {
    VRSPageView* view = nullptr;
    // The destructor's loop ends on the null that an empty list gives here, where the index is -1.
    return views.GetAt(view, views.GetCount() - 1) ? view : nullptr;
}

bool VRSPlayer::AnyViewShows(const VRSObjectCode& pageCode) {
    return FindViewWhere([&pageCode](VRSPageView& view) {
        VRSPageInstance* instance = view.GetPageInstance();
        return instance && instance->GetPageCode() == pageCode;
    }) != nullptr;
}

VRSPage* VRSPlayer::FindPage(const VRSObjectCode& code) {
    VRSPublication* publication = GetPublication();
    VRSPage* page = nullptr;
    if (!publication || !publication->FindPage(code.GetClassCode(), code.instance, page))
        return nullptr;
    return page;
}

// Targets {0,0,n} are steps from the page the view shows; any other code
// names a page.
VRSPage* VRSPlayer::FindRelativePage(VRSPageView& view, const VRSObjectCode& target) {
    VRSPublication* publication = GetPublication();
    VRSPageInstance* instance = view.GetPageInstance();
    // With no page shown, the empty code stands for the current page in the calls below.
    const VRSObjectCode current = instance ? instance->GetPageCode() : noCode;
    VRSPage* page = nullptr;
    if (!publication || !IsSystemCode(target))
        return FindPage(target);
    switch (target.instance) {
    case VRSPlayerGotoPageAction::PreviousPage:
        return publication->GetPreviousPage(current, page) ? page : nullptr;
    case VRSPlayerGotoPageAction::NextPage:
        return publication->GetNextPage(current, page) ? page : nullptr;
    case VRSPlayerGotoPageAction::RandomPage:
    case VRSPlayerGotoPageAction::NextShuffledPage: {
        // Random and shuffled steps stay within the chapter of the page shown, so they find
        // nothing when the view shows no page or its page has no chapter.
        VRSPage* shown = instance ? instance->GetPage() : nullptr;
        VRSChapter* chapter = shown ? shown->GetChapter() : nullptr;
        if (!chapter)
            return nullptr;
        const bool found = target.instance == VRSPlayerGotoPageAction::RandomPage
                               ? chapter->RandomPage(current, page)
                               : chapter->NextShuffledPage(current, page);
        return found ? page : nullptr;
    }
    default:
        // Other numbers are looked up as page codes. An exhausted history also ends here, as
        // GotoPage has by then replaced its target with the empty code.
        return FindPage(target);
    }
}

bool VRSPlayer::GotoPage(VRSPlayerGotoPageAction& action) {
    VRSPageView* source = FindView(action.GetViewCode());
    if (!source)
        source = LastView();

    bool push = action.GetPushesHistory();
    VRSObjectCode target = action.GetTarget();
    VRSPage* page = nullptr;
    // Relative steps need a view to start from; with no view open, the target is looked up as a
    // plain page code.
    if (source && IsSystemCode(target)) {
        if (target.instance == VRSPlayerGotoPageAction::HistoryBack) {
            // The history has its own position, which the step below moves; pushing the page as
            // well would record it as a new visit.
            push = false;
            if (!source->HistoryBack(target))
                target = noCode;
        } else if (target.instance == VRSPlayerGotoPageAction::HistoryForward) {
            push = false;
            if (!source->HistoryForward(target))
                target = noCode;
        }
        page = FindRelativePage(*source, target);
    } else {
        page = FindPage(target);
    }
    if (!page) {
        ReportMissingPage(target);
        return false;
    }

    VRSPublication* publication = GetPublication();
    VRSChapter* chapter = page->GetChapter();
    // The password is asked before any view is touched, so a refusal without a refused page leaves
    // the current page on show. Otherwise the request goes on with the refused page in place of
    // the one asked for.
    if (publication && chapter && !publication->CheckChapterPassword(chapter->GetCode())) {
        const VRSObjectCode refused = publication->GetRefusedPage();
        if (refused == noCode)
            return false;
        page = FindPage(refused);
        if (!page) {
            if (target.instance != 0)
                ReportMissingPage(target);
            return false;
        }
    }

    VRSPageView* view = ChooseView(*page, source);
    if (view) {
        // The old page is released before the transition test, so a request that has to wait has
        // already let it go.
        ReleaseViewPage(*view);
        if (!view->IsTransitionDone()) {
            // The retry keeps what the request was: a step back or forward,
            // which has moved through the history, does not push.
            VRSPlayerGotoPageAction* retry =
                NewPlayerAction(VRSActionCode::GotoPage, page->GetCode(), action.GetViewSelector());
            // The retry names the page already found and not the relative target, so a next-page
            // step that has to wait is not taken a second time from another page.
            retry->SetPushesHistory(push);
            // The delay of 10 ms is shorter than the grid, so DueAfterTick keeps the retry out of
            // the running drain. The result is true although the page is not shown yet.
            PostAction(RetryWhileTransitionRuns, retry, nullptr);
            return true;
        }
    } else {
        view = OpenView(*page);
        if (!view)
            return false;
    }
    return ShowInView(*page, *view, push);
}

// The view that shows the page: the view of its chapter when the chapter
// has one, else the main view {0,3,1}; null when that view is not open (or
// there is no source view), so that a new one is made.
VRSPageView* VRSPlayer::ChooseView(VRSPage& page, VRSPageView* source) {
    if (!source)
        return nullptr;
    if (VRSChapter* chapter = VRSPageView::ChapterWithViewOfItsOwn(page)) {
        // The chapter's instance number is also that of its view: chapter 7 is shown in the view
        // {0,3,7}.
        const int32_t window = chapter->GetCode().instance;
        return source->GetCode().instance == window ? source : FindView(VRSObjectCode(0, 3, window));
    }
    return FindView(VRSObjectCode(0, 3, VRSPageView::MainViewInstance));
}

bool VRSPlayer::ShowInView(VRSPage& page, VRSPageView& view, bool push) {
    // The earlier state is kept so that a page change made while already busy does not end the
    // outer busy state.
    const bool wasBusy = IsBusy();
    SetBusy(true);
    try {
        page.GetInstanceForView(view, false);
        // The history is written only after the page instance has been made, so a page that fails
        // to open leaves no entry.
        if (push)
            view.HistoryPush(page.GetCode());
        view.InvalidateAll();
        // The view is redrawn at once, while the busy state still holds.
        view.Update();
    } catch (...) {
        SetBusy(wasBusy);
        throw;
    }
    SetBusy(wasBusy);
    return true;
}

bool VRSPlayer::Quit(VRSObjectAction& action) {
    VRSPublication* publication = GetPublication();
    VRSPublication::VRSPublicationProperties* properties = publication ? publication->GetProperties() : nullptr;
    const bool exitPageFirst = properties && (properties->flags & VRSPublication::ExitPageFirst);
    // The run ends directly when no exit page is asked for, when it cannot be found, or when a
    // view already shows it; in that last case a second quit from the exit page leaves. The tests
    // run in this order because only a set flag proves that the properties exist.
    if (!exitPageFirst || AnyViewShows(properties->exitPage) || !FindPage(properties->exitPage)) {
        // The caller's own action is changed, so RequestExit receives it with the exit code.
        action.SetActionCode(VRSActionCode::ExitNow);
        RequestExit(action);
        return true;
    }
    // A copy is retargeted, leaving the caller's action as it was. It keeps the view code, from
    // which GotoPage finds the source view.
    VRSPlayerGotoPageAction toExitPage = GotoActionFrom(action);
    toExitPage.SetTarget(properties->exitPage);
    GotoPage(toExitPage);
    if (properties->exitStaySeconds != VRSPublication::VRSPublicationProperties::StayUntilQuit) {
        // The stay is counted in 64 bits and posting clamps it, so a stay of
        // years cannot wrap round to an early exit.
        const uint64_t stay = static_cast<uint64_t>(static_cast<uint32_t>(properties->exitStaySeconds)) * 1000;
        // A stay of 5,000,000 seconds is 5,000,000,000 ms, which would wrap to about 8 days in 32
        // bits; the clamp makes it about 24.8 days. The posted action is an exit and not a quit,
        // so it does not come back through the exit page.
        PostAction(static_cast<uint32_t>(std::min<uint64_t>(stay, MaxDelay)),
                   NewPlayerAction(VRSActionCode::ExitNow, noCode, noCode), nullptr);
    }
    return true;
}

void VRSPlayer::DetectMMX() {
    VRSProcessorFeatures::SetMMX(IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE) != 0);
}

void VRSPlayer::GetDisplayModeSize(int32_t index, int32_t& width, int32_t& height) {
    static constexpr int32_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1200}};
    // An index of -3 gives 640 x 480 and one of 9 gives 1600 x 1200. The upper bound must follow
    // the number of rows in the table.
    const int32_t mode = std::clamp<int32_t>(index, 0, 5);
    width = sizes[mode][0];
    height = sizes[mode][1];
}

void VRSPlayer::SetDisplayMode(int32_t index) {
    // This must come before the clamp, which would turn -1 into the smallest mode. A null mode
    // makes Windows return to the settings stored in the registry.
    if (index == -1) {
        ChangeDisplaySettingsA(nullptr, 0);
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    GetDisplayModeSize(index, width, height);
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    // Only the fields named here are requested, so colour depth and refresh rate are not part of
    // the request.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    // The test call asks whether the mode would work without switching to it. The real change uses
    // no flag that saves it to the registry, which is why the -1 case can bring the desktop's mode
    // back.
    if (ChangeDisplaySettingsA(&mode, CDS_TEST) == DISP_CHANGE_SUCCESSFUL)
        ChangeDisplaySettingsA(&mode, 0);
}
