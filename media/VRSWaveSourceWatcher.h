#pragma once

class VRSWaveSource;

// Whoever plays wave sources that others own (a video's sound track), told
// when such a source goes away so that it stops playing it first. The sound
// manager installs itself while it exists; with none installed a source that
// goes away has nobody to tell.
class VRSWaveSourceWatcher {
public:
    // The source is being destroyed: whoever plays it lets go of it now.
    virtual void ReleaseSource(VRSWaveSource& source) = 0;

    // Null removes the watcher; the caller keeps ownership.
    static void Install(VRSWaveSourceWatcher* watcher);
    // Tells the installed watcher, if any, that the source goes away.
    static void TellGoing(VRSWaveSource& source);

protected:
    ~VRSWaveSourceWatcher() = default;
};
