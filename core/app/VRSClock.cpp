/*
 * Sends each reading of the time to the installed clock, or to the static timeGetTime clock when
 * none is installed.
 */
#include "core/app/VRSClock.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

class SystemClock : public VRSClock {
public:
    uint32_t Now() override { return timeGetTime(); }
};

SystemClock systemClock;
VRSClock* installed = nullptr;

} // namespace

uint32_t VRSClock::Read() { return installed ? installed->Now() : systemClock.Now(); }

void VRSClock::Install(VRSClock* clock) { installed = clock; }
