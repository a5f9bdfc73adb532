/*
 * Plays a sound and highlights tagged ranges of the text in time with it. Play makes
 * StartReadAlong post a play action to the sound and wait; the sound's start notice reaches
 * ReadAlongStarted, which notes the clock and runs the first step. From then on ReadAlongStep
 * posts itself the next step until the ranges are used up. A readAlongStep of -1 means that no
 * range is next: either the notice is still awaited or the run is about to end.
 */
#include <algorithm>
#include <memory>

#include "core/app/VRSClock.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSSoundObjectAction.h"
#include "core/behaviour/VRSSynchronizationObjectAction.h"
#include "objects/text/VRSText.h"

// Read-along highlights the ranges of its tag ids one after the other, each
// until its end time after the sound's start notice.

void VRSText::PostToReadAlongSound(int32_t code) {
    auto action = std::make_unique<VRSSoundObjectAction>();
    action->SetActionCode(code);
    PostAction(std::move(action), GetTextProperties().readAlongSound, 0);
}

void VRSText::StartReadAlong() {
    if (GetTextProperties().readAlongCount == 0)
        return;
    if (readAlongRunning) {
        // Step -1 sends ReadAlongStep into its ending branch, which clears the marks of the
        // current run before the new one starts.
        readAlongStep = -1;
        ReadAlongStep();
    }
    PostToReadAlongSound(VRSActionCode::Play);
    readAlongStep = -1;
    readAlongRunning = true;
    MoveCaret(0);
}

// Stopped while idle, the sound is told all the same.
void VRSText::StopReadAlong() {
    if (GetTextProperties().readAlongCount == 0)
        return;
    PostToReadAlongSound(VRSActionCode::Stop);
    // Must be false before the call below, which then clears the highlights instead of marking
    // another range.
    readAlongRunning = false;
    ReadAlongStep();
}

bool VRSText::ReadAlongStarted(const VRSObjectAction& action) {
    const auto* notice = dynamic_cast<const VRSSynchronizationObjectAction*>(&action);
    if (!notice || !(notice->GetSource() == GetTextProperties().readAlongSound) || !readAlongRunning ||
        readAlongStep != -1)
        return false;
    readAlongStep = 0;
    readAlongStart = VRSClock::Read();
    ReadAlongStep();
    return true;
}

void VRSText::ClearReadAlongHighlights() {
    for (uint32_t id : GetTextProperties().readAlongTagIds)
        RemoveTagEffectStyle(id);
}

// Each step marks its own stored tag id and takes the previous step's mark
// away; a step whose end time has passed is due at once.
void VRSText::ReadAlongStep() {
    const VRSTextProperties& record = GetTextProperties();
    // Bounded by the id array, so the index below stays inside it.
    const int32_t count = std::min<int32_t>(record.readAlongCount, int32_t(record.readAlongTagIds.size()));
    if (record.readAlongCount == 0)
        return;
    if (readAlongStep < 0 || readAlongStep >= count || !readAlongRunning) {
        ClearReadAlongHighlights();
        readAlongRunning = false;
        Invalidate();
        return;
    }
    const int32_t i = readAlongStep;
    if (i > 0)
        RemoveTagEffectStyle(record.readAlongTagIds[size_t(i) - 1]);
    AddTagEffectStyle(record.readAlongTagIds[size_t(i)], record.highlightStyle);
    // The selection is borrowed to find where the range starts, then cleared again.
    if (SelectNextTaggedRange(record.readAlongTagIds[size_t(i)])) {
        int32_t start = 0, end = 0;
        GetSelection(start, end);
        ClearSelection();
        ScrollIntoView(start);
    }
    Invalidate();
    // With end time 1500, start 10000 and clock 10400 the wait is 1100; at clock 11800 it is -300,
    // posted as 0.
    const int32_t due = int32_t(record.readAlongEndTimes[size_t(i)] + readAlongStart - VRSClock::Read());
    auto next = std::make_unique<VRSObjectAction>();
    next->SetActionCode(VRSActionCode::ReadAlongStep);
    PostAction(std::move(next), GetCode(), uint32_t(std::max(due, 0)));
    // With three ranges the steps run 0, 1, 2, -1; the action posted by the last range finds -1
    // and ends the run.
    readAlongStep = i + 1 == count ? -1 : i + 1;
}

bool VRSText::ReadAlongAction(int32_t code, const VRSObjectAction& action) {
    if (action.GetReceiverCode() != GetCode())
        return false;
    switch (code) {
    case VRSActionCode::Play:
        StartReadAlong();
        return true;
    case VRSActionCode::Stop:
        StopReadAlong();
        return true;
    case VRSActionCode::ReadAlongStep:
        ReadAlongStep();
        return true;
    case VRSActionCode::ObjectStarted:
        ReadAlongStarted(action);
        // Reported as not handled even when the notice was used.
        return false;
    default:
        return false;
    }
}
