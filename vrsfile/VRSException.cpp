#include "vrsfile/VRSException.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr size_t ReportCapacity = 1024;

KTString Format(const char* format, long long value) {
    char text[ReportCapacity];
    std::snprintf(text, sizeof text, format, value);
    return KTString(text);
}

} // namespace

void VRSException::Report() const {
    KTString text, caption;
    if (GetReportText(text, caption))
        MessageBoxA(nullptr, text.CStr(), caption.CStr(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

bool VRSNewFailException::GetReportText(KTString& text, KTString& caption) const {
    text = Format("New failed : %lld bytes", static_cast<long long>(requestedBytes));
    caption = "VRSSEEXCEPTION";
    return true;
}

bool VRSWaveErrorException::GetReportText(KTString& text, KTString& caption) const {
    text = Format("WAVE ERROR : %lld", errorCode);
    caption = "VRSEXCEPTION";
    return true;
}
