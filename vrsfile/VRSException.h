#pragma once
#include <cstdint>

#include "foundation/KTString.h"

// The player's own failures that end a run or are shown to the user. Each can
// report itself; the top level calls Report and then deletes what was thrown
// by pointer.
class VRSException {
public:
    virtual ~VRSException() = default;
    // Shows the report in a task-modal warning box; shows nothing when the
    // exception has no report text.
    void Report() const;
    // The text and caption of the report; false when the report shows nothing.
    virtual bool GetReportText(KTString& text, KTString& caption) const { return false; }
};

// Allocation failure, thrown by value with the byte count that was asked for.
class VRSNewFailException : public VRSException {
public:
    explicit VRSNewFailException(uint64_t requestedBytes) : requestedBytes(requestedBytes) {}
    bool GetReportText(KTString& text, KTString& caption) const override;
    uint64_t GetRequestedBytes() const { return requestedBytes; }

private:
    uint64_t requestedBytes;
};

// A wave-output device error, thrown by pointer to a new object.
class VRSWaveErrorException : public VRSException {
public:
    explicit VRSWaveErrorException(int32_t errorCode) : errorCode(errorCode) {}
    bool GetReportText(KTString& text, KTString& caption) const override;
    int32_t GetErrorCode() const { return errorCode; }

private:
    int32_t errorCode;
};

// A MIDI device error; it reports exactly as a wave error does.
class VRSMidiErrorException : public VRSWaveErrorException {
public:
    using VRSWaveErrorException::VRSWaveErrorException;
};

// A processor fault with its structured-exception code; it reports nothing.
class VRSSEException : public VRSException {
public:
    explicit VRSSEException(uint32_t code) : code(code) {}
    uint32_t GetCode() const { return code; }

private:
    uint32_t code;
};

// Ends the run without a message.
class VRSUserExitException {};

// An internal consistency failure, thrown by pointer.
class VRSAssertException {
public:
    virtual ~VRSAssertException() = default;
    virtual void Report() const {}
};

// Makes every failed allocation throw VRSNewFailException with the size asked for.
void VRSInstallAllocationFailureHandler();
