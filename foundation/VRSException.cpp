/*
 * Builds the text of a failure and shows it in a message box. Report hands a stack buffer to the
 * virtual GetReportText, whose override fills it and picks the caption; an answer of false skips
 * the box.
 */
#include "foundation/VRSException.h"

#include <windows.h>

#include <cstdio>

namespace {

// Wave and MIDI errors share one report.
bool DeviceErrorReport(int32_t errorCode, char* text, const char*& caption) {
    std::snprintf(text, VRSException::ReportCapacity, "WAVE ERROR : %ld", static_cast<long>(errorCode));
    caption = "VRSEXCEPTION";
    return true;
}

} // namespace

void VRSException::Report() const {
    char text[ReportCapacity] = {};
    const char* caption = "";
    if (GetReportText(text, caption))
        MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

bool VRSNewFailException::GetReportText(char* text, const char*& caption) const {
    // snprintf cuts the text at ReportCapacity and still terminates it, so the buffer passed in
    // must hold that many bytes.
    std::snprintf(text, ReportCapacity, "New failed : %llu bytes", static_cast<unsigned long long>(requestedBytes));
    caption = "VRSSEEXCEPTION";
    return true;
}

bool VRSWaveErrorException::GetReportText(char* text, const char*& caption) const {
    return DeviceErrorReport(errorCode, text, caption);
}

bool VRSMidiErrorException::GetReportText(char* text, const char*& caption) const {
    return DeviceErrorReport(errorCode, text, caption);
}
