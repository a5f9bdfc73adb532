// objects/motion/: Moving pictures: videos, slideshows and the animation controller, each stepped by the update
// controller on the clock. Start with VRSVideo, then VRSSlideshow.

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <windows.h>
#include <mmsystem.h>

#include "core/app/VRSUpdateTarget.h"
#include "objects/controls/VRSHotSpot.h"
#include "presentation/views/VRSRunView.h"

class KTVideoStream;
class VRSDib;
class VRSResourceObject;
class VRSVideoObjectAction;
class VRSWaveSource;

// A hot spot that plays a moving picture from its first resource child:
// either drawn frame by frame by the player's decoders (AVI files, FLI and
// FLC animations, the publication's image sequences), clocked by the AVI's
// sound track while it plays and by the multimedia clock otherwise, or
// through MCI in a child window of the view. It plays, stops and seeks on
// its actions, plays by itself when shown if its record asks, repeats, and
// broadcasts the start and the end of each playback (700 and 701).
//
// Frames and times are worked out in 64 bits with explicit signs: a frame
// number times the microseconds of a frame leaves 32 bits after about 71
// minutes of video.
class VRSVideo : public VRSHotSpot, public VRSRunView::ChildWindowCallback, public VRSUpdateTarget {
public:
    // A keyless entry of its own that holds the hot-spot record as its first
    // child entry and the video's fields in its data: videoFlags (u16),
    // repeat (i16), keyColour (u32), all required, then noSound (u8,
    // missing 0).
    class VRSVideoProperties : public VRSHotSpotProperties {
    public:
        // The bits of videoFlags above the layout (LayoutBits).
        static constexpr uint16_t LayoutBits = 0x03;
        static constexpr uint16_t KeepsAspect = 0x04; // with the stretched layout
        static constexpr uint16_t PlaysWhenShown = 0x08;
        static constexpr uint16_t ThroughMci = 0x10;
        static constexpr uint16_t ColourKey = 0x20;
        static constexpr uint16_t DropsFrames = 0x40; // the frame follows the clock
        static constexpr uint16_t OpensWhenPlayed = 0x80; // and closes at each stop

        VRSVideoProperties();
        ~VRSVideoProperties() override;

        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        void CopyFrom(const VRSObjectProperties& other) override;

        uint16_t videoFlags = 0;
        // Plays after the first; -1 without end.
        int16_t repeat = 0;
        // An RGB colour, or a palette index with bit 24 set (VRSDib::BuildMask).
        uint32_t keyColour = 0xFFFFFFFF;
        uint8_t noSound = 0;
    };

    // The layouts of videoFlags. They are not the image parameters' ones,
    // whose 1 is stretched and 2 tiled.
    enum VideoLayout : uint16_t { AtOrigin = 0, Tiled = 1, Stretched = 2, Centred = 3 };
    enum SeekMode : int32_t { FromStart = 0, FromCurrent = 1, FromEnd = 2 };
    // A play's start and end meaning the current position and the end.
    static constexpr int32_t Unset = -1;
    // What a frame lasts until a decoder says otherwise, and what a time of 0 is read as.
    static constexpr int32_t DefaultFrameMicros = 1000;
    // A range end with no frame count known: the first frame that cannot be had ends it.
    static constexpr int32_t OpenEnd = INT32_MAX;
    // The media errors reported to the application.
    static constexpr int32_t MciOpenFailed = 3;
    static constexpr int32_t MciCommandFailed = 4;

    VRSVideo(VRSClassCode classCode, int32_t instance);
    // The graphical copy, closed.
    VRSVideo(const VRSVideo& other);
    ~VRSVideo() override;

    virtual VRSVideoProperties& GetVideoProperties() = 0;

    // Play, stop and seek of a VRSVideoObjectAction addressed to the object
    // while it is enabled; everything else goes to the hot spot.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    void EndPageInstance(bool active) override;
    void PageShown() override;
    void Show(int32_t depth) override;
    void Hide(int32_t depth) override;
    void Paint(const VRSRect& area, VRSDrawContext& canvas) override;
    // The current frame in the layout, through the colour key's mask; an MCI
    // video draws nothing, not even its children.
    void DrawContent(const VRSRect& area, VRSDrawContext& canvas) override;
    void SetRect(const VRSRect& newRect) override;
    bool StretchesHorizontally() const override;
    bool StretchesVertically() const override;
    // At 8 bits only frames of at most 8 bits in the application's palette.
    bool CanDrawAtDepth(int32_t bits) override;
    bool IsTransparent() const override;
    bool HasTransitionOrAnimation() const override;
    bool IsEmpty(bool withChildren) override;
    bool AreChildrenEmpty() override;
    void ComputeFlags() override;

    // The MCI device's notices: only the end of a play that ran to its end
    // counts; those of plays that a stop or a seek cut short are dropped.
    bool OnChildMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdate(uint32_t& due) override;

    // Closes, then opens the decoder or the MCI device of the first resource child.
    void Open();
    void Close();
    // From and to in ms; Unset: the current position, the end.
    void Play(int32_t from, int32_t to);
    // A video that opens when played closes, unless a decoder video is to stay open.
    void Stop(bool keepOpen);
    void Seek(int32_t mode, int32_t position);
    // Decodes the current frame; false when it cannot be had.
    bool ShowFrame();
    // The MCI picture's window by the layout, within the object's rect.
    void PlaceMciWindow();
    // The end of an MCI play: the next repeat, or the stop.
    void OnPlayEnded();

    // Where the frame of that size is drawn in the object's rect by the
    // layout: one rect, or a tile a rect for the tiles that meet the area.
    static std::vector<VRSRect> FrameDestinations(uint16_t videoFlags, const VRSRect& objectRect, int32_t frameWidth,
                                                  int32_t frameHeight, const VRSRect& area);
    // The MCI window's rect in page coordinates for a picture of that size,
    // cut to the object's rect; empty (all 0) when nothing shows.
    static VRSRect MciWindowRect(uint16_t videoFlags, const VRSRect& objectRect, int32_t pictureWidth,
                                 int32_t pictureHeight);

    bool IsOpened() const { return opened; }
    bool IsPlaying() const { return playing; }
    bool UsesMci() const { return useMci; }
    int32_t GetCurrentFrame() const { return currentFrame; }
    int32_t GetFromPos() const { return fromPos; }
    int32_t GetToPos() const { return toPos; }
    int32_t GetRepeatsLeft() const { return repeatsLeft; }
    int32_t GetFrameCount() const { return frameCount; }
    int32_t GetFrameMicros() const { return frameMicros; }
    const VRSRect& GetFrameRect() const { return frameRect; }
    HWND GetChildWindow() const { return childWindow; }
    MCIDEVICEID GetMciDevice() const { return mciDevice; }
    const KTVideoStream* GetDecoder() const { return decoder.get(); }

protected:
    // Opens the decoder of the resource type over the resource object: an
    // AVI from an outside file, an FLI or FLC over the locked resource's
    // data, the publication's image sequences over the locked resource
    // (with the key when the record asks for one). False when nothing opens.
    virtual bool OpenDecoder(int32_t type, VRSResourceObject* resource);
    // An open decoder becomes the video's, with its sound track (may be
    // null) and the resource that stays locked while the decoder reads it
    // (may be null). With the colour key, AVI and FLIC frames get a mask.
    void AdoptDecoder(std::unique_ptr<KTVideoStream> opened, std::unique_ptr<VRSWaveSource> track,
                      VRSResourceObject* locked, bool buildsMask);

private:
    const VRSVideoProperties& Properties() const { return const_cast<VRSVideo*>(this)->GetVideoProperties(); }
    uint16_t Layout() const { return Properties().videoFlags & VRSVideoProperties::LayoutBits; }
    bool HasFlag(uint16_t flag) const { return (Properties().videoFlags & flag) != 0; }
    bool OnInteractiveView() const;
    int32_t ViewDepth() const;

    void ReceiveVideoAction(const VRSVideoObjectAction& action);
    // Posts the object its play from the current position to the end.
    void PostPlay();
    void OpenAtShow();

    // Decoders.
    void PlayDecoder(int32_t from, int32_t to);
    void SeekDecoder(int32_t mode, int32_t position);
    // The frame that many ms in, and the ms of a frame; 64-bit.
    int64_t FrameAtMs(int64_t milliseconds) const;
    int64_t MsOfFrames(int64_t frames) const;
    // The last frame, or OpenEnd without a count.
    int32_t LastFrame() const;
    // The frame of a play's from or to, held to the last one.
    int32_t FrameHeldToLast(int32_t milliseconds) const;
    // Takes a frame time in microseconds; 0 keeps the one before.
    void SetFrameMicros(int64_t micros);
    // The sound track from that frame to its end.
    void PlaySoundFrom(int32_t frame);
    // The update's time in ms since fromPos.
    int64_t PlayTime();
    // Back to fromPos for the next repeat; false when none is left.
    bool TakeRepeat();
    // Whether another play is to come: without end, or a count above 0.
    bool HasRepeatLeft() const { return repeatsLeft == Endless || repeatsLeft > 0; }
    // The repeats of a video that plays without end.
    static constexpr int32_t Endless = -1;
    void RebuildMask();
    void DeleteDecoder();

    // MCI.
    void OpenMci();
    void PlayMci(int32_t from, int32_t to);
    void SeekMci(int32_t mode, int32_t position);
    void CloseMci();
    // MCI_PLAY with a notice to the child window, from and to in ms (Unset: not given).
    bool SendMciPlay(int32_t from, int32_t to);
    bool SendMci(UINT message, DWORD_PTR flags, void* parameters);
    void ReportMediaError(int32_t code);
    bool HandPaletteToMci();

    MCIDEVICEID mciDevice = 0;
    HWND childWindow = nullptr;
    int32_t repeatsLeft = 0;
    bool opened = false;
    bool playing = false;
    bool useMci = false;
    // Frames for decoders, ms for MCI; Unset for an MCI play from the current position.
    int32_t fromPos = 0;
    int32_t toPos = 0;
    int64_t lastAdvance = 0;
    int32_t audioStartFrame = 0;
    uint32_t startTime = 0;
    int32_t currentFrame = 0;
    int32_t frameCount = -1;
    int32_t frameMicros = DefaultFrameMicros;
    VRSRect frameRect{0, 0, -1, -1};
    // Deleted in this order: the sound track reads the decoder, which reads
    // the locked resource.
    std::unique_ptr<KTVideoStream> decoder;
    std::unique_ptr<VRSWaveSource> soundTrack;
    std::unique_ptr<VRSDib> keyMask;
    VRSResourceObject* lockedResource = nullptr;
    HPALETTE mciPalette = nullptr;
    bool mciAnimation = false;
};
