// objects/browser/: The browser object: the outside browser control in a child window of the view, driven through
// automation. Start with VRSBrowser; VRSAutomation holds the calls by name.

#pragma once
#include <cstdint>
#include <string>

#include <windows.h>

#include <oaidl.h>

#include "foundation/KTString.h"
#include "objects/graphical/VRSGraphicalObject.h"
#include "presentation/views/VRSRunView.h"
#include "vrsfile/VRSString.h"

class VRSBrowserAction;

// Shows web pages in its rect: an outside web-browser control hosted in a
// child window of the view and driven by name through automation. The
// control-hosting component (of the outside control library) attaches the
// browser to the child window and hands it out; the object then calls its
// "Navigate", "Stop", "GoBack", "GoForward" and "GoHome" and reads its "Busy"
// every 300 ms, which a strip at the bottom of the window shows. Without the
// component it writes a message into its window, or hands the address to
// the system's web browser. It draws nothing into the page's surfaces.
class VRSBrowser : public VRSGraphicalObject {
public:
    static constexpr const char* UnavailableText = "The Internet Browser is not available";
    static constexpr const char* IdleText = "  Idle";
    static constexpr const char* BusyText = "  Connecting.....";
    static constexpr uint32_t PollInterval = 300;

    // The graphical record, then seven fields, each optional: a field the
    // record lacks keeps its first value.
    class VRSBrowserProperties : public VRSGraphicalObjectProperties {
    public:
        void Read(VRSCompiledFile& file) override;
        void CopyFrom(const VRSObjectProperties& other) override;

        // Go to the start address when the page is shown.
        uint8_t autoNavigate = 1;
        VRSString url;
        // Ask the reader before going to an address.
        uint8_t askBeforeConnecting = 0;
        // A black one-pixel frame round the area.
        uint8_t drawFrame = 1;
        // The busy strip at the bottom.
        uint8_t statusLine = 1;
        // How the start address is completed (as the browser action's mode).
        uint32_t urlMode = 0;
        // Without the control, open addresses in the system's web browser.
        uint8_t systemBrowserFallback = 0;
    };

    VRSBrowser(VRSClassCode classCode, int32_t instance);
    // A copy with a fresh state: no window, no control.
    VRSBrowser(const VRSBrowser& other);
    ~VRSBrowser() override;

    // The browser action (980) by its command; others go to the graphical
    // object.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    // On an interactive run view: the host window, and the control attached
    // to it.
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    // The host window destroyed and the control released.
    void EndPageInstance(bool active) override;
    // The host window shown over the rect and cleared; with automatic
    // navigation a go to the start address is posted.
    void PageShown() override;
    void Show(int32_t depth) override;
    void Hide(int32_t depth) override;
    void DrawContent(const VRSRect& area, VRSDrawContext& canvas) override;
    void SetRect(const VRSRect& newRect) override;
    // It draws nothing into the page's surfaces.
    bool IsEmpty(bool) override { return true; }

    virtual const VRSBrowserProperties& GetBrowserProperties() const = 0;

    // The address a go asks for, or empty for none: the variable's value
    // (`fromVariable`), else the address itself, else the start address;
    // then completed by the mode unless it starts with a scheme ("http:",
    // "mailto:"; a drive is none) or the mode is 0: 1 its folder, name and
    // extension on the CD-ROM, any other mode its name and extension in the
    // publication's folder.
    KTString ResolveAddress(const KTString& given, bool fromVariable, uint32_t mode) const;
    // The address handed to the system's web browser.
    void OpenInSystemBrowser(const KTString& address);

    HWND GetHostWindow() const { return hostWindow; }
    HWND GetControlWindow() const { return controlWindow; }
    bool IsAttached() const { return attached; }
    bool IsBusy() const { return busy != 0; }

protected:
    // The shell's open of the program with its parameters; virtual so that
    // tests see the call without a program starting.
    virtual void ShellOpen(const KTString& program, const KTString& parameters);

private:
    // Takes the host window's paint messages: the control paints itself.
    class BrowserChildWindowCallback : public VRSRunView::ChildWindowCallback {
    public:
        explicit BrowserChildWindowCallback(VRSBrowser& browser) : browser(browser) {}
        bool OnChildMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        VRSBrowser& browser;
    };

    VRSRunView* InteractiveRunView() const;
    // Makes the component, attaches the browser to the host window and
    // takes the browser's dispatch and the control's window; false (with
    // the message in the window) when any of it fails.
    bool Attach();
    void ReleaseControl();
    void ShowUnavailable();
    void Navigate(const VRSBrowserAction& action);
    // Stop, back, forward and home.
    void RunCommand(const char* method, bool attachFirst);
    void PollBusy();
    // The next poll, which makes every poll still pending void: however
    // often the reader goes somewhere, one chain of polls runs.
    void SchedulePoll();
    void PostCommand(uint8_t command, uint32_t delay, uint32_t serial = 0);
    // Draws the strip when what it shows changed; the strip's text height,
    // 0 without a window or a strip.
    int32_t UpdateStatus();
    int32_t StripHeight();
    void PlaceControlWindow();
    void ClearHostWindow(HBRUSH brush, bool grownWithoutFrame);
    void PlaceHostWindow();

    HWND hostWindow = nullptr;
    HWND controlWindow = nullptr;
    IDispatch* controlDispatch = nullptr;
    IDispatch* webDispatch = nullptr;
    bool attached = false;
    VRSPageInstance* pageInstance = nullptr;
    int32_t busy = 0;
    // The "Busy" property's id once looked up.
    static constexpr DISPID BusyNotLookedUp = -2000;
    DISPID busyDispId = BusyNotLookedUp;
    // The serial, in its extra word, of the poll posted last.
    uint32_t pollSerial = 0;
    // What the strip shows; ForceRedraw draws it anew.
    static constexpr int32_t ForceRedraw = 2;
    int32_t statusShown = ForceRedraw;
    BrowserChildWindowCallback callback{*this};
};
