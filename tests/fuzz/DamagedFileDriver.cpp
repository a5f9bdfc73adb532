// The damaged-file driver: feeds files of every format the player reads,
// damaged from a seed, to the player's readers, each reading in a process
// of its own with a time and a memory bound, and keeps every file that
// crashes, hangs or blows up a reader. Fails when it found one in the
// player's own code; those in the platform's libraries are told and kept.
//
//   fuzz_media [--cases N] [--seed S] [--case-ms T] [--findings DIR] [FORMAT...]
//
// Without formats it runs them all; the cases of a format are the same on
// every run of a seed, so a case found is found again by its number.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fuzz/CaseRunner.h"
#include "tests/fuzz/CaseWatchdog.h"
#include "tests/fuzz/FuzzFormats.h"

namespace {

struct Options {
    int32_t cases = 300;
    uint32_t seed = 20261225;
    uint32_t caseMilliseconds = 5000;
    std::string findings = "fuzz-findings";
    std::vector<const FuzzFormat*> formats;
};

const FuzzFormat& NamedFormat(const std::string& name) {
    if (const FuzzFormat* format = FindFuzzFormat(name))
        return *format;
    throw std::runtime_error("no format named " + name);
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = i + 1 < argc;
        if (argument == "--cases" && valued)
            options.cases = std::atoi(argv[++i]);
        else if (argument == "--seed" && valued)
            options.seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (argument == "--case-ms" && valued)
            options.caseMilliseconds = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (argument == "--findings" && valued)
            options.findings = argv[++i];
        else
            options.formats.push_back(&NamedFormat(argument));
    }
    if (options.formats.empty())
        for (const FuzzFormat& format : FuzzFormats())
            options.formats.push_back(&format);
    return options;
}

// The reading process: --read FORMAT SEED FIRST LAST HANDLE.
int Read(char** argv) {
    const HANDLE mapping = HANDLE(uintptr_t(std::strtoull(argv[6], nullptr, 10)));
    auto* progress = static_cast<CaseProgress*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CaseProgress)));
    if (!progress)
        return 2;
    CaseRunner runner(NamedFormat(argv[2]), uint32_t(std::strtoul(argv[3], nullptr, 10)), *progress);
    runner.Run(std::atoi(argv[4]), std::atoi(argv[5]));
    return 0;
}

int Drive(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    CaseWatchdog watchdog(program, options.findings, options.seed, options.caseMilliseconds);
    for (const FuzzFormat* format : options.formats) {
        const auto start = std::chrono::steady_clock::now();
        const size_t before = watchdog.Findings().size(), ownBefore = watchdog.OwnFindings();
        watchdog.Run(*format, options.cases);
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        std::printf("%s: %d cases of seed %u, %d findings in the player's code, %d in the platform's, %lld ms\n",
                    format->name, int(options.cases), unsigned(options.seed), int(watchdog.OwnFindings() - ownBefore),
                    int(watchdog.Findings().size() - before - (watchdog.OwnFindings() - ownBefore)),
                    (long long)spent.count());
    }
    return watchdog.OwnFindings() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 7 && std::string(argv[1]) == "--read")
            return Read(argv);
        return Drive(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_media: %s\n", error.what());
        return 2;
    }
}
