// presentation/views/: Views: the run view and its screen buffer, the player view's window, input, scrolling, cursors
// and the page history. Start with VRSRunView, then VRSScreenBuffer and VRSPlayerView.

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "presentation/views/VRSPageHistory.h"
#include "presentation/views/VRSView.h"
#include "presentation/views/VRSViewCursor.h"

class VRSDrawContext;
class VRSExternalResourceIdentifier;
class VRSFX;
class VRSFXParams;
class VRSGraphicalObjectAction;
class VRSObject;
class VRSObjectAction;
class VRSScreenDC;

// The working view: it places the page in its window (centred when smaller,
// scrollable when larger), paints the margins around it in the page colour,
// owns the page's screen buffer, keeps the history of the pages shown and
// the page's focus and capture objects, and starts each page once it is on
// screen. A page larger than the window scrolls by the window's scroll bars
// and the wheel, or, in edge-scroll mode, while the mouse rests near an
// edge. Without a window it still lays pages out and keeps its state,
// drawing nothing.
class VRSRunView : public VRSView {
public:
    // What owns a child window (a video, a browser) is offered the child
    // window's messages first.
    class ChildWindowCallback {
    public:
        virtual ~ChildWindowCallback() = default;
        // True when it took the message.
        virtual bool OnChildMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    };

    // A native window over part of the page, kept at its place on the page as
    // the view scrolls.
    class ChildWindow {
    public:
        explicit ChildWindow(HWND window) : window(window) {}
        ChildWindow(const ChildWindow&) = delete;
        ChildWindow& operator=(const ChildWindow&) = delete;
        virtual ~ChildWindow() = default;

        HWND GetWindow() const { return window; }
        POINT GetPagePosition() const { return {pageX, pageY}; }
        // Takes the page position from where the window is now, at the view
        // window's current scroll positions.
        void Rebase(HWND view);
        // The view scrolled to these positions (-1: that axis did not move):
        // the window goes with the page.
        void Move(int32_t horizontal, int32_t vertical);

    private:
        int32_t pageY = 0;
        int32_t pageX = 0;
        int32_t scrollV = 0;
        int32_t scrollH = 0;
        HWND window;
    };

    // Edge scrolling ticks on this timer of the view's window.
    static constexpr UINT_PTR EdgeTimerId = 5;
    static constexpr UINT EdgeTimerPeriod = 100;

    // A view with its code {0,3,instance} and no window yet.
    explicit VRSRunView(int32_t instance);
    ~VRSRunView() override;

    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;

    bool Initialize() override { return true; }
    bool SetPageInstance(VRSPageInstance* instance) override;
    void ShowPage() override;
    void LeavePage(VRSPageInstance* instance) override;
    bool Update() override;
    // Once per page: the page makes ready what the pages after it need.
    void OnIdle() override;

    bool IsInteractive() const override { return true; }
    VRSPageInstance* GetPageInstance() override { return pageInstance; }
    HWND__* GetWindow() const override { return window; }
    HDC GetDC() const override;
    VRSViewBuffer* GetScreenBuffer() override { return screenBuffer.get(); }
    bool HasPageInstance() const { return pageInstance != nullptr; }
    VRSObjectCode GetCurrentPageCode() const;

    bool HistoryBack(VRSObjectCode& code) override { return history.Back(code); }
    bool HistoryForward(VRSObjectCode& code) override { return history.Forward(code); }
    void HistoryPush(const VRSObjectCode& code) override { history.Push(code); }

    // A child window over the rect (client coordinates) whose messages go
    // first to the callback; false, with the handle unset, when none can be
    // made. A view without a window of its own makes none.
    virtual bool CreateChildWindow(const VRSRect& rect, HWND& handle, ChildWindowCallback* callback) {
        return false;
    }
    // Destroys the child window of that handle; other handles change nothing.
    void DestroyChildWindow(HWND handle);
    // Every child window moves with the page to the new scroll positions
    // (-1: that axis did not move).
    void MoveChildWindows(int32_t horizontal, int32_t vertical);
    const std::vector<std::unique_ptr<ChildWindow>>& GetChildWindows() const { return childWindows; }

    bool IsTransitionDone() override;
    // The effect of an object's blocking transition, over the screen buffer
    // and drawing into the view; none when the transition names no effect or
    // its effect cannot run modally for an object.
    std::unique_ptr<VRSFX> CreateFX(const VRSFXParams& parameters);
    // The buffer's pending repaints first, then the whole effect over the
    // rect before returning.
    void RunFX(VRSFX& effect, const VRSRect& rect, bool page, bool reverse);
    bool TestAndSetNoInput() override;
    // The cursor the objects asked for last, or the publication's busy
    // cursor while the application is busy; a view without a window shows
    // none.
    void ApplyCursor() override;
    // An object under the mouse asks for its cursor (none: nothing); the
    // next Update shows it.
    void RequestCursor(const VRSExternalResourceIdentifier* identifier);
    const VRSViewCursor& GetViewCursor() const { return cursor; }

    void RectPageToClient(VRSRect& rect) const override;
    void PointPageToClient(POINT& point) const override;
    void RectClientToPage(VRSRect& rect) const override;
    void PointClientToPage(POINT& point) const override;

    // Fits the page to a client area of w x h: limited to the chapter's window
    // size, at least the design size, then by the page's own stretching rules
    // and the chapter's proportions; centred on each axis where it is smaller
    // than the area. Unless forced, the client size of the last layout again
    // does nothing.
    // False only when called again while a layout runs (as the window's
    // notice of a scroll bar that came or went): the running layout then
    // lays out again for that size.
    bool Layout(int32_t w, int32_t h, bool redraw, bool force);
    bool OnPaint();
    bool OnSize(WPARAM wParam, LPARAM lParam);
    bool OnQueryNewPalette();
    bool OnPaletteChanged(HWND changedBy);

    // Mouse and key messages of the window, with their wParam and lParam;
    // the mouse position is in client coordinates (low and high word of
    // lParam). They hand the page's objects input actions in page
    // coordinates at once, never through the event queue: the capture
    // object alone gets the clicks while there is one, else the objects
    // under the mouse from front to back until one consumes the click; keys
    // go to the focus object first, then to the others. Whatever an object
    // throws while it handles input leaves the handler.
    bool OnLButtonDown(WPARAM wParam, LPARAM lParam);
    bool OnLButtonUp(WPARAM wParam, LPARAM lParam);
    bool OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    bool OnRButtonDown(WPARAM wParam, LPARAM lParam);
    bool OnRButtonUp(WPARAM wParam, LPARAM lParam);
    bool OnRButtonDblClk(WPARAM wParam, LPARAM lParam);
    bool OnKeyDown(WPARAM wParam, LPARAM lParam);
    bool OnKeyUp(WPARAM wParam, LPARAM lParam);
    bool OnChar(WPARAM wParam, LPARAM lParam);
    // Unless the point is the last one: edge scrolling starts, goes on or
    // stops, then the objects hear of the move.
    bool OnMouseMove(WPARAM wParam, LPARAM lParam);
    // Scroll-bar requests and the wheel move the page under the window:
    // its pixels scroll, the surface follows and the child windows go with
    // the page. Nothing moves in edge-scroll mode, which has no bars, nor on
    // a bar whose range fits in its page. True.
    bool OnHScroll(WPARAM wParam, LPARAM lParam);
    bool OnVScroll(WPARAM wParam, LPARAM lParam);
    bool OnMouseWheel(WPARAM wParam, LPARAM lParam);
    // The edge-scroll timer's tick moves the page a step, no further than
    // its edges; other timers do nothing here. 0.
    LRESULT OnTimer(WPARAM id, LPARAM lParam);
    // The window lost the keyboard focus: held buttons and keys are let go.
    bool OnKillFocus(WPARAM wParam, LPARAM lParam);
    bool OnSetFocus(WPARAM, LPARAM) { return false; }
    // With the publication's Escape-quits flag the Escape key quits (action
    // 102 to the player) and reaches no object; true then.
    bool OnEscape(WPARAM key);
    // A WM_MOUSEMOVE, whatever its point: the point becomes the last mouse
    // point, the move counts as input, and the objects hear of it. True.
    bool HandleMouseMoveMessage(WPARAM wParam, LPARAM lParam);
    // A click (VRSActionCode) at the last mouse point; true when consumed.
    bool MouseToObjects(int32_t code);
    // A key action (VRSActionCode) with the message's key and key data; true
    // when consumed.
    bool KeyToObjects(int32_t code, WPARAM wParam, LPARAM lParam);

    // Focus and capture are set by the objects themselves. The object that
    // loses either is told (focus lost 16, capture lost 17); setting the
    // focus object anew tells it too. Releasing the capture of an object
    // that does not hold it does nothing.
    void SetFocusObject(VRSObject* object);
    void SetCaptureObject(VRSObject* object);
    void ReleaseCaptureObject(VRSObject* object);
    // The next Update tells the objects of the mouse again, at the same
    // point: for an object that changed under a still mouse.
    void RequestMouseRefresh() { mouseRefreshPending = true; }

    // The surface part: the window shows the page through the screen buffer.
    void InvalidateAll() override;
    void Flush() override;
    VRSDrawContext* GetCanvas() override;
    void LockBits(void*&, void*&, BITMAPINFOHEADER*&, VRSRect&) override {}
    void LockMaskBits(void*&, BITMAPINFOHEADER*&, VRSRect&) override {}
    void UnlockBits(bool) override {}
    int32_t GetColorDepth() const override;
    void ScrollRect(const VRSRect& rect, int32_t dx, int32_t dy, VRSRect& uncovered) override;
    void RedrawRect(const VRSRect& rect) override;

    const VRSRect& GetPageRect() const { return pageRect; }
    const VRSRect& GetClientRect() const { return clientRect; }
    POINT GetPageOffset() const { return {offsetX, offsetY}; }
    // The bands of the client area around a page that is smaller than it.
    std::vector<VRSRect> GetMargins() const;
    COLORREF GetPageColour() const { return pageColour; }
    bool IsPageShown() const { return pageShown; }
    bool IsPageStarted() const { return pageStarted; }
    VRSObject* GetFocusObject() const { return focusObject; }
    VRSObject* GetCaptureObject() const { return captureObject; }
    // The last mouse position, in page coordinates.
    POINT GetMousePoint() const { return mousePoint; }
    bool IsEdgeScrollMode() const { return edgeScrollMode; }
    bool IsEdgeScrolling() const { return edgeScrolling; }

protected:
    // The modifier keys held now (VRSGraphicalObjectAction::Modifier bits),
    // as the keyboard's state says; tests hold keys here instead, since the
    // keyboard belongs to every program on the display.
    virtual uint32_t GetHeldModifiers() const;
    void SetWindow(HWND handle) { window = handle; }
    // From now on the page scrolls by its edges, and layouts set no scroll bars.
    void EnterEdgeScrollMode() { edgeScrollMode = true; }
    // The timer stops and the window lets go of the mouse; nothing when
    // edge scrolling does not run.
    void StopEdgeScrolling();
    void SetScreenBuffer(std::unique_ptr<VRSViewBuffer> buffer);
    void AddChildWindow(std::unique_ptr<ChildWindow> child);
    void DeleteChildWindows() { childWindows.clear(); }
    // True when the instance's page would be laid out with other sizes than
    // the page last was.
    bool SizesDiffer(VRSPageInstance& instance) const;

private:
    // The sizes a page is laid out with: its design size, the chapter's
    // window size and the chapter's proportions rule.
    struct PageSizes {
        VRSRect minimum{0, 0, -1, -1};
        VRSRect maximum{0, 0, -1, -1};
        bool keepAspect = false;
        bool operator==(const PageSizes& other) const = default;
    };

    // Shows the page from now on: presents what changed, then, once per
    // page, has the instance start.
    void StartPage();
    // The effect of a page's entry or exit transition, from the screen
    // buffer's image into the view; none without a window or in a view
    // that is not interactive.
    std::unique_ptr<VRSFX> CreatePageEffect(const VRSFXParams& parameters);
    // Runs a page transition modally when it can, else hands it to the
    // screen buffer, started; true when it ran modally.
    bool RunPageEffect(std::unique_ptr<VRSFX> effect);
    void FillWithPageColour(VRSDrawContext& canvas, const VRSRect& rect);
    // Lets go of the window canvas and device context that drawing took.
    void ReleaseWindowCanvas();
    void TakePageSizes();
    PageSizes SizesOf(VRSPageInstance& instance) const;
    void FillClientOnce();
    void ConstrainSize(int32_t& w, int32_t& h);
    // Lays the page out for a client area of w x h, and again for the client
    // the window takes while it does.
    void LayOutForClient(int32_t w, int32_t h);
    void SetScrollBars(int32_t w, int32_t h, bool barsStay);
    void PlacePage(int32_t w, int32_t h, bool barsStay);
    void RebaseChildWindows();
    // Scrolling: the bar's request or wheel turn, as the new position of
    // the bar (SB_HORZ, SB_VERT) that `rule` gives for its information.
    template <class Rule>
    void ScrollBar(int32_t bar, Rule&& rule);
    // The page's offset on one axis becomes `offset`: the window's pixels
    // move with it, the surface's origin and the child windows follow.
    void ScrollTo(bool horizontal, int32_t offset);
    // Edge scrolling, with the mouse at a client point.
    void EdgeScrollOnMove(POINT point);
    void StartEdgeScrolling(POINT direction);
    void EdgeScrollTick();
    VRSScreenDC& HoldWindowDC();
    // The client position in lParam, in page coordinates.
    POINT PagePoint(LPARAM lParam) const;
    // A button action (VRSActionCode) at the client position in lParam.
    bool ClickToObjects(LPARAM lParam, int32_t code);
    // Delivers the last mouse point to the objects: actions 8 and 22 to
    // every visible object, wherever it is.
    void DeliverMousePoint();
    // Hands the action to the page's graphical objects that `wanted` picks,
    // front to back or back to front, up to the first that consumes it when
    // `untilConsumed`; true when one consumed it.
    template <class Wanted>
    bool OfferToObjects(VRSObjectAction& action, bool frontToBack, bool untilConsumed, Wanted&& wanted);
    // The action addressed to the object and received by it at once; its answer.
    bool Deliver(VRSObject& object, VRSObjectAction& action);
    // A mouse action at the last mouse point over the page rectangle.
    void FillMouseAction(VRSGraphicalObjectAction& action, int32_t code, uint32_t modifiers) const;
    // Focus lost or capture lost.
    void NotifyLost(VRSObject& object, int32_t code);

    std::vector<std::unique_ptr<ChildWindow>> childWindows;
    HWND window = nullptr;
    std::unique_ptr<VRSScreenDC> windowDC;      // held only while the surface part draws
    std::unique_ptr<VRSDrawContext> windowCanvas; // on windowDC, made on demand
    VRSPageInstance* pageInstance = nullptr;
    VRSRect pageRect{0, 0, -1, -1};
    VRSRect clientRect{0, 0, 0, 0};
    PageSizes pageSizes; // of the page last laid out
    // Where the page's origin lies in the client area: a positive value is a
    // centring margin, a negative one a scroll position.
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::unique_ptr<VRSViewBuffer> screenBuffer;
    VRSPageHistory history;
    COLORREF pageColour = RGB(255, 255, 255);
    int32_t layoutDepth = 0;
    // The client size the window told of while a layout ran, if it did.
    std::optional<VRSRect> resizedDuringLayout;
    int32_t updateDepth = 0;
    POINT mousePoint = {0, 0}; // page coordinates
    bool cursorDirty = true;
    VRSObject* focusObject = nullptr;
    VRSObject* captureObject = nullptr;
    bool pageStarted = false;
    bool noInput = true;
    bool windowPainted = false;
    bool mouseRefreshPending = true;
    bool leftButtonHeld = false;
    bool rightButtonHeld = false;
    bool keyHeld = false;
    WPARAM heldKey = 0;      // of the last key down
    LPARAM heldKeyData = 0;
    bool pageShown = false;
    bool preloadDone = false;
    bool edgeScrolling = false;
    POINT edgeStep = {0, 0}; // how far a tick lowers each offset
    bool edgeScrollMode = false;
    VRSViewCursor cursor;
};
