#include "presentation/effects/VRSFX.h"

void VRSFX::Start(bool) {
    state = State::Running;
    Schedule(0);
}
