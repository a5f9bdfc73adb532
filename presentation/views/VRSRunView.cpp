#include "presentation/views/VRSRunView.h"

#include <algorithm>

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPageInstance.h"
#include "core/publication/VRSPublication.h"
#include "core/tree/VRSGraphicalObjectInterface.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSScreenDC.h"
#include "presentation/effects/VRSFX.h"
#include "presentation/effects/VRSFXManager.h"
#include "presentation/views/VRSViewBuffer.h"

namespace {

// Counts a call in progress so that a nested call can tell it is nested.
class DepthScope {
public:
    explicit DepthScope(int32_t& depth) : depth(depth) { ++depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
    ~DepthScope() { --depth; }

private:
    int32_t& depth;
};

// Selects and realises the application's palette, when it has one.
void SelectAppPalette(VRSDrawContext& canvas) {
    VRSApp* app = VRSGetApp();
    VRSPalette* palette = app ? app->GetPalette() : nullptr;
    if (!palette)
        return;
    canvas.SelectPalette(palette->GetHPalette());
    canvas.RealizePalette();
}

void ReportBrushFailure() {
    if (VRSApp* app = VRSGetApp())
        app->ReportError(4);
}

// On one axis: no gap at the far side of a scrolled page, and a page smaller
// than the client area centred in it.
int32_t PlaceOnAxis(int32_t offset, int32_t client, int32_t page) {
    offset = std::max(offset, client - page);
    if (page < client)
        return (client - page) / 2;
    return std::min(offset, 0);
}

} // namespace

VRSRunView::VRSRunView(int32_t instance) : VRSView(instance) {}

VRSRunView::~VRSRunView() {
    Unregister();
    StopEdgeScrolling();
    windowCanvas.reset();
    windowDC.reset();
}

bool VRSRunView::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    if (action.GetActionCode() != VRSActionCode::CloseView || action.GetReceiverCode() != GetCode())
        return false;
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    return true;
}

HDC VRSRunView::GetDC() const { return windowDC ? windowDC->Get() : nullptr; }

VRSObjectCode VRSRunView::GetCurrentPageCode() const {
    return pageInstance ? pageInstance->GetPageCode() : VRSObjectCode(0, 0, 0);
}

void VRSRunView::SetScreenBuffer(std::unique_ptr<VRSViewBuffer> buffer) {
    screenBuffer = std::move(buffer);
    if (screenBuffer)
        screenBuffer->SetBounds(pageRect);
}

bool VRSRunView::SetPageInstance(VRSPageInstance* instance) {
    preloadDone = false;
    pageShown = false;
    pageColour = instance->GetPage()->GetBackgroundColour();
    if (window)
        InvalidateRect(window, nullptr, FALSE);
    pageInstance = instance;
    instance->SetRect(pageRect);
    SetBounds(pageRect);
    RebaseChildWindows();
    TakePageSizes();
    if (window) {
        RECT client;
        ::GetClientRect(window, &client);
        clientRect.Set(0, 0, client.right, client.bottom);
        FillClientOnce();
    }
    windowCanvas.reset();
    // A scroll position belongs to the page that went; centring margins stay.
    offsetX = std::max(offsetX, 0);
    offsetY = std::max(offsetY, 0);
    Layout(clientRect.right, clientRect.bottom, false, true);
    // The objects redraw only where they lie: what they leave uncovered of
    // the page before would stay in the page image.
    if (screenBuffer)
        screenBuffer->GetImage().InvalidateAll();
    pageStarted = false;
    mouseRefreshPending = true;
    return true;
}

void VRSRunView::OnIdle() {
    if (!pageInstance || preloadDone)
        return;
    preloadDone = true;
    pageInstance->GetPage()->PreloadNext();
}

void VRSRunView::TakePageSizes() { pageSizes = SizesOf(*pageInstance); }

bool VRSRunView::SizesDiffer(VRSPageInstance& instance) const { return SizesOf(instance) != pageSizes; }

// The design size bounds the page from below, the chapter's window size from
// above; the chapter also says whether stretching keeps the proportions. A
// page outside any chapter keeps the chapter's sizes of the page before it.
VRSRunView::PageSizes VRSRunView::SizesOf(VRSPageInstance& instance) const {
    PageSizes sizes = pageSizes;
    sizes.minimum = instance.GetPageRect();
    if (VRSChapter* chapter = instance.GetPage()->GetChapter()) {
        chapter->GetWindowSize(sizes.maximum);
        sizes.keepAspect = chapter->KeepAspectRatio();
    }
    return sizes;
}

// Before the first page the window holds nothing of the view's: give it the
// page colour at once rather than leave it to the margins.
void VRSRunView::FillClientOnce() {
    if (windowPainted)
        return;
    VRSScreenDC dc(window);
    const RECT client = {0, 0, clientRect.right, clientRect.bottom};
    if (HBRUSH brush = CreateSolidBrush(pageColour)) {
        FillRect(dc.Get(), &client, brush);
        DeleteObject(brush);
    } else {
        ReportBrushFailure();
    }
    windowPainted = true;
}

// A page with a modal entry transition, or none, starts at once; one with
// a stepped transition starts from Update once the transition is done.
void VRSRunView::ShowPage() {
    pageShown = true;
    if (pageInstance) {
        VRSGraphicalObjectInterface::ComputeFlagsTree(*pageInstance);
        VRSGraphicalObjectInterface::RebuildChildSurfaces(*pageInstance);
    }
    if (screenBuffer)
        screenBuffer->Flush();
    std::unique_ptr<VRSFX> effect =
        pageInstance ? CreatePageEffect(pageInstance->GetPage()->GetProperties()->transitionIn) : nullptr;
    if (!effect || RunPageEffect(std::move(effect)))
        StartPage();
}

void VRSRunView::StartPage() {
    Update();
    if (pageStarted || !pageInstance)
        return;
    pageStarted = true;
    pageInstance->Start();
}

// Without an exit transition the page that goes simply stays on screen until
// the next one replaces it; with one, the buffer takes the page colour and
// the transition goes to it.
// The page's objects let go of focus and capture as their instance ends,
// before it leaves; one that did not may be deleted with its page, so the
// view forgets both without telling it.
void VRSRunView::LeavePage(VRSPageInstance* instance) {
    pageInstance = nullptr;
    focusObject = nullptr;
    captureObject = nullptr;
    if (!window || !instance || !screenBuffer)
        return;
    std::unique_ptr<VRSFX> effect = CreatePageEffect(instance->GetPage()->GetProperties()->transitionOut);
    if (!effect)
        return;
    VRSBitmapObjectSurface& image = screenBuffer->GetImage();
    FillWithPageColour(*image.GetCanvas(), image.GetBounds());
    image.ReleaseCanvas();
    if (RunPageEffect(std::move(effect)) && GetCanvas()) {
        FillWithPageColour(*GetCanvas(), GetBounds());
        ReleaseWindowCanvas();
    }
}

// A view that only renders pages (for the printer) shows none of their
// transitions: nobody would see them, and a modal one would hold up the
// print for its whole duration.
std::unique_ptr<VRSFX> VRSRunView::CreatePageEffect(const VRSFXParams& parameters) {
    VRSApp* app = VRSGetApp();
    VRSFXManager* manager = app ? app->GetFXManager() : nullptr;
    if (!window || !screenBuffer || !manager || !IsInteractive())
        return nullptr;
    return manager->CreateEffect(parameters, &screenBuffer->GetImage(), nullptr, this);
}

bool VRSRunView::RunPageEffect(std::unique_ptr<VRSFX> effect) {
    if (effect->SupportsModal(true)) {
        RunFX(*effect, pageRect, true, false);
        return true;
    }
    VRSFX& started = *effect;
    screenBuffer->SetFX(std::move(effect));
    started.Start(false);
    return false;
}

std::unique_ptr<VRSFX> VRSRunView::CreateFX(const VRSFXParams& parameters) {
    VRSApp* app = VRSGetApp();
    VRSFXManager* manager = app ? app->GetFXManager() : nullptr;
    if (!screenBuffer || !manager)
        return nullptr;
    std::unique_ptr<VRSFX> effect = manager->CreateEffect(parameters, &screenBuffer->GetImage(), nullptr, this);
    if (effect && !effect->SupportsModal(false))
        effect.reset();
    return effect;
}

void VRSRunView::RunFX(VRSFX& effect, const VRSRect& rect, bool page, bool reverse) {
    if (screenBuffer)
        screenBuffer->Flush();
    effect.RunModal(rect, page, reverse);
    ReleaseWindowCanvas();
}

void VRSRunView::FillWithPageColour(VRSDrawContext& canvas, const VRSRect& rect) {
    canvas.SetPen(pageColour);
    canvas.SetBrush(pageColour);
    canvas.Rectangle(rect);
}

void VRSRunView::ReleaseWindowCanvas() {
    windowCanvas.reset();
    windowDC.reset();
}

bool VRSRunView::Update() {
    if (updateDepth)
        return true;
    DepthScope scope(updateDepth);
    Flush();
    // The same point again, not a move of the mouse: no input. A refresh
    // asked for while the objects hear of this one waits for the next Update.
    if (mouseRefreshPending) {
        mouseRefreshPending = false;
        DeliverMousePoint();
    }
    if (cursorDirty)
        ApplyCursor();
    if (pageShown && !pageStarted && IsTransitionDone() && pageInstance)
        StartPage();
    return true;
}

bool VRSRunView::IsTransitionDone() { return !screenBuffer || screenBuffer->IsFXDone(); }

bool VRSRunView::TestAndSetNoInput() {
    const bool hadNoInput = noInput;
    noInput = true;
    return hadNoInput;
}

void VRSRunView::ApplyCursor() {
    cursorDirty = false;
    VRSApp* app = VRSGetApp();
    if (!window || !app)
        return;
    VRSPublication* publication = app->GetPublication();
    const bool busy = publication && app->IsBusy();
    cursor.Apply(busy ? publication->GetProperties()->busyCursor : cursor.GetRequested(), app->GetFileManager());
}

void VRSRunView::RequestCursor(const VRSExternalResourceIdentifier* identifier) {
    if (cursor.Request(identifier))
        cursorDirty = true;
}

void VRSRunView::RectPageToClient(VRSRect& rect) const { rect.Offset(rect, offsetX, offsetY); }

void VRSRunView::PointPageToClient(POINT& point) const {
    point.x += offsetX;
    point.y += offsetY;
}

void VRSRunView::RectClientToPage(VRSRect& rect) const { rect.Offset(rect, -offsetX, -offsetY); }

void VRSRunView::PointClientToPage(POINT& point) const {
    point.x -= offsetX;
    point.y -= offsetY;
}

bool VRSRunView::Layout(int32_t w, int32_t h, bool redraw, bool force) {
    if (layoutDepth) {
        resizedDuringLayout = VRSRect(0, 0, w, h);
        return false;
    }
    DepthScope scope(layoutDepth);
    // The last client size, not the page's: a window back at the page's
    // size after a larger one needs its margins and offsets anew.
    if (!force && w == clientRect.right && h == clientRect.bottom)
        return true;
    if (!pageInstance) {
        clientRect.Set(0, 0, w, h);
        pageRect.left = -1;
        return true;
    }
    LayOutForClient(w, h);
    if (window)
        for (const VRSRect& margin : GetMargins()) {
            const RECT r = {margin.left, margin.top, margin.right, margin.bottom};
            InvalidateRect(window, &r, TRUE);
        }
    if (redraw) {
        InvalidateAll();
        Update();
    }
    return true;
}

// A scroll bar that comes or goes resizes the client area, and the window
// tells of it from inside SetScrollInfo, where the guard turns the nested
// layout away: the page is laid out again for the client the window took,
// until no bar comes or goes. Two passes settle a page of a fixed size (the
// first sets the vertical bar for the height before the horizontal one came
// or went). A page whose size follows the client's (one that keeps its
// proportions) can need a bar beside which it then fits, and the bar would
// come and go for ever: from the third pass a bar once shown stays, so each
// further pass shows a bar or is the last.
void VRSRunView::LayOutForClient(int32_t w, int32_t h) {
    constexpr int32_t passesThatMayHideBars = 2;
    constexpr int32_t passes = passesThatMayHideBars + 3; // two bars to show, then one pass that changes nothing
    for (int32_t pass = 1; pass <= passes; ++pass) {
        resizedDuringLayout.reset();
        clientRect.Set(0, 0, w, h);
        int32_t pageWidth = w;
        int32_t pageHeight = h;
        ConstrainSize(pageWidth, pageHeight);
        PlacePage(pageWidth, pageHeight, pass > passesThatMayHideBars);
        if (!resizedDuringLayout || *resizedDuringLayout == clientRect)
            return;
        w = resizedDuringLayout->right;
        h = resizedDuringLayout->bottom;
    }
}

void VRSRunView::ConstrainSize(int32_t& w, int32_t& h) {
    const VRSRect& minimum = pageSizes.minimum;
    const VRSRect& maximum = pageSizes.maximum;
    if (maximum.right > maximum.left) {
        w = std::min(w, maximum.right);
        h = std::min(h, maximum.bottom);
    }
    w = std::max(w, minimum.right);
    h = std::max(h, minimum.bottom);
    if (pageInstance->HeightFollowsContent()) {
        h = std::max(h, pageInstance->GetHeightForWidth(w));
    } else {
        if (!pageInstance->CanStretchHorizontally())
            w = minimum.GetWidth();
        if (!pageInstance->CanStretchVertically())
            h = minimum.GetHeight();
    }
    // A page with no design width has no proportions to keep.
    if (pageSizes.keepAspect && minimum.GetWidth() > 0)
        h = static_cast<int32_t>(int64_t{w} * minimum.GetHeight() / minimum.GetWidth());
}

void VRSRunView::PlacePage(int32_t w, int32_t h, bool barsStay) {
    offsetX = std::max(offsetX, clientRect.right - w);
    offsetY = std::max(offsetY, clientRect.bottom - h);
    SetScrollBars(w, h, barsStay);
    pageRect.Set(0, 0, w, h);
    offsetX = PlaceOnAxis(offsetX, clientRect.right, w);
    offsetY = PlaceOnAxis(offsetY, clientRect.bottom, h);
    pageInstance->SetRect(pageRect);
    VRSRect visible;
    clientRect.Offset(visible, -offsetX, -offsetY);
    SetBounds(visible);
    if (screenBuffer)
        screenBuffer->SetBounds(pageRect);
    RebaseChildWindows();
}

// A bar whose range fits in its page is hidden, unless it is to stay: then a
// shown one is disabled instead (a hidden one stays hidden, which the flag is
// not given for). In edge-scroll mode the window has none.
void VRSRunView::SetScrollBars(int32_t w, int32_t h, bool barsStay) {
    if (!window || edgeScrollMode)
        return;
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const auto mask = [&](LONG shown) { return barsStay && (style & shown) ? SIF_ALL | SIF_DISABLENOSCROLL : SIF_ALL; };
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask(WS_HSCROLL);
    info.nMax = w;
    info.nPage = static_cast<UINT>(clientRect.right + 1);
    info.nPos = offsetX < 0 ? -offsetX : 0;
    SetScrollInfo(window, SB_HORZ, &info, TRUE);
    info.fMask = mask(WS_VSCROLL);
    info.nMax = h;
    info.nPage = static_cast<UINT>(clientRect.bottom + 1);
    info.nPos = offsetY < 0 ? -offsetY : 0;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

std::vector<VRSRect> VRSRunView::GetMargins() const {
    std::vector<VRSRect> margins;
    if (offsetY > 0) {
        margins.emplace_back(0, 0, clientRect.right, offsetY);
        margins.emplace_back(0, pageRect.bottom + offsetY, clientRect.right, clientRect.bottom);
    }
    if (offsetX > 0) {
        margins.emplace_back(0, 0, offsetX, clientRect.bottom);
        margins.emplace_back(offsetX + pageRect.right, 0, clientRect.right, clientRect.bottom);
    }
    return margins;
}

bool VRSRunView::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    {
        VRSDrawContext canvas(dc, this);
        const POINT origin = GetOrigin();
        canvas.SetOrigin(origin.x, origin.y);
        SelectAppPalette(canvas);
        const VRSRect painted(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
        if (HBRUSH brush = CreateSolidBrush(pageColour)) {
            for (const VRSRect& margin : GetMargins()) {
                VRSRect band;
                if (band.Intersect(margin, painted)) {
                    const RECT r = {band.left, band.top, band.right, band.bottom};
                    FillRect(dc, &r, brush);
                }
            }
            DeleteObject(brush);
        } else {
            ReportBrushFailure();
        }
        // During a transition its next step repaints the page area.
        VRSRect source = painted;
        RectClientToPage(source);
        // What is dirty in the buffer reaches the window at the next flush;
        // a paint copies the buffer as it is.
        if (screenBuffer && screenBuffer->IsFXDone() && source.Intersect(source, pageRect))
            screenBuffer->BlitRect(source, source, canvas);
    }
    EndPaint(window, &paint);
    return true;
}

bool VRSRunView::OnSize(WPARAM wParam, LPARAM lParam) {
    if (wParam == SIZE_MINIMIZED)
        return false;
    Layout(LOWORD(lParam), HIWORD(lParam), true, false);
    return true;
}

bool VRSRunView::OnQueryNewPalette() {
    if (window) {
        VRSScreenDC dc(window);
        VRSDrawContext canvas(dc.Get());
        SelectAppPalette(canvas);
    }
    return true;
}

bool VRSRunView::OnPaletteChanged(HWND changedBy) {
    if (window && changedBy != window)
        OnQueryNewPalette();
    return false;
}

void VRSRunView::InvalidateAll() { Invalidate(pageRect); }

VRSScreenDC& VRSRunView::HoldWindowDC() {
    if (!windowDC)
        windowDC = std::make_unique<VRSScreenDC>(window);
    return *windowDC;
}

// Drawing outside painting: every dirty rect goes to the window through the
// screen buffer, with the caret out of the way.
void VRSRunView::Flush() {
    if (!window) {
        VRSDrawingSurface::Flush();
        return;
    }
    HoldWindowDC();
    HideCaret(window);
    VRSDrawingSurface::Flush();
    windowCanvas.reset();
    ShowCaret(window);
    windowDC.reset();
}

VRSDrawContext* VRSRunView::GetCanvas() {
    if (!windowCanvas && window) {
        windowCanvas = std::make_unique<VRSDrawContext>(HoldWindowDC().Get(), this);
        const POINT origin = GetOrigin();
        windowCanvas->SetOrigin(origin.x, origin.y);
        SelectAppPalette(*windowCanvas);
    }
    return windowCanvas.get();
}

int32_t VRSRunView::GetColorDepth() const {
    VRSScreenDC screen;
    return GetDeviceCaps(screen.Get(), BITSPIXEL);
}

void VRSRunView::ScrollRect(const VRSRect& rect, int32_t dx, int32_t dy, VRSRect& uncovered) {
    uncovered = rect;
    if (dx < 0)
        uncovered.left = rect.right + dx;
    else if (dx > 0)
        uncovered.right = rect.left + dx;
    else if (dy < 0)
        uncovered.top = rect.bottom + dy;
    else
        uncovered.bottom = rect.top + dy;
    if (!window)
        return;
    VRSRect client = rect;
    RectPageToClient(client);
    const RECT r = {client.left, client.top, client.right, client.bottom};
    ScrollWindowEx(window, dx, dy, &r, &r, nullptr, nullptr, 0);
}

void VRSRunView::RedrawRect(const VRSRect& rect) {
    if (!windowDC || !screenBuffer)
        return;
    VRSDrawContext canvas(windowDC->Get(), this);
    const POINT origin = GetOrigin();
    canvas.SetOrigin(origin.x, origin.y);
    SelectAppPalette(canvas);
    screenBuffer->PresentRect(canvas, rect);
}
