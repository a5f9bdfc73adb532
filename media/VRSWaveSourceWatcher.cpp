#include "media/VRSWaveSourceWatcher.h"

namespace {

VRSWaveSourceWatcher* installed = nullptr;

} // namespace

void VRSWaveSourceWatcher::Install(VRSWaveSourceWatcher* watcher) { installed = watcher; }

void VRSWaveSourceWatcher::TellGoing(VRSWaveSource& source) {
    if (installed)
        installed->ReleaseSource(source);
}
