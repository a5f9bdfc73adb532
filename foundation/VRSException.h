#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

// The player's own failures that end a run or are shown to the user. Each can
// report itself; the top level calls Report and then deletes what was thrown
// by pointer.
class VRSException {
public:
    static constexpr size_t ReportCapacity = 1024;

    virtual ~VRSException() = default;
    // Shows the report in a task-modal warning box, or nothing when the
    // exception has no report text. It allocates nothing, so it also works
    // when memory has run out.
    virtual void Report() const;
    // Writes the text of the report into text (ReportCapacity bytes) and
    // names its caption; false when the report shows nothing.
    virtual bool GetReportText(char* text, const char*& caption) const { return false; }
};

// Allocation failure, thrown by value with the byte count that was asked for.
class VRSNewFailException : public VRSException {
public:
    explicit VRSNewFailException(uint64_t requestedBytes) : requestedBytes(requestedBytes) {}
    bool GetReportText(char* text, const char*& caption) const override;
    uint64_t GetRequestedBytes() const { return requestedBytes; }

private:
    uint64_t requestedBytes;
};

// A wave-output device error, thrown by pointer to a new object.
class VRSWaveErrorException : public VRSException {
public:
    explicit VRSWaveErrorException(int32_t errorCode) : errorCode(errorCode) {}
    bool GetReportText(char* text, const char*& caption) const override;
    int32_t GetErrorCode() const { return errorCode; }

private:
    int32_t errorCode;
};

// A MIDI device error, thrown by pointer; it reports exactly as a wave error does.
class VRSMidiErrorException : public VRSException {
public:
    explicit VRSMidiErrorException(int32_t errorCode) : errorCode(errorCode) {}
    bool GetReportText(char* text, const char*& caption) const override;
    int32_t GetErrorCode() const { return errorCode; }

private:
    int32_t errorCode;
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

// Runs body and swallows whatever it throws, deleting what was thrown by
// pointer; false when it threw. For callers that one failure must not stop.
template <class Body>
bool VRSRunSwallowing(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (VRSException* reported) {
        delete reported;
    } catch (VRSAssertException* reported) {
        delete reported;
    } catch (...) {
    }
    return false;
}
