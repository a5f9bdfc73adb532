/*
 * Makes, writes and reads damaged files one after another, noting in the shared record how far it
 * came. The constructor prepares the process before Run: it notes the address ranges and sets the
 * handlers for crashes and aborts. A case over a memory bound, a crash and an abort each end the
 * process at once, leaving the record and the exit code to tell why.
 */
#include "tests/fuzz/CaseRunner.h"

#include <csignal>
#include <cstdlib>
#include <random>

#include <psapi.h>

#include "tests/fuzz/FileDamage.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/TempFile.h"

namespace {

// The system calls the handlers without a CaseRunner, so they reach the record through this; it is
// set before they are installed.
CaseProgress* watched = nullptr;

constexpr LONG AbortCode = 0x41425254;

size_t PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

// The addresses a loaded module takes.
void Span(HMODULE module, volatile LONG& start, volatile LONG& end) {
    // The range stays 0 to 0, which holds no address.
    if (!module)
        return;
    const auto* image = reinterpret_cast<const uint8_t*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
    start = LONG(uintptr_t(image));
    end = LONG(uintptr_t(image) + nt->OptionalHeader.SizeOfImage);
}

LONG Kilobytes(size_t bytes) { return LONG(std::min<size_t>(bytes >> 10, 0x7FFFFFFF)); }

} // namespace

CaseRunner::CaseRunner(const FuzzFormat& format, uint32_t seed, CaseProgress& progress)
    : format(format), seed(seed), progress(progress) {
    watched = &progress;
    Span(GetModuleHandleA(nullptr), progress.imageStart, progress.imageEnd);
    Span(GetModuleHandleA("msvcrt.dll"), progress.runTimeStart, progress.runTimeEnd);
    // No crash box nor debugger: the driver is told and goes on.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(OnFault);
    std::signal(SIGABRT, OnAbort);
}

std::vector<uint8_t> CaseRunner::CaseBytes(const FuzzFormat& format, uint32_t seed, int32_t index) {
    // Each case has a generator of its own, so any case can be made again without those before it.
    std::mt19937 random(seed ^ (uint32_t(index) * 0x9E3779B9u));
    const std::vector<std::vector<uint8_t>> valid = format.fixtures();
    return Damaged(valid[random() % valid.size()], random, format.hot);
}

void CaseRunner::Run(int32_t first, int32_t last) {
    const TempFile file({}, format.extension);
    for (int32_t index = first; index < last; ++index) {
        const std::vector<uint8_t> bytes = CaseBytes(format, seed, index);
        file.Rewrite(bytes);
        // Set before the reading, so that a crash or a hang is charged to this case.
        progress.current = index;
        {
            AllocationWatch watch;
            format.read(file.Path(), bytes);
            progress.largest = Kilobytes(std::max(watch.Largest(), watch.LargestGlobal()));
        }
        progress.peak = Kilobytes(PeakWorkingSet());
        if (size_t(progress.largest) << 10 > MostBlock || size_t(progress.peak) << 10 > MostPeak)
            ExitProcess(MemoryExit);
        // Counted from first: with first 40, finishing case 42 gives 3.
        progress.finished = index - first + 1;
    }
}

LONG WINAPI CaseRunner::OnFault(EXCEPTION_POINTERS* pointers) {
    watched->fault = LONG(pointers->ExceptionRecord->ExceptionCode);
    watched->faultAddress = LONG(uintptr_t(pointers->ExceptionRecord->ExceptionAddress));
    TerminateProcess(GetCurrentProcess(), FaultExit);
    return EXCEPTION_EXECUTE_HANDLER;
}

void CaseRunner::OnAbort(int) {
    watched->fault = AbortCode;
    // An abort has no fault address; the image's start makes it count as the player's.
    watched->faultAddress = watched->imageStart;
    TerminateProcess(GetCurrentProcess(), FaultExit);
}
