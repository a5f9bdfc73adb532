/*
 * Plays a video through the Windows Media Control Interface (MCI) rather than through a decoder of
 * its own. OpenMci opens the device and ties it to a child window of the run view, PlaceMciWindow
 * fits that window to the object, and PlayMci and SeekMci command the open device. A play runs on
 * its own and reports its end to the child window, from where OnChildMessage passes it to
 * OnPlayEnded to repeat or stop. The animation flag set at opening decides which commands are sent
 * later.
 */
#include <algorithm>

#include <windows.h>
#include <mmsystem.h>
#include <digitalv.h>

#include "core/app/VRSApp.h"
#include "core/resources/VRSResourceManager.h"
#include "core/tree/VRSResourceObject.h"
#include "graphics/VRSPalette.h"
#include "objects/resources/VRSExternalResourceObject.h"
#include "objects/motion/VRSVideo.h"
#include "presentation/sound/VRSMci.h"

namespace {

// The outside file of the resource child; false for any other child.
bool OutsidePath(VRSResourceObject* resource, KTString& path) {
    return dynamic_cast<VRSExternalResourceObject*>(resource) && resource->GetFilePath(path) && !path.IsEmpty();
}

} // namespace

// MCI answers 0 for success, so true means that the device took the command.
bool VRSVideo::SendMci(UINT message, DWORD_PTR flags, void* parameters) {
    return VRSMci::Get().SendCommand(mciDevice, message, flags, parameters) == 0;
}

void VRSVideo::ReportMediaError(int32_t code) {
    KTString path;
    if (VRSResourceObject* resource = GetResourceAt(0))
        resource->GetFilePath(path);
    if (VRSApp* app = VRSGetApp())
        app->ReportMediaError(path.CStr(), code, 0);
}

// A failure after the device has opened returns with opened already set, because Close returns
// early without it and would leave the device open.
void VRSVideo::OpenMci() {
    VRSResourceObject* resource = GetResourceAt(0);
    KTString path;
    if (!OutsidePath(resource, path))
        return;
    VRSResourceManager* resources = VRSGetResourceManager();
    mciAnimation = resources && resources->GetResourceType(resource->GetResourceId()) == VRSResourceManager::FlicAnimation;
    VRSRunView* view = GetRunView();
    MCI_ANIM_OPEN_PARMS open{};
    open.lpstrElementName = path.CStr();
    // No device type is named, so MCI picks the device from the file itself.
    DWORD_PTR flags = MCI_WAIT | MCI_OPEN_ELEMENT;
    if (mciAnimation) {
        flags |= MCI_ANIM_OPEN_PARENT | MCI_ANIM_OPEN_WS;
        open.hWndParent = view ? view->GetWindow() : nullptr;
        open.dwStyle = WS_CHILD;
    }
    if (VRSMci::Get().SendCommand(0, MCI_OPEN, flags, &open) != 0) {
        ReportMediaError(MciOpenFailed);
        return;
    }
    mciDevice = open.wDeviceID;
    opened = true;
    if (!mciAnimation && ViewDepth() == 8 && !HandPaletteToMci()) {
        ReportMediaError(MciCommandFailed);
        return;
    }
    // Positions count in milliseconds from here on, which is the unit PlayMci and SeekMci pass to
    // the device.
    MCI_SET_PARMS timeFormat{};
    timeFormat.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    if (!mciAnimation && !SendMci(MCI_SET, MCI_WAIT | MCI_SET_TIME_FORMAT, &timeFormat)) {
        ReportMediaError(MciCommandFailed);
        return;
    }
    if (view) {
        VRSRect client = GetRect();
        view->RectPageToClient(client);
        view->CreateChildWindow(client, childWindow, this);
    }
    // The window stays hidden until PlaceMciWindow has given it its place, so the picture does not
    // flash up elsewhere.
    MCI_DGV_WINDOW_PARMS window{};
    window.hWnd = childWindow;
    window.nCmdShow = SW_HIDE;
    if (!mciAnimation && !SendMci(MCI_WINDOW, MCI_WAIT | MCI_DGV_WINDOW_HWND | MCI_DGV_WINDOW_STATE, &window)) {
        ReportMediaError(MciCommandFailed);
        return;
    }
    PlaceMciWindow();
    if (!mciAnimation && childWindow)
        ShowWindow(childWindow, SW_SHOW);
}

// A palette of the application's colours, so that an 8-bit display shows
// the picture in the colours of the page around it.
bool VRSVideo::HandPaletteToMci() {
    VRSApp* app = VRSGetApp();
    VRSPalette* palette = app ? app->GetPalette() : nullptr;
    const LOGPALETTE* colours = palette ? palette->GetLogPalette() : nullptr;
    // An earlier palette is deleted first, so opening again leaks none. The new one must outlive
    // this call, since the device goes on using the handle; Close deletes it after the device.
    if (mciPalette)
        DeleteObject(mciPalette);
    mciPalette = colours ? CreatePalette(colours) : nullptr;
    if (!mciPalette)
        return false;
    MCI_DGV_SETVIDEO_PARMS video{};
    video.dwItem = MCI_DGV_SETVIDEO_PALHANDLE;
    video.dwValue = DWORD(reinterpret_cast<DWORD_PTR>(mciPalette));
    return SendMci(MCI_SETVIDEO, MCI_WAIT | MCI_DGV_SETVIDEO_ITEM | MCI_DGV_SETVIDEO_VALUE, &video);
}

void VRSVideo::CloseMci() {
    // The device goes before the window it draws in.
    if (mciDevice)
        VRSMci::CloseDevice(mciDevice);
    if (VRSRunView* view = GetRunView())
        view->DestroyChildWindow(childWindow);
    childWindow = nullptr;
    mciDevice = 0;
}

// As a frame is drawn, but that tiles cannot be had through MCI.
VRSRect VRSVideo::MciWindowRect(uint16_t videoFlags, const VRSRect& objectRect, int32_t pictureWidth,
                                int32_t pictureHeight) {
    VRSRect cut(0, 0, 0, 0);
    if ((videoFlags & VRSVideoProperties::LayoutBits) == Tiled)
        return cut;
    // The picture may reach past the object, so it is cut to it: 160 by 120 centred in (10, 10,
    // 110, 90) lies at (-20, -10, 140, 110) and is cut to the object's own rect.
    const std::vector<VRSRect> placed =
        FrameDestinations(videoFlags, objectRect, pictureWidth, pictureHeight, objectRect);
    if (!placed.empty())
        cut.Intersect(placed.front(), objectRect);
    return cut;
}

void VRSVideo::PlaceMciWindow() {
    const VRSRect& rect = GetRect();
    MCI_DGV_RECT_PARMS source{};
    // The object's size stands in when the device cannot tell the size of its picture.
    int32_t width = rect.GetWidth();
    int32_t height = rect.GetHeight();
    // MCI rects hold a width and a height in place of a right and a bottom.
    if (SendMci(MCI_WHERE, MCI_WAIT | MCI_DGV_WHERE_SOURCE, &source)) {
        width = source.rc.right;
        height = source.rc.bottom;
    }
    VRSRect placed = MciWindowRect(GetVideoProperties().videoFlags, rect, width, height);
    if (VRSRunView* view = GetRunView())
        view->RectPageToClient(placed);
    if (childWindow)
        MoveWindow(childWindow, placed.left, placed.top, placed.GetWidth(), placed.GetHeight(), TRUE);
    // At the origin the device's own destination is kept; the other layouts make the whole window
    // the destination.
    if (Layout() == AtOrigin)
        return;
    MCI_DGV_PUT_PARMS destination{};
    destination.rc = {0, 0, placed.GetWidth(), placed.GetHeight()};
    SendMci(MCI_PUT, MCI_WAIT | MCI_DGV_PUT_DESTINATION | MCI_DGV_RECT, &destination);
}

// Sent without MCI_WAIT, so it returns while the video plays. A bound of Unset leaves its flag
// out: play then begins at the current position, or runs to the end.
bool VRSVideo::SendMciPlay(int32_t from, int32_t to) {
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(childWindow);
    DWORD_PTR flags = MCI_NOTIFY;
    if (from != Unset) {
        flags |= MCI_FROM;
        play.dwFrom = DWORD(from);
    }
    if (to != Unset) {
        flags |= MCI_TO;
        play.dwTo = DWORD(to);
    }
    return SendMci(MCI_PLAY, flags, &play);
}

// A start after the end (as unsigned numbers: a start of Unset with an end
// given) plays nothing. The range is the one asked for, not the one before.
void VRSVideo::PlayMci(int32_t from, int32_t to) {
    if (childWindow)
        ShowWindow(childWindow, SW_SHOW);
    if (uint32_t(from) > uint32_t(to))
        return;
    repeatsLeft = GetVideoProperties().repeat;
    fromPos = from;
    toPos = to;
    // An animation ignores the range asked for and plays from 1 to its end.
    if (!(mciAnimation ? SendMciPlay(1, Unset) : SendMciPlay(from, to)))
        return;
    playing = true;
    NotifyStarted();
}

// The sum is made in 64 bits and held at 0 or above: -5000 from a current position of 3000 gives
// -2000, so 0. If the device cannot tell its position or length, the offset counts from the start;
// an unknown mode seeks to 0.
void VRSVideo::SeekMci(int32_t mode, int32_t position) {
    int64_t target = position;
    DWORD_PTR answer = 0;
    if (mode == FromCurrent && VRSMci::AskStatus(mciDevice, MCI_STATUS_POSITION, 0, answer))
        target += int64_t(answer);
    else if (mode == FromEnd && VRSMci::AskStatus(mciDevice, MCI_STATUS_LENGTH, 0, answer))
        target += int64_t(answer);
    else if (mode != FromStart && mode != FromCurrent && mode != FromEnd)
        target = 0;
    MCI_SEEK_PARMS seek{};
    seek.dwTo = DWORD(std::max<int64_t>(target, 0));
    SendMci(MCI_SEEK, MCI_WAIT | MCI_TO, &seek);
    // A seek halts the device, so a running video has to be started again from the new position.
    if (playing)
        SendMciPlay(Unset, Unset);
}

bool VRSVideo::OnChildMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != MM_MCINOTIFY || !mciDevice || MCIDEVICEID(lParam) != mciDevice)
        return false;
    // Only a play that ran to its end counts. One aborted or superseded by a later command must
    // not use up a repeat.
    if (wParam == MCI_NOTIFY_SUCCESSFUL)
        OnPlayEnded();
    return true;
}

void VRSVideo::OnPlayEnded() {
    if (!HasRepeatLeft() || !opened) {
        Stop(false);
        return;
    }
    if (repeatsLeft > 0)
        --repeatsLeft;
    if (!useMci)
        return;
    // A range of 2000 to 5000 is repeated as such; with both ends Unset, or with equal ends, the
    // repeat starts at 0.
    bool played;
    if (mciAnimation)
        played = SendMciPlay(1, Unset);
    else if (uint32_t(fromPos) < uint32_t(toPos))
        played = SendMciPlay(fromPos, toPos);
    else
        played = SendMciPlay(0, Unset);
    if (!played)
        ReportMediaError(MciCommandFailed);
}
