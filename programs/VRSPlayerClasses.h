#pragma once

// Enters every creatable class of the player in the process-wide class
// registry. Called once at start-up, before the publication is read; later
// calls do nothing. (Registration is explicit: registrar objects in static
// libraries that nothing references are dropped by the linker.)
void RegisterPlayerClasses();
