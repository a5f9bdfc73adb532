/*
 * Checks what the exception classes report and that a failed allocation arrives as one of them.
 * ReportOf gathers the answer, text and caption of GetReportText for the tests to compare. The
 * allocation test installs a handler for the whole process, provokes a failure and takes the
 * handler out again.
 */
#include <gtest/gtest.h>

#include <new>

#include "foundation/VRSException.h"

namespace {

struct Report {
    bool shown;
    char text[VRSException::ReportCapacity] = {};
    const char* caption = "";
};

Report ReportOf(const VRSException& e) {
    Report r;
    r.shown = e.GetReportText(r.text, r.caption);
    return r;
}

} // namespace

TEST(VRSException, ReportTexts) {
    const struct {
        const VRSException* exception;
        const char* text;
        const char* caption;
    } cases[] = {
        {new VRSNewFailException(1000), "New failed : 1000 bytes", "VRSSEEXCEPTION"},
        {new VRSNewFailException(4294967040u), "New failed : 4294967040 bytes", "VRSSEEXCEPTION"},
        {new VRSWaveErrorException(-7), "WAVE ERROR : -7", "VRSEXCEPTION"},
        {new VRSMidiErrorException(5), "WAVE ERROR : 5", "VRSEXCEPTION"},
    };
    for (const auto& c : cases) {
        Report r = ReportOf(*c.exception);
        EXPECT_TRUE(r.shown) << c.text;
        EXPECT_STREQ(r.text, c.text);
        EXPECT_STREQ(r.caption, c.caption);
        delete c.exception;  // deleted through the base: its destructor is virtual
    }
}

TEST(VRSException, ProcessorFaultKeepsItsCodeAndShowsNothing) {
    VRSSEException fault(0xC0000005u);
    EXPECT_EQ(fault.GetCode(), 0xC0000005u);
    EXPECT_FALSE(ReportOf(fault).shown);
}

TEST(VRSAllocationFailure, ThrowsWithTheRequestedByteCount) {
    VRSInstallAllocationFailureHandler();
    volatile size_t huge = 0xFFFFFF00u;  // volatile: the compiler must not judge the size
    try {
        // 256 bytes short of 4 GiB, more than a 32-bit process can get in one block.
        void* p = ::operator new(huge);
        ::operator delete(p);
        FAIL() << "an allocation of " << huge << " bytes succeeded";
    } catch (const VRSNewFailException& e) {
        EXPECT_EQ(e.GetRequestedBytes(), huge);
    }
    // The nothrow form must answer null even while the throwing handler is installed.
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    // Without this, later tests in the process would still run with the handler.
    std::set_new_handler(nullptr);
}
