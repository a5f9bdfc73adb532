/*
 * Plays a video inside a page object, either by decoding frames and painting them or by handing
 * the work to MCI, as useMci says. Open chooses a decoder by resource type and AdoptDecoder takes
 * it over with its sound track and resource lock. Play fixes the range and the start time;
 * OnUpdate then turns elapsed time into a frame number, fetches the frame and invalidates the
 * object, so that DrawContent paints it. Requests come in milliseconds, while the decoder path
 * keeps its positions as frame numbers. A video must be open before it can play or seek, and Play
 * opens it when needed.
 */
#include "objects/motion/VRSVideo.h"

#include <algorithm>

#include "core/app/VRSApp.h"
#include "core/app/VRSClock.h"
#include "core/app/VRSSoundReceiver.h"
#include "core/app/VRSUpdateController.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSVideoObjectAction.h"
#include "core/resources/VRSResourceManager.h"
#include "core/tree/VRSObjectFlags.h"
#include "core/tree/VRSResourceObject.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDib.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSDrawingSurface.h"
#include "graphics/VRSPalette.h"
#include "media/KTAVI.h"
#include "media/KTFlic.h"
#include "media/KTVideoStream.h"
#include "media/VRSInternalVideoStream.h"
#include "media/VRSVideoWaveSource.h"
#include "objects/resources/VRSExternalResourceObject.h"
#include "presentation/sound/VRSMci.h"
#include "presentation/views/VRSView.h"

namespace {

VRSSoundReceiver* Sound() {
    VRSApp* app = VRSGetApp();
    return app ? app->GetSoundManager() : nullptr;
}

} // namespace

VRSVideo::VRSVideo(VRSClassCode classCode, int32_t instance) : VRSHotSpot(classCode, instance) {}

// Only the hot spot part is copied. Decoder, device, window and play state are not taken over, so
// the copy has to open its own.
VRSVideo::VRSVideo(const VRSVideo& other) : VRSHotSpot(other), VRSRunView::ChildWindowCallback(), VRSUpdateTarget() {}

// The resource children may be gone by now: each lets go of its own locks.
VRSVideo::~VRSVideo() {
    if (mciDevice)
        VRSMci::CloseDevice(mciDevice);
    if (mciPalette)
        DeleteObject(mciPalette);
    // The explicit resets keep this order whatever order the members are declared in.
    soundTrack.reset();
    decoder.reset();
}

bool VRSVideo::OnInteractiveView() const {
    const VRSPageView* view = GetView();
    return view && view->IsInteractive();
}

// Without a VRSView the answer is 24, which also passes over the palette step in OpenMci.
int32_t VRSVideo::ViewDepth() const {
    const auto* view = dynamic_cast<const VRSView*>(GetView());
    return view ? static_cast<const VRSDrawingSurface*>(view)->GetColorDepth() : 24;
}

// Actions

bool VRSVideo::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    // An action for another object, or for a disabled video, is refused outright and does not
    // reach the base class.
    if (action.GetReceiverCode() != GetCode() || !IsEnabled())
        return false;
    if (const auto* video = dynamic_cast<const VRSVideoObjectAction*>(&action)) {
        const int32_t code = action.GetActionCode();
        if (code == VRSActionCode::Play || code == VRSActionCode::Stop || code == VRSActionCode::Seek) {
            ReceiveVideoAction(*video);
            return true;
        }
    }
    return VRSHotSpot::ReceiveAction(action, context);
}

void VRSVideo::ReceiveVideoAction(const VRSVideoObjectAction& action) {
    switch (action.GetActionCode()) {
    case VRSActionCode::Play:
        Play(action.GetFirst(), action.GetSecond());
        break;
    case VRSActionCode::Stop:
        Stop(false);
        break;
    // Only Seek is left here, since ReceiveAction lets three codes through. Its first value is the
    // position and its second the mode, the reverse of Seek's parameters.
    default:
        Seek(action.GetSecond(), action.GetFirst());
        break;
    }
}

void VRSVideo::PostPlay() {
    auto play = std::make_unique<VRSVideoObjectAction>();
    play->SetActionCode(VRSActionCode::Play);
    // Addressed to the object's own code, which is what ReceiveAction compares.
    PostAction(std::move(play), GetCode(), 0);
}

// Page life

void VRSVideo::BeginPageInstance(VRSPageInstance& instance, bool active) {
    fromPos = 0;
    useMci = HasFlag(VRSVideoProperties::ThroughMci);
    VRSHotSpot::BeginPageInstance(instance, active);
    // An MCI video needs a window on a shown page, so its opening is left to PageShown.
    if (useMci)
        return;
    // A view that is not interactive opens the video whatever the flags say, so that there is a
    // frame to draw.
    if (!OnInteractiveView())
        Open();
    else if (active && !HasFlag(VRSVideoProperties::OpensWhenPlayed))
        Open();
}

void VRSVideo::EndPageInstance(bool active) {
    Close();
    VRSHotSpot::EndPageInstance(active);
}

void VRSVideo::PageShown() {
    if (IsVisible() && OnInteractiveView()) {
        if (useMci)
            Open();
        if (HasFlag(VRSVideoProperties::PlaysWhenShown))
            PostPlay();
    }
    VRSHotSpot::PageShown();
}

void VRSVideo::Show(int32_t depth) {
    // Read before the base class changes it: only a real change from hidden to visible opens the
    // video, and showing it again does not restart it.
    const bool wasVisible = IsVisible();
    VRSHotSpot::Show(depth);
    if (!wasVisible && GetView() && IsVisible())
        OpenAtShow();
}

void VRSVideo::OpenAtShow() {
    if (!HasFlag(VRSVideoProperties::OpensWhenPlayed))
        Open();
    // This works for a video that opens only when played too, since Play opens it.
    if (HasFlag(VRSVideoProperties::PlaysWhenShown) && OnInteractiveView())
        PostPlay();
}

void VRSVideo::Hide(int32_t depth) {
    // Hiding closes the video rather than pausing it, so when it is shown again it starts from
    // frame 0.
    Close();
    VRSHotSpot::Hide(depth);
}

// Opening and closing

void VRSVideo::Open() {
    Close();
    // Read again only after Close, which needs the old value to know whether an MCI device has to
    // be closed.
    useMci = HasFlag(VRSVideoProperties::ThroughMci);
    if (useMci) {
        if (OnInteractiveView())
            OpenMci();
        return;
    }
    // Close does nothing unless opened is set; this empties the decoder state whatever opened
    // says.
    DeleteDecoder();
    VRSResourceObject* resource = GetResourceAt(0);
    VRSResourceManager* resources = VRSGetResourceManager();
    if (!resource || !resources)
        return;
    OpenDecoder(resources->GetResourceType(resource->GetResourceId()), resource);
}

// On failure false is returned and opened stays unset, which is how Play learns of it. A resource
// locked here is unlocked on each failing path; on success the lock passes to AdoptDecoder and is
// held until DeleteDecoder.
bool VRSVideo::OpenDecoder(int32_t type, VRSResourceObject* resource) {
    VRSResourceManager* resources = VRSGetResourceManager();
    if (!resource || !resources)
        return false;
    const bool keyed = HasFlag(VRSVideoProperties::ColourKey);
    switch (type) {
    case VRSResourceManager::AviVideo: {
        KTString path;
        if (!resource->GetFilePath(path) || path.IsEmpty())
            return false;
        auto avi = std::make_unique<KTAVI>();
        if (!avi->Open(path.CStr(), ViewDepth()))
            return false;
        // The track refers to the decoder object itself. Moving the unique_ptr below does not move
        // that object, so the reference stays good.
        std::unique_ptr<VRSWaveSource> track;
        if (!Properties().noSound && avi->HasAudio())
            track = std::make_unique<VRSVideoWaveSource>(*avi);
        AdoptDecoder(std::move(avi), std::move(track), nullptr, keyed);
        return true;
    }
    case VRSResourceManager::FlicAnimation: {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (!resource->Lock())
            return false;
        // The decoder is opened on the resource's own bytes, so the lock must last as long as the
        // decoder.
        auto flic = std::make_unique<KTFlic>();
        if (!resource->GetData(data, size) || !flic->Open(data, size)) {
            resource->Unlock();
            return false;
        }
        AdoptDecoder(std::move(flic), nullptr, resource, keyed);
        return true;
    }
    case VRSResourceManager::ImageSequence:
    case VRSResourceManager::ImageSequenceAlternate: {
        if (!resource->Lock())
            return false;
        // The sequence gets the key colour itself, with -1 for none, so no mask is built for it
        // here and DrawContent uses the decoder's own.
        const int32_t key = keyed ? int32_t(Properties().keyColour) : -1;
        auto sequence = std::make_unique<VRSInternalVideoStream>(*resources, resource->GetResourceId(), key);
        if (!sequence->Open()) {
            resource->Unlock();
            return false;
        }
        AdoptDecoder(std::move(sequence), nullptr, resource, false);
        return true;
    }
    default:
        return false;
    }
}

// The parameter named opened hides the member of that name, hence the this-> below. A null
// resource means that there is no lock to give back, as with an AVI.
void VRSVideo::AdoptDecoder(std::unique_ptr<KTVideoStream> opened, std::unique_ptr<VRSWaveSource> track,
                            VRSResourceObject* locked, bool buildsMask) {
    decoder = std::move(opened);
    soundTrack = std::move(track);
    lockedResource = locked;
    Invalidate();
    currentFrame = 0;
    this->opened = true;
    int32_t micros = 0;
    decoder->GetTiming(frameCount, micros);
    SetFrameMicros(micros);
    // A bitmap stored from the top down has a negative height, so a biHeight of -240 must count as
    // 240.
    const BITMAPINFO* format = decoder->GetFormat();
    frameRect = format ? VRSRect(0, 0, format->bmiHeader.biWidth, std::abs(format->bmiHeader.biHeight))
                       : VRSRect(0, 0, 0, 0);
    // If the mask cannot be made, the video is still shown, but without its key colour.
    if (buildsMask && format) {
        keyMask = std::make_unique<VRSDib>();
        if (!keyMask->CreateMask(&format->bmiHeader))
            keyMask.reset();
    }
    // An AVI decodes no frame as it opens: until it plays, the video would
    // show, print and key a black frame.
    if (!ShowFrame())
        RebuildMask();
}

void VRSVideo::Close() {
    if (!opened)
        return;
    // Stop may call Close itself for an MCI video that opens when played. It clears playing first,
    // so that inner call does not stop the video a second time.
    if (playing)
        Stop(true);
    // The device is closed before its palette is deleted further down.
    if (useMci)
        CloseMci();
    DeleteDecoder();
    if (mciPalette) {
        DeleteObject(mciPalette);
        mciPalette = nullptr;
    }
    opened = false;
}

// The sound track first, since it reads the decoder; the resource last,
// since the decoder reads its bytes.
void VRSVideo::DeleteDecoder() {
    if (soundTrack)
        if (VRSSoundReceiver* sound = Sound())
            sound->StopWave(soundTrack.get());
    soundTrack.reset();
    decoder.reset();
    keyMask.reset();
    if (lockedResource) {
        lockedResource->Unlock();
        lockedResource = nullptr;
    }
}

// Timing

void VRSVideo::SetFrameMicros(int64_t micros) {
    // A time of 0 or less keeps the former value. FrameAtMs divides by frameMicros, so it must
    // never be set to 0 here.
    if (micros > 0)
        frameMicros = int32_t(std::min<int64_t>(micros, INT32_MAX));
}

// At 40000 microseconds a frame, 1000 ms is frame 25.
int64_t VRSVideo::FrameAtMs(int64_t milliseconds) const { return milliseconds * 1000 / frameMicros; }

// Both conversions round toward 0, so a round trip can lose a frame: at 33333 microseconds, 3
// frames make 99 ms, and 99 ms is frame 2.
int64_t VRSVideo::MsOfFrames(int64_t frames) const { return frames * frameMicros / 1000; }

// With no known count the end is left open, and OnUpdate finds it when a frame cannot be had.
int32_t VRSVideo::LastFrame() const { return frameCount > 0 ? frameCount - 1 : OpenEnd; }

// Held as an unsigned number of ms: a negative time lies past every other.
// Its sign is read before the frame, which rounds toward 0 and would take
// less than a frame below 0 for frame 0.
int32_t VRSVideo::FrameHeldToLast(int32_t milliseconds) const {
    // With 10 frames of 40 ms, 200 ms gives frame 5, while 1000 ms and -1 ms both give frame 9.
    const int64_t last = LastFrame();
    return int32_t(milliseconds < 0 ? last : std::min(FrameAtMs(milliseconds), last));
}

// Playing

void VRSVideo::Play(int32_t from, int32_t to) {
    // A plain Play leaves a running video alone; one with a range stops it and starts again.
    if (playing) {
        if (from == Unset && to == Unset)
            return;
        Stop(true);
    }
    // Stop may have closed the video just above, so this must come after it. Opening can fail,
    // hence the second test.
    if (!opened)
        Open();
    if (!opened)
        return;
    if (useMci)
        PlayMci(from, to);
    else
        PlayDecoder(from, to);
}

void VRSVideo::PlayDecoder(int32_t from, int32_t to) {
    repeatsLeft = GetVideoProperties().repeat;
    // Without a start, play goes on from the current frame and fromPos keeps its former value.
    if (from != Unset)
        fromPos = FrameHeldToLast(from);
    toPos = to == Unset ? LastFrame() : FrameHeldToLast(to);
    if (from != Unset)
        currentFrame = fromPos;
    // After a seek back to frame 10 with fromPos at 25, fromPos becomes 10, so that the range
    // never starts after the frame being shown.
    fromPos = std::min(fromPos, currentFrame);
    PlaySoundFrom(currentFrame);
    ShowFrame();
    Invalidate();
    Schedule(0);
    lastAdvance = 0;
    // Time counts from fromPos, so the start is set back by what has already passed: with fromPos
    // 0, frame 50 and 40 ms a frame, it lies 2000 ms ago and OnUpdate goes on from frame 50.
    startTime = VRSClock::Read() - uint32_t(MsOfFrames(int64_t(currentFrame) - fromPos));
    playing = true;
    NotifyStarted();
}

void VRSVideo::PlaySoundFrom(int32_t frame) {
    VRSSoundReceiver* sound = Sound();
    if (!soundTrack || !sound)
        return;
    sound->PlayWaveSource(soundTrack.get(), this, 0, uint32_t(MsOfFrames(frame)), UINT32_MAX);
    // The wave position counts from where the sound was started, so PlayTime needs this frame to
    // relate it to fromPos.
    audioStartFrame = frame;
}

void VRSVideo::Stop(bool keepOpen) {
    if (!opened)
        return;
    // Sent for an open video whether or not it is playing, and before playing is cleared.
    NotifyEnded();
    if (useMci) {
        MCI_GENERIC_PARMS parameters{};
        SendMci(MCI_STOP, MCI_WAIT, &parameters);
    } else if (soundTrack) {
        if (VRSSoundReceiver* sound = Sound())
            sound->StopWave(soundTrack.get());
    }
    playing = false;
    // A video that opens when played is closed again on stopping. With keepOpen a decoder is
    // spared, so that Play can restart it at once; an MCI device is closed even then, and Play
    // opens it anew.
    if (HasFlag(VRSVideoProperties::OpensWhenPlayed) && !(keepOpen && !useMci)) {
        Close();
        Invalidate();
    }
}

void VRSVideo::Seek(int32_t mode, int32_t position) {
    if (!opened)
        return;
    if (useMci)
        SeekMci(mode, position);
    else
        SeekDecoder(mode, position);
}

// Without a frame count the range is [0, -2]: every seek lands on frame 0.
void VRSVideo::SeekDecoder(int32_t mode, int32_t position) {
    // Offsets may be negative: -1000 ms from the end of 100 frames of 40 ms gives -25 + 99, so
    // frame 74.
    int64_t frame = FrameAtMs(position);
    if (mode == FromCurrent)
        frame += currentFrame;
    else if (mode == FromEnd)
        frame += int64_t(frameCount) - 1;
    else if (mode != FromStart)
        frame = 0;
    frame = std::max<int64_t>(0, std::min<int64_t>(frame, int64_t(frameCount) - 1));
    // Sound and clock must both move to the new frame, or the next update would jump back to the
    // old time.
    if (playing) {
        lastAdvance = 0;
        PlaySoundFrom(int32_t(frame));
        // A frame before fromPos puts the start in the future: with fromPos 50 and 40 ms a frame,
        // frame 25 starts the clock 1000 ms from now.
        startTime = VRSClock::Read() - uint32_t(MsOfFrames(frame - fromPos));
        Schedule(0);
    }
    currentFrame = int32_t(frame);
    ShowFrame();
    Invalidate();
}

// Returns false when the frame cannot be had, which OnUpdate takes as the end of a video without a
// count. The mask is then left as it was.
bool VRSVideo::ShowFrame() {
    if (!decoder)
        return false;
    int32_t milliseconds = KTVideoStream::NoFrameTime;
    if (!decoder->GetFrame(currentFrame, milliseconds))
        return false;
    // A frame can bring its own duration, which from then on replaces the frame time in every
    // conversion.
    if (milliseconds != KTVideoStream::NoFrameTime)
        SetFrameMicros(int64_t(milliseconds) * 1000);
    // The key colour covers other pixels in each frame, so the mask has to follow the picture.
    RebuildMask();
    return true;
}

void VRSVideo::RebuildMask() {
    if (keyMask && decoder && decoder->GetDIB())
        keyMask->BuildMask(*decoder->GetDIB(), Properties().keyColour);
}

// The sound track's position while it plays; the multimedia clock without
// one, and once it has finished.
int64_t VRSVideo::PlayTime() {
    if (soundTrack)
        if (VRSSoundReceiver* sound = Sound()) {
            const int32_t position = sound->WavePosition(soundTrack.get());
            // A negative position means that the track gives no time, so the clock below takes
            // over.
            if (position >= 0)
                return position + MsOfFrames(int64_t(audioStartFrame) - fromPos);
        }
    // The signed cast lets the time be negative after a seek to before fromPos: -1000 ms at 40 ms
    // a frame is -25, and adding fromPos 50 gives frame 25.
    return int32_t(VRSClock::Read() - startTime);
}

bool VRSVideo::TakeRepeat() {
    if (!HasRepeatLeft())
        return false;
    // Only a count above 0 is used up; any other count that HasRepeatLeft accepts stays as it is.
    if (repeatsLeft > 0)
        --repeatsLeft;
    currentFrame = fromPos;
    // Time 0 now means fromPos again. The sound is not restarted here; that is left to the caller.
    startTime = VRSClock::Read();
    lastAdvance = 0;
    return true;
}

void VRSVideo::OnUpdate(uint32_t& due) {
    if (!decoder || !playing)
        return;
    due = VRSUpdateController::DueNow;
    const int64_t t = PlayTime();
    // When frames may be dropped, the time alone picks the frame, so a slow display skips some:
    // with fromPos 10 and 40 ms a frame, 200 ms gives frame 15.
    if (HasFlag(VRSVideoProperties::DropsFrames)) {
        currentFrame = int32_t(std::min<int64_t>(FrameAtMs(t) + fromPos, OpenEnd));
    } else if (t > lastAdvance + frameMicros / 1000) {
        // Otherwise the video moves one frame at a time. Counting anew from t means that lost time
        // is not caught up, and a slow display makes the video run longer.
        ++currentFrame;
        lastAdvance = t;
    }
    // The end frame belongs to the range and is shown; only the one after it ends the play.
    if (currentFrame > toPos) {
        if (TakeRepeat()) {
            PlaySoundFrom(fromPos);
        } else {
            Stop(false);
            due = VRSUpdateController::NotDue;
            // Stop closes a video that opens when played, and the decoder is then gone.
            if (!decoder)
                return;
            // An open video keeps its end frame on show.
            currentFrame = toPos;
        }
    }
    if (ShowFrame()) {
        Invalidate();
        return;
    }
    // Frame 0, or a video with a known count, is not ended by a missing frame; the next update
    // tries again.
    if (currentFrame <= 0 || frameCount != -1)
        return;
    // Without a count the frame that cannot be had ends the video; when its
    // repeat cannot be had either, the video stops.
    toPos = currentFrame;
    if (TakeRepeat() && ShowFrame()) {
        Invalidate();
        return;
    }
    Stop(false);
    due = VRSUpdateController::NotDue;
}

// Drawing

// Tiles start at the object's top left; only those that meet the area
// are given, so that a small frame tiled over a large rect costs what the
// area shows, not the whole rect, at every paint.
std::vector<VRSRect> VRSVideo::FrameDestinations(uint16_t videoFlags, const VRSRect& objectRect, int32_t frameWidth,
                                                 int32_t frameHeight, const VRSRect& area) {
    std::vector<VRSRect> rects;
    // A size of 0 would divide by zero in the tiling and keep its loops from advancing.
    if (frameWidth <= 0 || frameHeight <= 0)
        return rects;
    const int32_t width = objectRect.GetWidth();
    const int32_t height = objectRect.GetHeight();
    switch (videoFlags & VRSVideoProperties::LayoutBits) {
    case AtOrigin:
        rects.emplace_back(objectRect.left, objectRect.top, objectRect.left + frameWidth, objectRect.top + frameHeight);
        break;
    case Tiled: {
        VRSRect shown;
        if (!shown.Intersect(objectRect, area))
            break;
        // Rounds down to the tile that holds the offset: with tiles 50 wide and a shown part from
        // 130 to 220, tiles start at 100, 150 and 200.
        const auto firstTile = [](int32_t offset, int32_t size) { return offset / size * size; };
        for (int32_t y = firstTile(shown.top - objectRect.top, frameHeight); y < shown.bottom - objectRect.top;
             y += frameHeight)
            for (int32_t x = firstTile(shown.left - objectRect.left, frameWidth); x < shown.right - objectRect.left;
                 x += frameWidth)
                rects.emplace_back(objectRect.left + x, objectRect.top + y, objectRect.left + x + frameWidth,
                                   objectRect.top + y + frameHeight);
        break;
    }
    case Stretched: {
        VRSRect target = objectRect;
        if (videoFlags & VRSVideoProperties::KeepsAspect)
            target.FitAspect(VRSRect(0, 0, frameWidth, frameHeight), true);
        rects.push_back(target);
        break;
    }
    // A frame larger than the object sticks out evenly on both sides: 320 in a width of 200 runs
    // from -60 to 260. Callers have to clip.
    default: {
        const int32_t left = objectRect.left + (width - frameWidth) / 2;
        const int32_t top = objectRect.top + (height - frameHeight) / 2;
        rects.emplace_back(left, top, left + frameWidth, top + frameHeight);
        break;
    }
    }
    return rects;
}

void VRSVideo::Paint(const VRSRect& area, VRSDrawContext& canvas) {
    // MCI draws in its own child window, so the page paints nothing for it.
    if (!useMci)
        VRSHotSpot::Paint(area, canvas);
}

void VRSVideo::DrawContent(const VRSRect& area, VRSDrawContext& canvas) {
    if (useMci || !decoder)
        return;
    const VRSClipScope scope(canvas);
    // Tiles and large centred frames reach past the area, so the clip keeps them off the rest of
    // the page.
    canvas.SetClipRect(area);
    const VRSDib* frame = decoder->GetDIB();
    // The mask built from the key colour goes before one that the decoder supplies.
    const VRSDib* mask = keyMask ? keyMask.get() : decoder->GetMask();
    VRSRect visible;
    if (frame && frame->GetBits() && visible.Intersect(GetRect(), area)) {
        const auto* info = reinterpret_cast<const BITMAPINFO*>(frame->GetHeader());
        const int32_t width = frame->GetWidth();
        const int32_t height = frame->GetHeight();
        // The destinations come from the size in the stream's format, while the whole bitmap is
        // stretched into each of them.
        const std::vector<VRSRect> destinations = FrameDestinations(
            Properties().videoFlags, GetRect(), frameRect.GetWidth(), frameRect.GetHeight(), visible);
        for (const VRSRect& destination : destinations) {
            if (mask && mask->GetBits())
                canvas.DrawTransparentDIB(destination, 0, 0, width, height, frame->GetBits(), mask->GetBits(), info,
                                          reinterpret_cast<const BITMAPINFO*>(mask->GetHeader()));
            else
                canvas.StretchDIBits(destination, 0, 0, width, height, frame->GetBits(), info, DIB_RGB_COLORS,
                                     SRCCOPY);
        }
    }
    // Children come last and so lie over the picture.
    DrawChildren(area, canvas);
}

void VRSVideo::SetRect(const VRSRect& newRect) {
    VRSHotSpot::SetRect(newRect);
    // The window has to follow the object. PlaceMciWindow reads GetRect, so the base class must
    // have the new rect first.
    if (useMci && opened)
        PlaceMciWindow();
}

// Other questions

bool VRSVideo::StretchesHorizontally() const {
    return Properties().imageParameters.layout != VRSLayoutOrigin;
}

bool VRSVideo::StretchesVertically() const { return StretchesHorizontally(); }

// Only 8 bits with an open decoder is put to the test. The video then needs a palette of its own
// that equals the application's in all 256 colours; one difference, or a shorter application
// palette, gives false.
bool VRSVideo::CanDrawAtDepth(int32_t bits) {
    if (bits != 8 || !decoder)
        return true;
    const BITMAPINFO* format = decoder->GetFormat();
    VRSApp* app = VRSGetApp();
    VRSPalette* palette = app ? app->GetPalette() : nullptr;
    if (!format || format->bmiHeader.biBitCount > 8 || !palette || !palette->IsValid())
        return false;
    const VRSPaletteColour* colours = palette->GetColourTable();
    const int32_t count = std::min<int32_t>(palette->GetCount(), 256);
    if (count < 256)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const RGBQUAD& entry = format->bmiColors[i];
        if (entry.rgbRed != colours[i].red || entry.rgbGreen != colours[i].green || entry.rgbBlue != colours[i].blue)
            return false;
    }
    return true;
}

// A closed video has no picture to cover what lies behind it.
bool VRSVideo::IsTransparent() const { return !opened || VRSHotSpot::IsTransparent(); }

bool VRSVideo::HasTransitionOrAnimation() const {
    if (!OnInteractiveView() || useMci)
        return false;
    return (GetFlags() & VRSObjectFlags::NotOpaque) || VRSHotSpot::HasTransitionOrAnimation();
}

// A stored resource, or an outside file with a path, is something to play.
bool VRSVideo::IsEmpty(bool withChildren) {
    // The page has nothing of its own to draw for an MCI video, so it counts as empty.
    if (useMci)
        return true;
    // The base class is asked without children; they are counted only at the end, and only if the
    // caller wants them.
    if (!VRSHotSpot::IsEmpty(false))
        return false;
    if (VRSResourceObject* resource = GetResourceAt(0)) {
        KTString path;
        if (!dynamic_cast<VRSExternalResourceObject*>(resource) || (resource->GetFilePath(path) && !path.IsEmpty()))
            return false;
    }
    return withChildren ? AreChildrenEmpty() : true;
}

bool VRSVideo::AreChildrenEmpty() { return useMci || VRSHotSpot::AreChildrenEmpty(); }

// Anything that may leave part of the rect uncovered makes the object see-through.
void VRSVideo::ComputeFlags() {
    const uint16_t layout = Layout();
    const VRSRect& rect = GetRect();
    // Until a decoder has given a frame size, nothing is known to cover the rect.
    const bool noFrame = frameRect.GetWidth() <= 0 || frameRect.GetHeight() <= 0;
    bool uncovered = HasFlag(VRSVideoProperties::ColourKey) || noFrame;
    // These layouts do not scale, so any difference in size counts, even a frame larger than the
    // rect.
    if (!uncovered && (layout == AtOrigin || layout == Centred))
        uncovered = frameRect.GetWidth() != rect.GetWidth() || frameRect.GetHeight() != rect.GetHeight();
    // Keeping the aspect can leave bars at the sides, unless the fitted rect is the object's own.
    if (!uncovered && layout == Stretched && HasFlag(VRSVideoProperties::KeepsAspect)) {
        VRSRect fitted = rect;
        fitted.FitAspect(frameRect, true);
        uncovered = fitted != rect;
    }
    if (uncovered)
        AddFlags(VRSObjectFlags::NotOpaque | VRSObjectFlags::NeedsMask);
    VRSHotSpot::ComputeFlags();
}
