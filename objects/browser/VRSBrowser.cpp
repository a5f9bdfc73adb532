/*
 * Hosts an outside browser control in a child window of the view and drives it by name through
 * automation. The start of a page instance makes the host window and attaches the control; its end
 * destroys the window and releases the references. Commands, polls included, arrive as posted
 * actions and are sorted out in ReceiveAction, so showing a page only posts its first go. Going
 * somewhere sets the busy state and starts a chain of polls, each of which reads "Busy", redraws
 * the strip if needed and posts the next. Host window, attached flag and poll serial are the state
 * these paths share.
 */
#include "objects/browser/VRSBrowser.h"

#include <cctype>
#include <memory>

#include <oleauto.h>
#include <shellapi.h>

#include "core/app/VRSApp.h"
#include "core/app/VRSControlLibrary.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSBrowserAction.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "foundation/VRSRecordFields.h"
#include "objects/browser/VRSAutomation.h"
#include "presentation/services/VRSWebBrowserAssociation.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"
#include "vrsfile/VRSFileManager.h"

namespace {

// A scheme ("https:", "mailto:", "ms-help:") names a place of its own; one
// letter before the colon is a drive.
bool StartsWithScheme(const char* address) {
    // For "C:\a.htm" the scan stops one character in, so the length test fails and it counts as a
    // path; "ms-help:" stops at 7 and passes. An empty text fails here, before the scan would step
    // past its end.
    if (!std::isalpha(static_cast<unsigned char>(address[0])))
        return false;
    const char* c = address + 1;
    while (std::isalnum(static_cast<unsigned char>(*c)) || *c == '+' || *c == '-' || *c == '.')
        ++c;
    return *c == ':' && c - address >= 2;
}

// What follows a drive ("C:"), and what follows the last folder.
const char* WithoutDrive(const char* path) {
    return (path[0] != '\0' && path[1] == ':') ? path + 2 : path;
}

// "C:\docs\a.htm" gives "a.htm", and so does "C:a.htm", because the drive is skipped before the
// search for separators. A path that ends in a separator gives an empty name.
const char* NameAndExtension(const char* path) {
    const char* name = WithoutDrive(path);
    for (const char* c = name; *c; ++c)
        if (*c == '\\' || *c == '/')
            name = c + 1;
    return name;
}

// The host window's device context; what the control covers is left alone.
class HostDC {
public:
    // A cached context comes with default attributes, such as a black pen, so each drawing method
    // sets up what it needs and nothing carries over from the last one.
    explicit HostDC(HWND window) : window(window), dc(GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPCHILDREN)) {}
    ~HostDC() { ReleaseDC(window, dc); }
    // A copy would release the same context twice.
    HostDC(const HostDC&) = delete;
    HostDC& operator=(const HostDC&) = delete;
    operator HDC() const { return dc; }

private:
    HWND window;
    HDC dc;
};

int32_t TextHeight(HDC dc) {
    // Zeroed first, so that a failed call gives height 0 and not a random one.
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight;
}

} // namespace

// ---- The record

void VRSBrowser::VRSBrowserProperties::Read(VRSCompiledFile& file) {
    // The calls follow the order of the fields in the record, so they cannot be rearranged.
    VRSGraphicalObjectProperties::Read(file);
    ReadOptionalField(file, autoNavigate, 1);
    url.Read(file);
    ReadOptionalField(file, askBeforeConnecting, 0);
    ReadOptionalField(file, drawFrame, 1);
    ReadOptionalField(file, statusLine, 1);
    // The mode is one byte in the record but 32 bits in memory, hence the local.
    uint8_t mode = 0;
    ReadOptionalField(file, mode, 0);
    urlMode = mode;
    ReadOptionalField(file, systemBrowserFallback, 0);
}

// A record of another class leaves these seven fields as they are; the graphical part is handed to
// the base in either case.
void VRSBrowser::VRSBrowserProperties::CopyFrom(const VRSObjectProperties& other) {
    if (const auto* record = dynamic_cast<const VRSBrowserProperties*>(&other)) {
        autoNavigate = record->autoNavigate;
        url = record->url;
        askBeforeConnecting = record->askBeforeConnecting;
        drawFrame = record->drawFrame;
        statusLine = record->statusLine;
        urlMode = record->urlMode;
        systemBrowserFallback = record->systemBrowserFallback;
    }
    VRSGraphicalObjectProperties::CopyFrom(other);
}

// ---- The object

VRSBrowser::VRSBrowser(VRSClassCode classCode, int32_t instance) : VRSGraphicalObject(classCode, instance) {}

// Only the base is copied. Sharing the dispatch pointers would release them twice, and the
// callback must refer to this object, so the members start from their initial values.
VRSBrowser::VRSBrowser(const VRSBrowser& other) : VRSGraphicalObject(other) {}

VRSBrowser::~VRSBrowser() { ReleaseControl(); }

VRSRunView* VRSBrowser::InteractiveRunView() const {
    VRSRunView* view = GetRunView();
    return view && view->IsInteractive() ? view : nullptr;
}

// The host itself draws nothing on a paint. Its validation leaves out the
// control's window, whose own paint would else be lost: the host does not
// clip its children.
bool VRSBrowser::BrowserChildWindowCallback::OnChildMessage(UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT)
        return false;
    // Validating empties the host's update region; otherwise Windows would go on sending WM_PAINT
    // for it.
    RedrawWindow(browser.hostWindow, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
    return true;
}

bool VRSBrowser::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    auto* command = dynamic_cast<VRSBrowserAction*>(&action);
    // The cast alone is not enough: the action code must match too, or the base gets the action.
    if (!command || action.GetActionCode() != VRSActionCode::BrowserCommand)
        return VRSGraphicalObject::ReceiveAction(action, context);
    switch (command->GetProperties().command) {
    case VRSBrowserAction::Navigate:
    case VRSBrowserAction::NavigateToVariable:
        Navigate(*command);
        break;
    // Stop, back and forward make sense only in a browser that is already there, so they do not
    // attach one; home does.
    case VRSBrowserAction::Stop:
        RunCommand("Stop", false);
        break;
    case VRSBrowserAction::GoBack:
        RunCommand("GoBack", false);
        break;
    case VRSBrowserAction::GoForward:
        RunCommand("GoForward", false);
        break;
    case VRSBrowserAction::GoHome:
        RunCommand("GoHome", true);
        break;
    case VRSBrowserAction::PollBusy:
        // A poll with an older serial is dropped and posts no successor, which ends its chain.
        if (action.GetExtraWord() == pollSerial)
            PollBusy();
        break;
    default:
        break;
    }
    return true;
}

void VRSBrowser::BeginPageInstance(VRSPageInstance& instance, bool active) {
    VRSGraphicalObject::BeginPageInstance(instance, active);
    pageInstance = &instance;
    VRSRunView* view = InteractiveRunView();
    if (!view || !view->CreateChildWindow(GetRect(), hostWindow, &callback))
        return;
    // A failure here is not final: attached stays false, and the next go or "GoHome" tries again.
    if (hostWindow && !attached)
        Attach();
}

void VRSBrowser::EndPageInstance(bool active) {
    if (VRSRunView* view = InteractiveRunView(); view && hostWindow)
        view->DestroyChildWindow(hostWindow);
    hostWindow = nullptr;
    controlWindow = nullptr;
    ReleaseControl();
    VRSGraphicalObject::EndPageInstance(active);
    attached = false;
    // The next host window starts without a strip, so the first update must draw it whatever the
    // busy state.
    statusShown = ForceRedraw;
    pageInstance = nullptr;
}

// A failed attach leaves the references it took: a retry releases them
// first, and so does the end of the page instance.
void VRSBrowser::ReleaseControl() {
    for (IDispatch** dispatch : {&webDispatch, &controlDispatch}) {
        if (*dispatch)
            (*dispatch)->Release();
        *dispatch = nullptr;
    }
    // The id belongs to the browser just released; the next one is asked for its own.
    busyDispId = BusyNotLookedUp;
}

// The control is made only from the library the player loaded for this run:
// a registration left by another program's copy is not used.
bool VRSBrowser::Attach() {
    if (!hostWindow)
        return false;
    ReleaseControl();
    VRSApp* app = VRSGetApp();
    DISPID attachId = 0, browserId = 0, windowId = 0;
    VARIANT browser, window;
    VariantInit(&browser);
    VariantInit(&window);
    // Each step needs the one before it, and the chain stops at the first that fails. The ids are
    // looked up before anything is called, so a component that lacks one of the names is never
    // asked to attach.
    const bool made =
        app && app->HasControlLibrary() &&
        SUCCEEDED(CoCreateInstance(VRSControlLibrary::ContainerClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&controlDispatch))) &&
        VRSAutomation::LookUp(controlDispatch, "AttachToWebInterface", attachId) &&
        VRSAutomation::LookUp(controlDispatch, "GetWebDispatchPtr", browserId) &&
        VRSAutomation::LookUp(controlDispatch, "m_HWND", windowId);
    if (made) {
        VARIANT host;
        VariantInit(&host);
        host.vt = VT_I4;
        host.lVal = LONG(reinterpret_cast<intptr_t>(hostWindow));
        VRSAutomation::CallMethod(controlDispatch, attachId, &host);
    }
    if (!made || !VRSAutomation::GetProperty(controlDispatch, browserId, VT_DISPATCH, browser)) {
        ShowUnavailable();
        return false;
    }
    // The variant is therefore not cleared: that would release the reference webDispatch now owns,
    // which ReleaseControl gives back.
    webDispatch = browser.pdispVal; // the reference the variant held
    // A missing window handle does not fail the attach; the control is then simply not placed.
    // Window handles fit in 32 bits, also in a 64-bit process, so VT_I4 can carry one.
    if (VRSAutomation::GetProperty(controlDispatch, windowId, VT_I4, window))
        controlWindow = reinterpret_cast<HWND>(intptr_t(window.lVal));
    PlaceControlWindow();
    attached = true;
    return true;
}

void VRSBrowser::ShowUnavailable() {
    if (!hostWindow)
        return;
    HostDC dc(hostWindow);
    RECT client;
    GetClientRect(hostWindow, &client);
    DrawTextA(dc, UnavailableText, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void VRSBrowser::PlaceControlWindow() {
    if (!controlWindow)
        return;
    // The 2 matches the strip UpdateStatus draws: with a text height of 16 the strip takes 18
    // pixels, and in a rect 200 high the control gets the upper 182.
    const int32_t strip = GetBrowserProperties().statusLine ? StripHeight() + 2 : 0;
    MoveWindow(controlWindow, 0, 0, GetRect().GetWidth(), GetRect().GetHeight() - strip, TRUE);
}

int32_t VRSBrowser::StripHeight() {
    if (!hostWindow)
        return 0;
    HostDC dc(hostWindow);
    return TextHeight(dc);
}

KTString VRSBrowser::ResolveAddress(const KTString& given, bool fromVariable, uint32_t mode) const {
    KTString address;
    // An empty address means the start address even for a go to a variable. A variable that is not
    // found leaves the result empty, and Navigate then does nothing.
    if (given.IsEmpty()) {
        address = GetBrowserProperties().url;
    } else if (fromVariable) {
        VRSApp* app = VRSGetApp();
        VRSVariable* variable = app && app->GetVariables() ? app->GetVariables()->Find(given) : nullptr;
        if (variable)
            address = variable->GetString();
    } else {
        address = given;
    }
    if (address.IsEmpty() || mode == 0 || StartsWithScheme(address.CStr()))
        return address;
    VRSApp* app = VRSGetApp();
    VRSFileManager* files = app ? app->GetFileManager() : nullptr;
    // With "D:\help\a.htm", mode 1 looks for "\help\a.htm" on the CD-ROM, while any other mode but
    // 0 looks for "a.htm" in the publication's folder.
    const VRSExternalResourceIdentifier place =
        mode == 1 ? VRSExternalResourceIdentifier(WithoutDrive(address.CStr()),
                                                  VRSExternalResourceIdentifier::LocationCdRomRoot)
                  : VRSExternalResourceIdentifier(NameAndExtension(address.CStr()),
                                                  VRSExternalResourceIdentifier::LocationPublicationFolder);
    KTString completed;
    // An address that cannot be resolved is returned as it was given, not as empty, so the go
    // still takes place.
    if (files && files->ResolvePath(place, completed))
        return completed;
    return address;
}

void VRSBrowser::Navigate(const VRSBrowserAction& action) {
    const VRSBrowserAction::Properties& command = action.GetProperties();
    const KTString address =
        ResolveAddress(command.address, command.command == VRSBrowserAction::NavigateToVariable, command.addressMode);
    if (address.IsEmpty())
        return;
    const VRSBrowserProperties& record = GetBrowserProperties();
    VRSApp* app = VRSGetApp();
    // Asked before attaching, so a refusal leaves everything as it was. Without an application
    // there is no one to ask, and the go is dropped.
    if (record.askBeforeConnecting && !(app && app->ConfirmInternetConnection()))
        return;
    if (!attached && !Attach()) {
        if (record.systemBrowserFallback)
            OpenInSystemBrowser(address);
        return;
    }
    // Set ahead of the call, so the strip shows the go at once; the polls then replace this with
    // what the browser reports.
    busy = 1;
    UpdateStatus();
    SchedulePoll();
    DISPID navigateId = 0;
    if (!VRSAutomation::LookUp(webDispatch, "Navigate", navigateId)) {
        MessageBoxA(nullptr, "GetIDsOfNames fail", "Browser Error", MB_OK);
        return;
    }
    const std::wstring wide = VRSAutomation::Wide(address.CStr());
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    // Automation strings are BSTRs, allocated by the caller; VariantClear below frees this one
    // after the call.
    argument.bstrVal = SysAllocString(wide.c_str());
    VRSAutomation::CallMethod(webDispatch, navigateId, &argument);
    VariantClear(&argument);
}

void VRSBrowser::RunCommand(const char* method, bool attachFirst) {
    // Without a browser the command is dropped, unless attachFirst is set and the attach succeeds.
    if (!attached && !(attachFirst && Attach()))
        return;
    busy = 1;
    UpdateStatus();
    SchedulePoll();
    DISPID id = 0;
    if (VRSAutomation::LookUp(webDispatch, method, id))
        VRSAutomation::CallMethod(webDispatch, id);
}

// Without a browser, or one that has no "Busy", the polling stops.
void VRSBrowser::PollBusy() {
    if (!webDispatch)
        return;
    // Looked up at the first poll and kept until the control is released, so later polls skip the
    // lookup.
    if (busyDispId == BusyNotLookedUp) {
        DISPID id = 0;
        if (!VRSAutomation::LookUp(webDispatch, "Busy", id))
            return;
        busyDispId = id;
    }
    VARIANT value;
    // A boolean true converts to -1; the comparison turns it into 1. Busy must stay 0 or 1, since
    // statusShown is compared with it and 2 is ForceRedraw. A failed read keeps the last state,
    // and polling goes on.
    if (VRSAutomation::GetProperty(webDispatch, busyDispId, VT_I4, value))
        busy = value.lVal != 0;
    UpdateStatus();
    SchedulePoll();
}

// The serial is raised before posting: with poll 4 pending, a new go posts 5, and 4 no longer
// matches when it arrives.
void VRSBrowser::SchedulePoll() { PostCommand(VRSBrowserAction::PollBusy, PollInterval, ++pollSerial); }

void VRSBrowser::PostCommand(uint8_t command, uint32_t delay, uint32_t serial) {
    auto action = std::make_unique<VRSBrowserAction>();
    action->SetActionCode(VRSActionCode::BrowserCommand);
    action->SetExtraWord(serial);
    action->GetProperties().command = command;
    // No address is set here, only the record's mode, so that a posted go to the start address is
    // completed the way the record asks. The serial matters to polls alone.
    action->GetProperties().addressMode = GetBrowserProperties().urlMode;
    PostAction(std::move(action), GetCode(), delay);
}

int32_t VRSBrowser::UpdateStatus() {
    if (!hostWindow || !GetBrowserProperties().statusLine)
        return 0;
    HostDC dc(hostWindow);
    const int32_t height = TextHeight(dc);
    // Polls come every 300 ms, so an unchanged strip is left alone to avoid flicker. Whoever
    // paints over it must first set statusShown to ForceRedraw.
    if (statusShown == busy)
        return height;
    RECT client;
    GetClientRect(hostWindow, &client);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    HGDIOBJ old = SelectObject(dc, brush);
    // The text's background box takes the strip's colour, so it does not stand out.
    SetBkColor(dc, GetSysColor(COLOR_MENU));
    Rectangle(dc, client.left, client.bottom - height - 2, client.right, client.bottom);
    RECT text = {client.left + 1, client.top, client.right, client.bottom - 1};
    DrawTextA(dc, busy ? BusyText : IdleText, -1, &text, DT_SINGLELINE | DT_BOTTOM);
    // The brush must be out of the context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(brush);
    statusShown = busy;
    return height;
}

// The host window over the object's rect, in the view's client coordinates.
void VRSBrowser::PlaceHostWindow() {
    VRSRect client = GetRect();
    if (VRSRunView* view = GetRunView())
        view->RectPageToClient(client);
    MoveWindow(hostWindow, client.left, client.top, client.GetWidth(), client.GetHeight(), TRUE);
}

void VRSBrowser::ClearHostWindow(HBRUSH brush, bool grownWithoutFrame) {
    HostDC dc(hostWindow);
    RECT client;
    GetClientRect(hostWindow, &client);
    const bool frame = GetBrowserProperties().drawFrame != 0;
    // The context's default pen is black and draws the frame; without a frame a white one takes
    // its place.
    HGDIOBJ oldPen = frame ? nullptr : SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // Grown by one, a client area of 100 by 80 is drawn from -1 to 101 and -1 to 81, which puts
    // the outline just outside the window and leaves only the fill.
    const int32_t grow = !frame && grownWithoutFrame ? 1 : 0;
    Rectangle(dc, client.left - grow, client.top - grow, client.right + grow, client.bottom + grow);
    SelectObject(dc, oldBrush);
    if (oldPen)
        SelectObject(dc, oldPen);
}

void VRSBrowser::PageShown() {
    VRSGraphicalObject::PageShown();
    if (!InteractiveRunView() || !hostWindow)
        return;
    if (IsVisible()) {
        ShowWindow(hostWindow, SW_SHOW);
        PlaceHostWindow();
    }
    ClearHostWindow(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), true);
    busy = 1;
    UpdateStatus();
    const VRSBrowserProperties& record = GetBrowserProperties();
    // Nothing to load, so the strip goes to idle at once; no poll was posted that would do it
    // later.
    if (!record.autoNavigate || record.url.IsEmpty()) {
        busy = 0;
        UpdateStatus();
        return;
    }
    // Posted, not called, so the go runs through ReceiveAction after this method has returned.
    PostCommand(VRSBrowserAction::Navigate, 0);
    SchedulePoll();
}

void VRSBrowser::Show(int32_t depth) {
    if (hostWindow)
        ShowWindow(hostWindow, SW_SHOWNORMAL);
    VRSGraphicalObject::Show(depth);
}

void VRSBrowser::Hide(int32_t depth) {
    RECT where{};
    HWND parent = hostWindow ? ::GetParent(hostWindow) : nullptr;
    if (hostWindow) {
        // Taken in screen coordinates, then mapped to the parent as two points, so that the parent
        // repaints the area the window uncovers.
        GetWindowRect(hostWindow, &where);
        ShowWindow(hostWindow, SW_HIDE);
    }
    VRSGraphicalObject::Hide(depth);
    if (!parent)
        return;
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&where), 2);
    InvalidateRect(parent, &where, TRUE);
}

// The clearing covers the strip, which is drawn again over it.
void VRSBrowser::DrawContent(const VRSRect& area, VRSDrawContext& canvas) {
    VRSGraphicalObject::DrawContent(area, canvas);
    if (!InteractiveRunView() || !hostWindow)
        return;
    ClearHostWindow(static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), false);
    statusShown = ForceRedraw;
    UpdateStatus();
}

void VRSBrowser::SetRect(const VRSRect& newRect) {
    // The base comes first, because both placements below read the new rect through GetRect.
    VRSGraphicalObject::SetRect(newRect);
    if (!GetRunView() || !hostWindow)
        return;
    PlaceHostWindow();
    PlaceControlWindow();
    statusShown = ForceRedraw;
    UpdateStatus();
}

// The program of the ".htm" association, given the address as its one
// argument; an address that cannot be one argument is not opened.
void VRSBrowser::OpenInSystemBrowser(const KTString& address) {
    KTString program, argument;
    if (VRSWebBrowserAssociation::FindProgram(program) && VRSWebBrowserAssociation::QuotedArgument(address, argument))
        ShellOpen(program, argument);
}

void VRSBrowser::ShellOpen(const KTString& program, const KTString& parameters) {
    ShellExecuteA(nullptr, "open", program.CStr(), parameters.CStr(), nullptr, SW_SHOW);
}
