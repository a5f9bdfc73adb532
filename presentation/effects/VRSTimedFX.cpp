/*
 * Runs a transition as a number of steps spread over its duration and leaves the drawing of a step
 * to the derived effect. Start has the effect prepare and asks for its step count; OnUpdate then
 * draws the steps through UpdateTimed, or through UpdateModal inside RunModal's own loop, until
 * End. Effects that use a mask get it from MakeRevealMask and pass it to DrawNewOverOld to join
 * the two pictures.
 */
#include "presentation/effects/VRSTimedFX.h"

#include <algorithm>

#include <windows.h>

#include "core/app/VRSApp.h"
#include "core/app/VRSClock.h"
#include "core/app/VRSUpdateController.h"
#include "core/publication/VRSPublication.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSPixelKernels.h"
#include "presentation/effects/VRSMaskBitmap.h"

namespace {

// Wave output's notice that a buffer has played, which keeps sound
// streaming through a modal transition.
constexpr UINT WaveBufferDone = 0x3BD;
// How long a late step waits before the next, larger one.
constexpr uint32_t LateDelay = 5;

// A due time on the clock that reads as neither of the controller's states.
uint32_t DueAt(uint32_t time) {
    return time == VRSUpdateController::NotDue || time == VRSUpdateController::DueNow ? 1 : time;
}

} // namespace

VRSTimedFX::VRSTimedFX(VRSBitmapObjectSurface* newImage, VRSBitmapObjectSurface* oldImage,
                       VRSDrawingSurface* notify)
    : newImage(newImage), oldImage(oldImage), notify(notify) {}

// Without an image the rect has a negative size, which MakeRevealMask treats as empty.
VRSRect VRSTimedFX::GetRect() const {
    if (modal)
        return modalRect;
    return newImage ? newImage->GetBounds() : VRSRect(0, 0, -1, -1);
}

void VRSTimedFX::InvalidateInParent(const VRSRect& rect) const {
    if (newImage)
        newImage->InvalidateParent(rect);
}

// A null image draws nothing. The null argument is the canvas to draw on, which ComposeThroughMask
// fills in when it draws off screen.
void VRSTimedFX::DrawImage(VRSBitmapObjectSurface* image, const VRSRect& source, const VRSRect& destination,
                           VRSDrawContext* mask, int32_t transparency) {
    if (image)
        image->DrawTo(source, destination, mask, nullptr, transparency);
}

VRSDrawContext* VRSTimedFX::NotifyCanvas() const { return notify ? notify->GetCanvas() : nullptr; }

std::unique_ptr<VRSMaskBitmap> VRSTimedFX::MakeRevealMask(const VRSRect& rect) const {
    if (rect.GetWidth() <= 0 || rect.GetHeight() <= 0)
        return nullptr;
    auto mask = std::make_unique<VRSMaskBitmap>(rect.GetWidth(), rect.GetHeight());
    VRSDrawContext& canvas = mask->GetCanvas();
    // The origin lets callers use the rect's own coordinates: with a left edge of 40, x = 40 is
    // the mask's first column. A reversed run starts with a full mask, which RevealInMask then
    // clears part by part.
    canvas.SetOrigin(rect.left, rect.top);
    if (reversed)
        canvas.FillMask(rect);
    else
        canvas.ClearMask(rect);
    return mask;
}

void VRSTimedFX::RevealInMask(VRSMaskBitmap& mask, const VRSRect& part) const {
    if (reversed)
        mask.GetCanvas().ClearMask(part);
    else
        mask.GetCanvas().FillMask(part);
}

void VRSTimedFX::DrawNewOverOld(const VRSRect& source, const VRSRect& destination, VRSMaskBitmap* mask) const {
    if (mask && ComposeThroughMask(source, destination, *mask))
        return;
    DrawImage(oldImage, source, destination);
    DrawImage(newImage, source, destination, mask ? &mask->GetCanvas() : nullptr);
}

bool VRSTimedFX::ComposeThroughMask(const VRSRect& source, const VRSRect& destination, VRSMaskBitmap& mask) const {
    VRSDrawingSurface* parent = newImage ? newImage->GetParent() : nullptr;
    VRSDrawContext* target = parent ? parent->GetCanvas() : nullptr;
    const POINT corner = mask.GetCanvas().GetOrigin();
    const VRSRect covered(corner.x, corner.y, corner.x + mask.GetWidth(), corner.y + mask.GetHeight());
    // These checks come before any drawing, so on false DrawNewOverOld can still draw the pictures
    // one after the other. A target implies a new image, which is why newImage is used without a
    // check after it.
    if (!target || target->GetMaskDC() || target->GetDeviceCaps(BITSPIXEL) <= 8 || newImage->HasMask() ||
        (oldImage && oldImage->HasMask()) || !mask.Row(0) || source != destination ||
        !covered.Contains(destination) || !keptUnder.Fit(destination, 32) ||
        !keptOver.Fit(destination, 32))
        return false;
    // Without an old picture, what the target already shows serves as the lower one.
    if (oldImage)
        oldImage->DrawTo(source, destination, nullptr, &keptUnder.GetCanvas(), 0);
    else
        target->CopyTo(keptUnder.GetCanvas(), nullptr, destination, destination);
    newImage->DrawTo(source, destination, nullptr, &keptOver.GetCanvas(), 0);
    // GDI may still hold batched drawing for the bitmaps whose rows are accessed directly below.
    GdiFlush();
    const int32_t first = destination.left - corner.x;
    for (int32_t y = 0; y < destination.GetHeight(); ++y)
        VRSCopyMaskedRow32(keptUnder.Row(y), keptOver.Row(y), destination.GetWidth(),
                           {mask.Row(destination.top - corner.y + y), first});
    keptUnder.GetCanvas().CopyTo(*target, nullptr, destination, destination);
    return true;
}

void VRSTimedFX::Start(bool reverse) {
    InvalidateInParent(GetRect());
    reversed = reverse;
    // Prepare goes by reversed and sets what the effects' StepCount and StepIncrement work from,
    // so it must stay between them.
    Prepare();
    stepCount = std::max(StepCount(), 0);
    stepIncrement = StepIncrement();
    currentStep = -1;
    started = false;
    VRSFX::Start(reverse);
}

void VRSTimedFX::OnUpdate(uint32_t& due) {
    if (!IsRunning())
        return;
    const uint32_t now = VRSClock::Read();
    // Time counts from the first update, so a delay between Start and that update does not shorten
    // the effect.
    if (!started) {
        started = true;
        startTime = now;
    }
    if (modal)
        UpdateModal(now, due);
    else
        UpdateTimed(now, due);
}

// The step is the share of the duration that has passed, in 64 bits: the
// steps of a large effect times a few seconds leave 32.
void VRSTimedFX::UpdateModal(uint32_t now, uint32_t& due) {
    // Unsigned subtraction stays right when the clock wraps past 32 bits. With 256 steps over 500
    // ms, 125 ms give step 64; a duration of 0 gives the last step at once.
    const uint64_t elapsed = now - startTime;
    const uint64_t step = duration ? elapsed * uint64_t(stepCount) / duration : uint64_t(stepCount);
    if (step >= uint64_t(stepCount)) {
        DrawStep(stepCount);
        End();
        due = VRSUpdateController::NotDue;
        InvalidateInParent(GetRect());
        return;
    }
    if (int32_t(step) != currentStep) {
        DrawStep(int32_t(step));
        currentStep = int32_t(step);
    }
    due = VRSUpdateController::DueNow;
}

void VRSTimedFX::UpdateTimed(uint32_t now, uint32_t& due) {
    currentStep = std::min(currentStep + stepIncrement, stepCount);
    DrawStep(currentStep);
    if (currentStep >= stepCount) {
        End();
        due = VRSUpdateController::NotDue;
        // The finished picture is presented from its image.
        if (notify && newImage)
            notify->Invalidate(newImage->GetBounds());
        return;
    }
    // Of 200 steps over 500 ms, step 6 is due 15 ms after the start. MulDiv keeps the product in
    // 64 bits.
    const uint32_t dueAfterStart = uint32_t(MulDiv(int(duration), currentStep, stepCount));
    if (now - startTime < dueAfterStart) {
        due = DueAt(startTime + dueAfterStart);
    } else {
        due = VRSUpdateTarget::DueIn(LateDelay);
        // An increment of 10 becomes 12, and the added 1 makes even an increment of 1 grow. It
        // does not shrink again before the next Start.
        stepIncrement = stepIncrement * 11 / 10 + 1;
    }
}

void VRSTimedFX::End() {
    Finish();
    SetDone();
}

void VRSTimedFX::RunModal(const VRSRect& rect, bool pageFlag, bool reverse) {
    page = pageFlag;
    modal = true;
    // The modal fields are set before Start, because GetRect and the effects' Prepare go by them.
    modalRect = rect;
    Start(reverse);
    while (IsRunning()) {
        // The value is not used afterwards: the loop updates again at once instead of waiting.
        uint32_t due = VRSUpdateController::NotDue;
        OnUpdate(due);
        if (QuitWaits())
            return;
        MSG message;
        if (PeekMessageA(&message, nullptr, WaveBufferDone, WaveBufferDone, PM_REMOVE))
            DispatchMessageA(&message);
    }
}

// PM_NOREMOVE leaves the key or command in the queue, so it can still be handled after RunModal
// has returned.
bool VRSTimedFX::QuitWaits() {
    VRSApp* app = VRSGetApp();
    VRSPublication* publication = app ? app->GetPublication() : nullptr;
    if (!publication)
        return false;
    MSG message;
    if (PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && message.wParam == VK_ESCAPE &&
        publication->EscapeQuits())
        return true;
    // Windows uses the low four bits of this wParam itself, so they are masked off before the
    // comparison.
    return PeekMessageA(&message, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE) &&
           (message.wParam & 0xFFF0) == SC_CLOSE && publication->CloseQuits();
}
