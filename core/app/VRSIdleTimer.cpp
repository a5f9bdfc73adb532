/*
 * Runs on two clock times: nextCheck paces the ticks, and deadline says when the idle action is
 * due. Arm sets the period, and Rearm moves both times on from the present, after input as well as
 * after firing.
 */
#include "core/app/VRSIdleTimer.h"

#include <algorithm>

#include "core/app/VRSApp.h"
#include "core/app/VRSClock.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/publication/VRSPublication.h"

int32_t VRSIdleTimer::PeriodOf(uint32_t seconds) {
    // The product is formed in 64 bits so that it cannot wrap before the cap: 3,000,000 seconds
    // make 3,000,000,000 ms, which becomes 2,147,483,647.
    const int64_t milliseconds = static_cast<int64_t>(seconds) * 1000;
    return static_cast<int32_t>(std::min<int64_t>(milliseconds, MaxPeriod));
}

void VRSIdleTimer::Arm(uint32_t seconds) {
    armed = 1;
    period = PeriodOf(seconds);
    Rearm();
}

void VRSIdleTimer::Rearm() {
    const uint32_t now = VRSClock::Read();
    deadline = now + static_cast<uint32_t>(period);
    nextCheck = now + CheckInterval;
}

bool VRSIdleTimer::IsDue(uint32_t now) const { return !armed || VRSClock::NotAfter(nextCheck, now); }

void VRSIdleTimer::Tick() {
    if (!armed)
        return;
    if (VRSClock::NotAfter(deadline, VRSClock::Read())) {
        Fire();
        // Rearm reads the clock again, so time spent delivering the action does not shorten the
        // next wait.
        Rearm();
    }
    if (!app.NoInputSinceLastCheck())
        Rearm();
    nextCheck = VRSClock::Read() + CheckInterval;
}

void VRSIdleTimer::Fire() {
    VRSPublication* publication = app.GetPublication();
    if (!publication)
        return;
    const VRSPublication::VRSPublicationProperties& properties = *publication->GetProperties();
    VRSPlayerGotoPageAction action =
        (properties.flags & VRSPublication::IdleQuits)
            ? VRSPlayerGotoPageAction::MakeQuit()
            : VRSPlayerGotoPageAction::ToPlayer(VRSActionCode::GotoPage, properties.idlePage, VRSObjectCode(0, 0, 5));
    app.SendAction(action);
}
