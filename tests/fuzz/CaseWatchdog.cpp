/*
 * Starts reading processes, times them and turns each early end into a finding. Run calls RunFrom
 * until the cases are used up. RunFrom shares a fresh record with one process, polls it for the
 * current case, and after the end judges the exit code together with the record. Record then makes
 * the case's bytes again from the format, seed and number, saves them and lists the finding.
 */
#include "tests/fuzz/CaseWatchdog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <windows.h>

#include "tests/fuzz/CaseProgress.h"
#include "tests/fuzz/CaseRunner.h"

namespace {

constexpr DWORD PollMilliseconds = 5;
// A process's start-up and the writing of the fixtures, before its first case.
constexpr DWORD StartMilliseconds = 20000;
// How a process ends that the platform's own assertion gave up.
constexpr DWORD AssertionExit = 3;

// The ends are exclusive. Address 0, which StoppedAt gives when it fails, lies in neither range,
// so such a hang counts as the platform's.
bool InPlayersCode(const CaseProgress& progress, DWORD address) {
    return (address >= DWORD(progress.imageStart) && address < DWORD(progress.imageEnd)) ||
           (address >= DWORD(progress.runTimeStart) && address < DWORD(progress.runTimeEnd));
}

// Where the process's main thread is, stopped.
DWORD StoppedAt(HANDLE thread) {
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    // The context is only dependable while the thread is suspended. It is not resumed, as the
    // caller ends the process next.
    return SuspendThread(thread) != DWORD(-1) && GetThreadContext(thread, &context) ? context.Eip : 0;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", unsigned(value));
    return text;
}

// Memory both processes map: the reading process is handed its handle.
class SharedProgress {
public:
    SharedProgress() {
        // The handle must be inheritable, or its number would mean nothing in the reading process.
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, &inherited, PAGE_READWRITE, 0, sizeof(CaseProgress), nullptr);
        view = mapping ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CaseProgress)) : nullptr;
        if (!view)
            throw std::runtime_error("cannot share the progress record");
        // Must run before the process starts: fresh pages are zero, but current has to begin at
        // -1.
        progress = new (view) CaseProgress();
    }
    SharedProgress(const SharedProgress&) = delete;
    SharedProgress& operator=(const SharedProgress&) = delete;
    ~SharedProgress() {
        UnmapViewOfFile(view);
        CloseHandle(mapping);
    }
    HANDLE mapping = nullptr;
    void* view = nullptr;
    CaseProgress* progress = nullptr;
};

} // namespace

CaseWatchdog::CaseWatchdog(std::string program, std::string findings, uint32_t seed, uint32_t caseMilliseconds)
    : program(std::move(program)), folder(std::move(findings)), seed(seed), caseMilliseconds(caseMilliseconds) {}

void CaseWatchdog::Run(const FuzzFormat& format, int32_t count) {
    // RunFrom answers a case past next or throws, so the loop always moves on; a count of 0 starts
    // no process.
    for (int32_t next = 0; next < count;)
        next = RunFrom(format, next, count);
}

int32_t CaseWatchdog::RunFrom(const FuzzFormat& format, int32_t first, int32_t count) {
    SharedProgress shared;
    // The order matches what the program's --read branch takes apart. The handle travels as a
    // decimal number, since an inherited handle keeps its value; this needs the TRUE for
    // inheritance in CreateProcessA.
    std::string command = "\"" + program + "\" --read " + format.name + " " + std::to_string(seed) + " " +
                          std::to_string(first) + " " + std::to_string(count) + " " +
                          std::to_string(uintptr_t(shared.mapping));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        throw std::runtime_error("cannot start " + command);
    CaseProgress& progress = *shared.progress;
    LONG seen = progress.current;
    DWORD since = GetTickCount();
    bool overran = false;
    DWORD stoppedAt = 0;
    while (WaitForSingleObject(process.hProcess, PollMilliseconds) == WAIT_TIMEOUT) {
        // Each new case restarts the clock, so the bound holds for one case and not for the whole
        // process.
        if (progress.current != seen) {
            seen = progress.current;
            since = GetTickCount();
        }
        const DWORD bound = seen < 0 ? StartMilliseconds : caseMilliseconds;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - since > bound) {
            overran = true;
            // Has to come before the process is ended, while there is still a thread to look at.
            stoppedAt = StoppedAt(process.hThread);
            TerminateProcess(process.hProcess, 1);
            // Once this returns, the loop's own wait no longer times out, which ends the loop.
            WaitForSingleObject(process.hProcess, INFINITE);
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const int32_t last = progress.current;
    // Exit code 0 alone is not enough: from case 40 to a count of 300, finished must be 260. A
    // reader that quits early with 0 becomes a finding below.
    if (!overran && code == 0 && first + progress.finished == count)
        return count;
    // No case was begun, so there is none to blame or step over, and starting again from first
    // could repeat without end.
    if (last < first)
        throw std::runtime_error(std::string("the reading of ") + format.name + " ended before its first case, code " +
                                 Hex(code));
    // An overrun is asked first because its exit code was set here, not by the reader. After
    // MemoryExit, a largest block within MostBlock means that the peak was what passed its bound,
    // so the finding is the platform's.
    if (overran)
        Record(format, last, "no end within " + std::to_string(caseMilliseconds) + " ms, at " + Hex(stoppedAt),
               !InPlayersCode(progress, stoppedAt));
    else if (code == MemoryExit)
        Record(format, last,
               "a block of " + std::to_string(progress.largest) + " KB, a peak of " + std::to_string(progress.peak) +
                   " KB",
               size_t(progress.largest) << 10 <= CaseRunner::MostBlock);
    else if (code == FaultExit)
        Record(format, last, "a crash, exception " + Hex(uint32_t(progress.fault)) + " at " + Hex(progress.faultAddress),
               !InPlayersCode(progress, DWORD(progress.faultAddress)));
    else
        Record(format, last, "an end with code " + Hex(code), code == AssertionExit);
    return last + 1;
}

size_t CaseWatchdog::OwnFindings() const {
    return size_t(std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return !f.platform; }));
}

void CaseWatchdog::Record(const FuzzFormat& format, int32_t index, const std::string& what, bool platform) {
    std::filesystem::create_directories(folder);
    const std::string kept = (std::filesystem::path(folder) / (std::string(format.name) + "-" + std::to_string(seed) +
                                                               "-" + std::to_string(index) + format.extension))
                                 .string();
    const std::vector<uint8_t> bytes = CaseRunner::CaseBytes(format, seed, index);
    // If the file cannot be opened, the finding is still listed and told.
    if (std::FILE* file = std::fopen(kept.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    findings.push_back({format.name, index, what, kept, platform});
    std::printf("%s case %d: %s, in the %s code; kept as %s\n", format.name, int(index), what.c_str(),
                platform ? "platform's" : "player's", kept.c_str());
    std::fflush(stdout);
}
