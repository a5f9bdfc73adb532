#pragma once
#include <cstdint>

#include "core/app/VRSActionReceiver.h"

class VRSChapter;
class VRSPage;
class VRSPageInstance;

struct HWND__;

// What the player core asks of a view: one that shows one page instance at a
// time in a window, keeps the history of the pages it showed and runs page
// transitions. The views of the presentation layer implement it. Views are action
// receivers with codes {0,3,n}: {0,3,1} for the main view, {0,3,n} for the
// window of chapter n, and an off-screen printer view whose code no stored
// action can name. A view enters itself in the receiver table when it is
// made.
class VRSPageView : public VRSActionReceiver {
public:
    // The view instances that are not chapters' windows. Stored actions name
    // the main view and chapter windows alone, so the printer view takes an
    // instance outside the chapters' range.
    static constexpr int32_t PrinterViewInstance = 0;
    static constexpr int32_t MainViewInstance = 1;

    // Whether the chapter's pages play in a view of the chapter's own,
    // {0,3,chapter instance}. A chapter whose instance is one of the reserved
    // view instances plays in the main view, even when it asks for a window
    // of its own: its view code would be the main view's or the printer's.
    static bool HasViewOfItsOwn(VRSChapter& chapter);
    // The page's chapter when its pages play in a view of their own; null
    // when the page plays in the main view.
    static VRSChapter* ChapterWithViewOfItsOwn(VRSPage& page);

    explicit VRSPageView(int32_t instance) : VRSActionReceiver(MakeClassCode(0, 3), instance) { Register(); }

    // Presents what changed; true.
    virtual bool Update() = 0;
    // Marks the whole page for redrawing.
    virtual void InvalidateAll() = 0;
    // The instance shown, or null.
    virtual VRSPageInstance* GetPageInstance() = 0;
    // Takes the instance to show; its objects are laid out but not yet shown.
    virtual bool SetPageInstance(VRSPageInstance* instance) = 0;
    // Puts the instance set on screen and starts it.
    virtual void ShowPage() = 0;
    // Lets the instance go before the next one is set.
    virtual void LeavePage(VRSPageInstance* instance) = 0;
    // Pages shown earlier: Back and Forward move through the history and give
    // the code there, false at its ends; Push records a page shown.
    virtual bool HistoryBack(VRSObjectCode& code) = 0;
    virtual bool HistoryForward(VRSObjectCode& code) = 0;
    virtual void HistoryPush(const VRSObjectCode& code) = 0;
    // False while a page transition runs.
    virtual bool IsTransitionDone() = 0;
    // True when the view had no key or mouse input since the last question;
    // asking re-arms the flag.
    virtual bool TestAndSetNoInput() = 0;
    // Shows the cursor the view wants now (the busy cursor while the player is busy).
    virtual void ApplyCursor() = 0;
    // Work done while no message waits (preloading what the next pages need).
    virtual void OnIdle() = 0;
    // Whether the user sees and uses the view; an off-screen view is not.
    virtual bool IsInteractive() const { return true; }
    // The window the view shows its pages in; null for a view without one.
    virtual HWND__* GetWindow() const { return nullptr; }
};
