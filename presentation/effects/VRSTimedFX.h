#pragma once
#include <cstdint>
#include <memory>

#include "core/publication/VRSFXParams.h"
#include "foundation/VRSRect.h"
#include "presentation/effects/VRSFX.h"
#include "presentation/effects/VRSKeptPicture.h"

class VRSBitmapObjectSurface;
class VRSDrawContext;
class VRSDrawingSurface;
class VRSMaskBitmap;

// An effect that goes from step 0 to its step count over its duration. Run
// by the update controller, each update draws the next step and is due when
// the clock says that step's time has come; when updates come late, the
// steps grow by 10 % + 1 each time, so that a slow machine ends on time in
// fewer, larger steps. Run modally, it loops by itself, drawing the step the
// clock gives, until the last one is drawn or the user quits.
//
// A derived effect says how many steps it has (StepCount), prepares and ends
// its run (Prepare, Finish), draws the state of a step (DrawStep) and the
// mix of the moment over a rect (Draw).
class VRSTimedFX : public VRSFX {
public:
    // The old image may be none: the old picture is then what the surface to
    // notify shows.
    VRSTimedFX(VRSBitmapObjectSurface* newImage, VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);

    void OnUpdate(uint32_t& due) override;
    void Start(bool reverse) override;
    bool SupportsModal(bool) const override { return true; }
    // Leaves early, the effect still running, when Escape or the close box
    // would quit the publication; the key or command stays queued for the
    // main loop. Meanwhile only wave output's buffer notices are handled,
    // so the window neither repaints nor takes input.
    void RunModal(const VRSRect& rect, bool page, bool reverse) override;

    // The factory of an effect: its constructor given the fields of the
    // parameters' record when that is the effect's Properties, else the
    // record's defaults.
    template <class Effect>
    static std::unique_ptr<VRSFX> Create(const VRSFXParams& parameters, VRSBitmapObjectSurface* newImage,
                                         VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify) {
        return std::make_unique<Effect>(RecordOf<typename Effect::Properties>(parameters).fields, newImage, oldImage,
                                        notify);
    }

    // The modal rect while running modally, else the new image's bounds.
    VRSRect GetRect() const;
    void SetDuration(uint32_t milliseconds) { duration = milliseconds; }
    uint32_t GetDuration() const { return duration; }
    int32_t GetStepCount() const { return stepCount; }
    // -1 before the first step.
    int32_t GetCurrentStep() const { return currentStep; }
    int32_t GetStepIncrement() const { return stepIncrement; }

protected:
    // Before the step count is taken, at each start.
    virtual void Prepare() {}
    virtual int32_t StepCount() = 0;
    virtual int32_t StepIncrement() { return stepCount / 100 + 1; }
    // Draws (modal) or invalidates (stepped) what changes at the step.
    virtual void DrawStep(int32_t step) = 0;
    // After the last step.
    virtual void Finish() {}

    // The parameters' record when it is a Record, else one with the
    // record's defaults.
    template <class Record>
    static Record RecordOf(const VRSFXParams& parameters) {
        if (const auto* record = dynamic_cast<const Record*>(parameters.GetProperties()))
            return *record;
        return Record();
    }

    VRSBitmapObjectSurface* NewImage() const { return newImage; }
    VRSBitmapObjectSurface* OldImage() const { return oldImage; }
    VRSDrawingSurface* Notify() const { return notify; }
    bool IsReversed() const { return reversed; }
    bool IsModal() const { return modal; }
    bool IsPage() const { return page; }
    // The area is presented again from the new image's parent.
    void InvalidateInParent(const VRSRect& rect) const;
    // Copies (transparency 0) or blends the source rect of the image into
    // the destination rect of the image's parent, through the mask when
    // there is one.
    static void DrawImage(VRSBitmapObjectSurface* image, const VRSRect& source, const VRSRect& destination,
                          VRSDrawContext* mask = nullptr, int32_t transparency = 0);
    // The canvas of the surface to notify; null without one.
    VRSDrawContext* NotifyCanvas() const;
    // A mask over the rect, origin at its top-left, that the new image shows
    // through: transparent forward, opaque reversed. None for an empty rect,
    // whose mask could not be made.
    std::unique_ptr<VRSMaskBitmap> MakeRevealMask(const VRSRect& rect) const;
    // The part made opaque in the mask forward, transparent reversed.
    void RevealInMask(VRSMaskBitmap& mask, const VRSRect& part) const;
    // The old image opaquely (when there is one), then the new one through
    // the mask (without a mask, all of it).
    void DrawNewOverOld(const VRSRect& source, const VRSRect& destination, VRSMaskBitmap* mask) const;
    // Two off-screen pictures kept for the steps: the one under, which
    // becomes what is shown, and the new one to lay over it.
    VRSKeptPicture& KeptUnder() const { return keptUnder; }
    VRSKeptPicture& KeptOver() const { return keptOver; }

private:
    void UpdateModal(uint32_t now, uint32_t& due);
    void UpdateTimed(uint32_t now, uint32_t& due);
    void End();
    // True when a waiting message asks to quit the publication.
    static bool QuitWaits();
    // DrawNewOverOld in the kept 32-bit pictures, the new picture's pixels
    // copied in runs where the mask is set: fewer blits than a copy through
    // the mask, and no bitmap a step. False, with nothing drawn, where that
    // cannot give the same picture (palette screens, masked images or
    // canvases, a rect the mask does not cover, stretching).
    bool ComposeThroughMask(const VRSRect& source, const VRSRect& destination, VRSMaskBitmap& mask) const;

    VRSBitmapObjectSurface* newImage;
    VRSBitmapObjectSurface* oldImage;
    VRSDrawingSurface* notify;
    bool reversed = false;
    bool page = false;
    VRSRect modalRect{0, 0, -1, -1};
    uint32_t duration = 0;
    int32_t stepCount = 0;
    int32_t currentStep = -1;
    int32_t stepIncrement = 1;
    uint32_t startTime = 0;
    bool started = false; // the first update has taken the start time
    bool modal = false;
    mutable VRSKeptPicture keptUnder;
    mutable VRSKeptPicture keptOver;
};
