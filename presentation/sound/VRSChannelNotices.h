#pragma once
#include <cstdint>

// Where a channel's player reports that its play started or stopped (the
// notices WaveStarted to CDAudioEnded): the sound manager, which passes the
// notice on to the object that started the channel.
class VRSChannelNotices {
public:
    virtual void NotifyChannel(int32_t notice) = 0;

protected:
    ~VRSChannelNotices() = default;
};
